#pragma once

// The browser build's C++ library (emscripten 3.1.6's libc++) lacks C++20's
// std::atomic_ref, which the wave-out buffers' flags use; this is the part
// of it the program uses, on the compiler's atomic built-ins. Included
// before every source of that build (cmake/toolchain-emscripten.cmake); with a
// library that has it, it adds nothing.
#include <atomic>

#if !defined(__cpp_lib_atomic_ref)
namespace std {

template <class T> class atomic_ref {
public:
    explicit atomic_ref(T& object)
        : m_object(&object)
    {
    }
    T load(memory_order order = memory_order_seq_cst) const { return __atomic_load_n(m_object, int(order)); }
    void store(T value, memory_order order = memory_order_seq_cst) const
    {
        __atomic_store_n(m_object, value, int(order));
    }

private:
    T* m_object;
};

} // namespace std
#endif
