/*
 * Holds text that is either a program constant or an allocated copy, with m_owned telling the
 * destructor whether to free it. Interned strings form a linked list searched by content, so equal
 * literals share one object.
 */
#include "runtime/String.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Head of the interned-literal list; game thread only.
String* s_literals = nullptr;
}

String::~String()
{
    if (m_owned)
        std::free(m_chars);
    m_chars = nullptr;
}

String* String::intern(const char* literal)
{
    for (String* s = s_literals; s; s = s->m_nextLiteral) {
        if (std::strcmp(s->m_chars, literal) == 0)
            return s;
    }
    auto* s = new String();
    s->m_chars = const_cast<char*>(literal);
    s->m_owned = 0;
    s->m_nextLiteral = s_literals;
    // Without this reference, the first caller to drop its own would destroy a string still in the
    // list.
    s->takeRef(); // held by the list for ever
    s_literals = s;
    return s;
}

Ref<String> String::copyOf(const char* text, int32_t n)
{
    if (n < 0)
        n = 0;
    auto* chars = static_cast<char*>(std::calloc(std::size_t(n) + 1, 1));
    if (!chars)
        fatalOutOfMemory();
    if (n > 0)
        std::memcpy(chars, text, std::size_t(n));
    Ref<String> s(new String());
    s->m_chars = chars;
    s->m_owned = 1;
    return s;
}

Ref<String> String::fromInt(int32_t n)
{
    // Room for the longest value, -2147483648, which has 11 characters, and its zero.
    char text[12];
    int len = std::snprintf(text, sizeof text, "%d", int(n));
    return copyOf(text, len);
}

Ref<String> String::skipKeyPrefix() const
{
    // For "5 Exit" n is 4 and the copy is "Exit".
    int32_t n = length() - 2;
    return copyOf(n > 0 ? m_chars + 2 : "", n > 0 ? n : 0);
}

bool String::equals(const String* other) const
{
    if (other == this)
        return true;
    if (!other)
        return false;
    return std::strcmp(m_chars, other->m_chars) == 0;
}

int32_t String::length() const { return int32_t(std::strlen(m_chars)); }
