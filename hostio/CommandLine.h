#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace hostio {

// A tool's or the host program's command line, checked word by word. The
// program walks the words with next() and takes each option's values as it
// names them. An unknown option, a missing value or a value that is not the
// number the option wants ends the walk with one line "<program>: <what>" on
// standard error and status 2; "--help" or "-h" prints the usage on standard
// output and ends it with status 0.
//
//   hostio::CommandLine args("ballfly", kUsage, argc, argv);
//   while (args.next()) {
//       if (args.option("--frames"))
//           frames = args.integer();
//       else if (args.isValue())
//           file = args.word();
//       else
//           args.unknown();
//   }
//   if (args.stopped())
//       return args.status();
class CommandLine {
public:
    // The words from argv[first] on; `usage` is printed as it is.
    CommandLine(std::string program, std::string usage, int argc, char** argv, int first = 1);

    // Steps to the next word; false at the end, after --help and after a fault.
    bool next();
    const std::string& word() const { return m_word; }
    // True when the current word is `name`. Fails (and still answers true)
    // when fewer than `values` words follow it.
    bool option(const char* name, int values = 1);
    // True when the current word is no option: it does not start with '-',
    // or it is "-" alone or a negative number.
    bool isValue() const;

    // The current option's next value. After a fault they return "" or 0.
    std::string text();
    // A whole decimal number from min to max.
    int32_t integer(
        int32_t min = std::numeric_limits<int32_t>::min(), int32_t max = std::numeric_limits<int32_t>::max());
    // A finite decimal number; fractions and exponents allowed.
    double number();
    // One to eight hexadecimal digits, "0x" in front allowed.
    uint32_t hex();
    // The current word itself as a whole number from min to max, `what`
    // naming it in the message of a fault (for numbers given without an
    // option, such as a picture number).
    int32_t wordAsInteger(const std::string& what, int32_t min, int32_t max);

    // Rejects the current word as an unknown option or an unexpected argument.
    void unknown();
    // Ends the walk with "<program>: <what>" on standard error and status 2.
    void fail(const std::string& what);
    // For a command line that lacks what the program needs: the usage on
    // standard error; returns 2.
    int usageError() const;

    bool stopped() const { return m_status >= 0; }
    // 0 after --help, 2 after a fault (only meaningful when stopped()).
    int status() const { return m_status; }
    const std::string& program() const { return m_program; }

private:
    // The next word as the current option's value, or null after a fault.
    const std::string* value(const char* wanted);
    int32_t parseInteger(const std::string& text, const std::string& what, int32_t min, int32_t max);

    std::string m_program;
    std::string m_usage;
    std::vector<std::string> m_words;
    size_t m_next = 0;
    std::string m_word;
    std::string m_option;
    int m_status = -1;
};

} // namespace hostio
