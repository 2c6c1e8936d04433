// The prompt. Typed lines go straight to J: they get no versions and put nothing out of date.

#include <cstdio>  // readline's headers need it first

#include <readline/history.h>
#include <readline/readline.h>

#include <cstdlib>
#include <iostream>

#include "simulator/durvo.h"

namespace {

constexpr const char* PROMPT = "   ";
constexpr const char* HISTORY_FILE = ".durvo_history";

struct freeLine {
  void operator()(char* line) const { std::free(line); }
};

}  // namespace

int durvo::interactive() {
  for (const std::string& source : computeAll()) {
    std::cout << PROMPT << source << std::endl;
    run(source);
  }

  // Left unset, it becomes '#' for a file that begins like #1 2 3, and such lines are timestamps.
  history_comment_char = '\n';
  read_history(HISTORY_FILE);
  rl_bind_key('\t', rl_abort);
  // Pasted lines are to arrive one by one, each as a sentence.
  rl_variable_bind("enable-bracketed-paste", "off");
  while (const std::unique_ptr<char, freeLine> line{readline(PROMPT)}) {
    run(line.get());
    if (*line != '\0') add_history(line.get());
  }
  std::cout << "\b\b\b" << std::flush;
  write_history(HISTORY_FILE);
  return 0;
}
