/*
 * Backs Object's new and delete with calloc and free, so a fresh object's reference count starts
 * at zero.
 */
#include "runtime/Object.h"

#include <cstdio>
#include <cstdlib>

void* Object::operator new(std::size_t size)
{
    void* storage = std::calloc(1, size);
    if (!storage)
        fatalOutOfMemory();
    return storage;
}

void Object::operator delete(void* storage) noexcept { std::free(storage); }

void fatalOutOfMemory()
{
    std::fputs("out of memory\n", stderr);
    std::abort();
}
