#pragma once

#include "runtime/Object.h"
#include "runtime/Ref.h"

#include <cstdint>

// Immutable 8-bit text, terminated by a zero byte. Literals become Strings
// through intern(), so each distinct literal text exists once as an object
// that points at the program's own constant and is never released.
class String : public Object {
public:
    ~String() override;

    // The one string for this literal text. The literal must outlive the
    // program (a string constant). Returns the list's string without taking a
    // reference: the caller takes its own.
    static String* intern(const char* literal);
    // A new owned string holding n in decimal, "-" in front when negative.
    static Ref<String> fromInt(int32_t n);
    // A new owned string holding a copy of the first n bytes of text.
    static Ref<String> copyOf(const char* text, int32_t n);

    // The text after the first two characters (a key character and a blank
    // start menu and club labels); empty for strings shorter than two.
    Ref<String> skipKeyPrefix() const;
    // Same object, or byte for byte equal texts. A null other is unequal.
    bool equals(const Ref<String>& other) const { return equals(other.get()); }
    bool equals(const String* other) const;
    int32_t length() const;
    const char* chars() const { return m_chars; }

private:
    String() = default;

    char* m_chars;
    uint8_t m_owned;
    String* m_nextLiteral;
};

// Shorthand for an interned literal as a counted reference.
inline Ref<String> str(const char* literal) { return Ref<String>(String::intern(literal)); }
