// Ending the program on a fault that it cannot go on from.
//
// Every frame is in its file before the next one is begun, so there is nothing to unwind or save:
// a fault is one line on standard error and an exit code, from wherever it is found.
#pragma once

#include <string>
#include <string_view>

inline constexpr int EXIT_FATAL = 9;

[[noreturn]] void fatal(std::string_view message, int exitCode = EXIT_FATAL);

// One line on standard error; the program goes on.
void warn(std::string_view message);

// The system's words for the current errno.
std::string systemError();

// A name as messages show it, in double quotes.
std::string inQuotes(std::string_view name);
