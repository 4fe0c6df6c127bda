#pragma once

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

#include <cstdint>

// Growable 8-bit text. It grows only when needed, to the needed length plus
// 10 characters of slack, so building a line usually needs no allocation.
class StringBuffer : public Object {
public:
    StringBuffer(); // empty, capacity 10
    explicit StringBuffer(Ref<String> s); // capacity 10, then append(s)
    ~StringBuffer() override;

    void append(Ref<String> s);
    void append(int32_t n); // decimal, "-" in front when negative
    void appendChar(char c);
    // Length 0; the storage and the capacity stay.
    void clear();
    Ref<String> toString() const;

    int32_t length() const { return m_length; }
    int32_t capacity() const { return m_capacity; }
    const char* chars() const { return m_chars; }
    // Overwrites character i (0 <= i < length); used to turn blanks into line feeds.
    void setCharAt(int32_t i, char c) { m_chars[i] = c; }

private:
    void growFor(int32_t length);

    int32_t m_capacity;
    int32_t m_length;
    char* m_chars;
};
