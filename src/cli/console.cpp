#include "cli/console.h"

#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>

int nextOption(int argc, char** argv, std::string_view letters) {
  // "+" keeps glibc from permuting the arguments, and ":" leaves the reports to us.
  const int letter = getopt(argc, argv, std::string("+:").append(letters).c_str());
  if (letter != '?' && letter != ':') return letter;
  const char* fault = letter == '?' ? ": unknown option -- " : ": option requires an argument -- ";
  usageError(std::string(argv[0]) + fault + static_cast<char>(optopt));
}

void usageError(std::string_view message) {
  if (!message.empty()) warn(message);
  fatal("Please use -h option to see help or check the man page.");
}

void surviveFailedWrites() {
  // Not SIG_IGN, which the commands that a script starts would inherit.
  for (int number : {SIGPIPE, SIGXFSZ}) std::signal(number, [](int) {});
}

void print(std::string_view text, int exitCode) {
  if (!(std::cout << text << std::flush)) {
    fatal("Cannot write to standard output: " + systemError() + ".", exitCode);
  }
}
