#pragma once

#include "runtime/Object.h"

#include <cstddef>
#include <type_traits>
#include <utility>

// A counted reference to an Object (or a class derived from it), or null.
// Taking a reference raises the count; dropping the last one destroys the
// object at once. Assignment takes the new object before dropping the old one,
// so assigning an object to a reference that already holds it is harmless.
template<typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) { }
    Ref(T* object)
        : m_object(object)
    {
        if (m_object)
            m_object->takeRef();
    }
    Ref(const Ref& other)
        : Ref(other.m_object)
    {
    }
    Ref(Ref&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    template<typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other)
        : Ref(other.get())
    {
    }
    ~Ref() { drop(); }

    Ref& operator=(T* object)
    {
        if (object)
            object->takeRef();
        T* old = std::exchange(m_object, object);
        if (old)
            old->dropRef();
        return *this;
    }
    Ref& operator=(const Ref& other) { return *this = other.m_object; }
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(m_object, std::exchange(other.m_object, nullptr));
            if (old)
                old->dropRef();
        }
        return *this;
    }
    template<typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref& operator=(const Ref<U>& other)
    {
        return *this = static_cast<T*>(other.get());
    }
    Ref& operator=(std::nullptr_t)
    {
        drop();
        return *this;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const Ref& other) const { return m_object == other.m_object; }
    bool operator==(const T* other) const { return m_object == other; }
    bool operator==(std::nullptr_t) const { return m_object == nullptr; }

private:
    void drop()
    {
        if (T* old = std::exchange(m_object, nullptr))
            old->dropRef();
    }

    T* m_object = nullptr;
};

// Creates an object and hands it out through its first counted reference.
template<typename T, typename... Args> Ref<T> create(Args&&... args)
{
    return Ref<T>(new T(std::forward<Args>(args)...));
}
