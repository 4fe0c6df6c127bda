#pragma once

#include "runtime/Object.h"
#include "runtime/Ref.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

template<typename T> struct IsRef : std::false_type {
};
template<typename T> struct IsRef<Ref<T>> : std::true_type {
};

// A shared array handle: {counter, elements, length}, copied together.
// Every copy shares the elements and one separately allocated counter; the
// last drop frees them. Plain arrays hold exactly length zeroed elements.
// Arrays of references keep a count word in front of the elements and drop
// their elements from the last to the first. There is no bounds checking: an
// index outside 0..length-1 is a programming error.
template<typename T> class Array {
public:
    Array() = default;
    Array(const Array& other)
        : m_counter(other.m_counter)
        , m_elements(other.m_elements)
        , m_length(other.m_length)
    {
        if (m_counter)
            ++*m_counter;
    }
    Array(Array&& other) noexcept
        : m_counter(std::exchange(other.m_counter, nullptr))
        , m_elements(std::exchange(other.m_elements, nullptr))
        , m_length(std::exchange(other.m_length, 0))
    {
    }
    ~Array() { drop(); }

    Array& operator=(const Array& other)
    {
        Array copy(other); // takes the new array before the old one is dropped
        swap(copy);
        return *this;
    }
    Array& operator=(Array&& other) noexcept
    {
        Array taken(std::move(other));
        swap(taken);
        return *this;
    }

    // n zeroed elements (null references), or the null array when n is 0.
    static Array allocate(int32_t n);

    int32_t length() const { return m_length; }
    bool isNull() const { return m_elements == nullptr; }
    T* data() const { return m_elements; }
    T& operator[](int32_t index) const { return m_elements[index]; }
    // The number of handles sharing these elements (0 for the null array).
    int32_t shareCount() const { return m_counter ? *m_counter : 0; }

    void swap(Array& other) noexcept
    {
        std::swap(m_counter, other.m_counter);
        std::swap(m_elements, other.m_elements);
        std::swap(m_length, other.m_length);
    }

private:
    void drop();

    int32_t* m_counter = nullptr;
    T* m_elements = nullptr;
    int32_t m_length = 0;
};

template<typename T> Array<T> Array<T>::allocate(int32_t n)
{
    Array array;
    if (n <= 0)
        return array;
    auto* counter = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
    if (!counter)
        fatalOutOfMemory();
    *counter = 1;
    if constexpr (IsRef<T>::value) {
        static_assert(sizeof(T) == sizeof(void*));
        // One count word in front of the references, padded to their alignment.
        constexpr std::size_t head = alignof(T) > sizeof(int32_t) ? alignof(T) : sizeof(int32_t);
        auto* storage = static_cast<unsigned char*>(std::calloc(1, head + sizeof(T) * std::size_t(n)));
        if (!storage)
            fatalOutOfMemory();
        *reinterpret_cast<int32_t*>(storage + head - sizeof(int32_t)) = n;
        array.m_elements = reinterpret_cast<T*>(storage + head);
        for (int32_t i = 0; i < n; ++i)
            new (&array.m_elements[i]) T();
    } else {
        static_assert(std::is_trivially_copyable_v<T>);
        auto* storage = static_cast<T*>(std::calloc(std::size_t(n), sizeof(T)));
        if (!storage)
            fatalOutOfMemory();
        array.m_elements = storage;
    }
    array.m_counter = counter;
    array.m_length = n;
    return array;
}

template<typename T> void Array<T>::drop()
{
    if (!m_counter)
        return;
    if (--*m_counter == 0) {
        std::free(m_counter);
        if constexpr (IsRef<T>::value) {
            constexpr std::size_t head = alignof(T) > sizeof(int32_t) ? alignof(T) : sizeof(int32_t);
            for (int32_t i = m_length - 1; i >= 0; --i)
                m_elements[i].~T();
            std::free(reinterpret_cast<unsigned char*>(m_elements) - head);
        } else {
            std::free(m_elements);
        }
    }
    m_counter = nullptr;
    m_elements = nullptr;
    m_length = 0;
}

using ByteArray = Array<uint8_t>;
using ShortArray = Array<int16_t>;
using IntArray = Array<int32_t>;
template<typename T> using RefArray = Array<Ref<T>>;

inline ByteArray allocByte(int32_t n) { return ByteArray::allocate(n); }
inline ShortArray allocShort(int32_t n) { return ShortArray::allocate(n); }
inline IntArray allocInt(int32_t n) { return IntArray::allocate(n); }
// The reference-array constructor: n null references.
template<typename T> RefArray<T> allocRefs(int32_t n) { return RefArray<T>::allocate(n); }
