/*
 * Joins argument lists into one command line and splits such a line again, so a test can follow
 * arguments from the launcher into the program it starts. Splitting takes the program name first
 * under its own rule, then walks the rest once from left to right.
 */
#include "setup/tests/CommandLineModel.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}

std::string joinArguments(const std::vector<std::string>& argv)
{
    std::string line;
    for (size_t i = 0; i < argv.size(); ++i)
        line += (i ? " " : "") + argv[i];
    return line;
}

std::vector<std::string> splitCommandLine(const std::string& commandLine)
{
    std::vector<std::string> args;
    size_t at = 0;
    size_t end = commandLine.size();

    std::string program;
    if (at < end && commandLine[at] == '"') {
        for (++at; at < end && commandLine[at] != '"'; ++at)
            program += commandLine[at];
        if (at < end)
            ++at;
    } else {
        for (; at < end && !isBlank(commandLine[at]); ++at)
            program += commandLine[at];
    }
    args.push_back(program);

    for (;;) {
        while (at < end && isBlank(commandLine[at]))
            ++at;
        // Tested after the blanks are skipped, so blanks at the end of the line add no empty
        // argument.
        if (at >= end)
            return args;
        std::string arg;
        bool quoted = false;
        while (at < end && (quoted || !isBlank(commandLine[at]))) {
            size_t backslashes = 0;
            while (at < end && commandLine[at] == '\\') {
                ++backslashes;
                ++at;
            }
            if (at < end && commandLine[at] == '"') {
                // Two backslashes before a quote give one and the quote toggles grouping; three
                // give one and a literal quote.
                arg.append(backslashes / 2, '\\');
                if (backslashes % 2)
                    arg += '"';
                else
                    quoted = !quoted;
                ++at;
            } else {
                arg.append(backslashes, '\\');
                // The blank test is repeated because the backslashes just read may have ended the
                // argument.
                if (at < end && (quoted || !isBlank(commandLine[at])))
                    arg += commandLine[at++];
            }
        }
        args.push_back(arg);
    }
}
