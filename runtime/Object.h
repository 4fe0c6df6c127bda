#pragma once

#include <cstddef>
#include <cstdint>

// The root of every class of the game program. It carries the intrusive
// reference count that Ref<T> maintains. Objects are allocated zero-filled
// before any constructor runs, so a field a constructor leaves alone reads 0,
// null or false; several classes rely on that instead of initialising fields.
class Object {
public:
    virtual ~Object() = default;

    // Zero-filling allocation. Allocation failure ends the program with one
    // line on standard error: no caller could run on with a null object.
    static void* operator new(std::size_t size);
    static void operator delete(void* storage) noexcept;

    void takeRef() { ++m_refCount; }
    // Destroys the object when the last counted reference goes.
    void dropRef()
    {
        if (--m_refCount == 0)
            delete this;
    }
    int32_t refCount() const { return m_refCount; }

private:
    int32_t m_refCount;
};

// Ends the program with "out of memory" on standard error.
[[noreturn]] void fatalOutOfMemory();
