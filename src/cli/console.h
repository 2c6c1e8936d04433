// What the two programs have in common: reading options, usage errors and standard output.
#pragma once

#include <string_view>

#include "support/fatal.h"

// The next option letter, or -1 at the first argument that is no option; its argument is in optarg.
// An unknown letter or a missing argument is a usage error.
int nextOption(int argc, char** argv, std::string_view letters);

// Prints the message, if there is one, and a pointer to the help, and ends the program.
[[noreturn]] void usageError(std::string_view message = {});

// Turns the signals for a closed pipe and an exceeded file size into errors of the write, which
// can be reported and cleaned up after.
void surviveFailedWrites();

// Writes and flushes; a failure ends the program.
void print(std::string_view text, int exitCode = EXIT_FATAL);
