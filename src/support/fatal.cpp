#include "support/fatal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

void fatal(std::string_view message, int exitCode) {
  warn(message);
  std::exit(exitCode);
}

void warn(std::string_view message) {
  // One write, so that the lines of parallel jobs do not mix.
  std::cerr << std::string(message) + '\n';
}

std::string systemError() {
  return std::strerror(errno);
}

std::string inQuotes(std::string_view name) {
  return '"' + std::string(name) + '"';
}
