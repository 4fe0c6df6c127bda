/*
 * Builds text in a heap buffer that the appending methods keep zero-terminated. m_capacity leaves
 * out the terminator, so each allocation is one byte larger. toString() copies the text, which
 * keeps its result independent of later changes.
 */
#include "runtime/StringBuffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

StringBuffer::StringBuffer()
{
    // m_length is not set because Object's allocation already zeroed it.
    m_capacity = 10;
    m_chars = static_cast<char*>(std::calloc(11, 1));
    if (!m_chars)
        fatalOutOfMemory();
}

StringBuffer::StringBuffer(Ref<String> s)
    : StringBuffer()
{
    append(s);
}

StringBuffer::~StringBuffer() { std::free(m_chars); }

void StringBuffer::growFor(int32_t length)
{
    // Appending 5 characters to a full buffer of 10 asks for length 15, giving capacity 25 in 26
    // bytes.
    auto* chars = static_cast<char*>(std::calloc(std::size_t(length) + 10 + 1, 1));
    if (!chars)
        fatalOutOfMemory();
    // The extra byte carries the terminator along.
    std::memcpy(chars, m_chars, std::size_t(m_length) + 1);
    std::free(m_chars);
    m_chars = chars;
    m_capacity = length + 10;
}

void StringBuffer::append(Ref<String> s)
{
    if (!s)
        return;
    int32_t n = s->length();
    if (m_length + n > m_capacity)
        growFor(m_length + n);
    const char* from = s->chars();
    for (int32_t i = 0; i < n; ++i) {
        m_chars[m_length++] = from[i];
        m_chars[m_length] = 0;
    }
}

void StringBuffer::appendChar(char c)
{
    if (m_length + 1 > m_capacity)
        growFor(m_length + 1);
    m_chars[m_length++] = c;
    m_chars[m_length] = 0;
}

void StringBuffer::append(int32_t n)
{
    char digits[12];
    int len = std::snprintf(digits, sizeof digits, "%d", int(n));
    for (int i = 0; i < len; ++i)
        appendChar(digits[i]);
}

void StringBuffer::clear()
{
    m_length = 0;
    m_chars[0] = 0;
}

Ref<String> StringBuffer::toString() const { return String::copyOf(m_chars, m_length); }
