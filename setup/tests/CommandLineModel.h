#pragma once

#include <string>
#include <vector>

// A model of how the Windows C run-time builds and splits command lines,
// used to check what the started manager sees.

// Joins an argument list with single blanks, as the run-time's process
// starts do; nothing is quoted.
std::string joinArguments(const std::vector<std::string>& argv);

// Splits a command line into arguments by the run-time's rules: the program
// name ends at the closing double quote when it starts with one, else at the
// first blank or tab, and backslashes are literal in it; in the other
// arguments double quotes group blanks, 2n backslashes before a double quote
// give n backslashes and 2n+1 give n and a literal double quote.
std::vector<std::string> splitCommandLine(const std::string& commandLine);
