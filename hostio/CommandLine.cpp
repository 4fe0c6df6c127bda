/*
 * Walks a copy of the argument words with one shared index: next() takes a word and the value
 * readers take those after it, so a consumed value is not met again as an option. One status
 * drives the flow: it is negative while the walk runs, and once help or a fault sets it, next()
 * returns false and the readers give empty or zero results. A caller can therefore check stopped()
 * once, after its loop.
 */
#include "hostio/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hostio {

CommandLine::CommandLine(std::string program, std::string usage, int argc, char** argv, int first)
    : m_program(std::move(program))
    , m_usage(std::move(usage))
{
    for (int i = first; i < argc; ++i)
        m_words.emplace_back(argv[i]);
}

bool CommandLine::next()
{
    if (stopped() || m_next >= m_words.size())
        return false;
    m_word = m_words[m_next++];
    m_option.clear();
    if (m_word == "--help" || m_word == "-h") {
        std::fputs(m_usage.c_str(), stdout);
        m_status = 0;
        return false;
    }
    return true;
}

bool CommandLine::option(const char* name, int values)
{
    if (m_word != name)
        return false;
    m_option = m_word;
    // m_next never passes the size, so the subtraction cannot wrap. The answer stays true after a
    // fault, which keeps the caller's chain from going on to unknown().
    if (m_words.size() - m_next < size_t(values))
        fail(m_option + (values == 1 ? " needs a value" : " needs " + std::to_string(values) + " values"));
    return true;
}

bool CommandLine::isValue() const
{
    if (m_word.size() < 2 || m_word[0] != '-')
        return true;
    // A digit or point after the dash marks a number: -5 and -.5 are values, -x is an option.
    return std::isdigit(static_cast<unsigned char>(m_word[1])) || m_word[1] == '.';
}

const std::string* CommandLine::value(const char* wanted)
{
    if (stopped())
        return nullptr;
    if (m_next >= m_words.size()) {
        fail(m_option + " needs " + wanted);
        return nullptr;
    }
    return &m_words[m_next++];
}

std::string CommandLine::text()
{
    const std::string* v = value("a value");
    return v ? *v : std::string();
}

int32_t CommandLine::integer(int32_t min, int32_t max)
{
    const std::string* v = value("a whole number");
    return v ? parseInteger(*v, m_option, min, max) : 0;
}

int32_t CommandLine::wordAsInteger(const std::string& what, int32_t min, int32_t max)
{
    return stopped() ? 0 : parseInteger(m_word, what, min, max);
}

int32_t CommandLine::parseInteger(const std::string& text, const std::string& what, int32_t min, int32_t max)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    int64_t n = 0;
    // Reading into 64 bits lets 3000000000 parse and then fail the range test; comparing at with
    // end refuses 12x.
    auto [at, fault] = std::from_chars(begin, end, n);
    if (text.empty() || fault != std::errc() || at != end || n < min || n > max) {
        bool anyInt = min == std::numeric_limits<int32_t>::min() && max == std::numeric_limits<int32_t>::max();
        std::string range = anyInt ? "" : " from " + std::to_string(min) + " to " + std::to_string(max);
        fail(what + " takes a whole number" + range + ", not '" + text + "'");
        return 0;
    }
    return int32_t(n);
}

double CommandLine::number()
{
    const std::string* v = value("a number");
    if (!v)
        return 0;
    char* end = nullptr;
    // strtod would skip leading blanks, so they are caught first; end then stays null, which
    // counts as a fault below.
    double n = v->empty() || std::isspace(static_cast<unsigned char>((*v)[0])) ? 0 : std::strtod(v->c_str(), &end);
    if (!end || *end != 0 || !std::isfinite(n)) {
        fail(m_option + " takes a number, not '" + *v + "'");
        return 0;
    }
    return n;
}

uint32_t CommandLine::hex()
{
    const std::string* v = value("a hexadecimal number");
    if (!v)
        return 0;
    // from_chars does not accept the prefix itself: 0xFF is read from its third character and
    // gives 255.
    size_t start = v->size() > 2 && (*v)[0] == '0' && ((*v)[1] == 'x' || (*v)[1] == 'X') ? 2 : 0;
    uint32_t n = 0;
    const char* begin = v->data() + start;
    const char* end = v->data() + v->size();
    auto [at, fault] = std::from_chars(begin, end, n, 16);
    if (begin == end || end - begin > 8 || fault != std::errc() || at != end) {
        fail(m_option + " takes a hexadecimal number, not '" + *v + "'");
        return 0;
    }
    return n;
}

void CommandLine::unknown()
{
    fail((isValue() ? "unexpected argument " : "unknown option ") + m_word + " (see --help)");
}

void CommandLine::fail(const std::string& what)
{
    // The first fault wins, so later ones neither print nor change the status.
    if (stopped())
        return;
    std::fprintf(stderr, "%s: %s\n", m_program.c_str(), what.c_str());
    m_status = 2;
}

int CommandLine::usageError() const
{
    std::fputs(m_usage.c_str(), stderr);
    return 2;
}

} // namespace hostio
