// A fixture for tests that run the built programs as a user would: from a shell, in an empty
// directory, with build/bin on the path.
#pragma once

#include <gmock/gmock.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/scratch.h"

struct outcome {
  int code;  // 128 + n after signal n
  std::string out, err;

  bool operator==(const outcome&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const outcome& result);

// A shell command in the background, killed with its object.
class job {
 public:
  explicit job(const std::string& command);
  job(const job&) = delete;
  ~job();

  outcome wait();

 private:
  std::string captured(int fd) const;

  int out, err;
  pid_t pid;
};

outcome shell(const std::string& command);

// Polls until the condition holds; false if it has not after a minute.
bool eventually(const std::function<bool()>& condition);

std::vector<std::string> linesOf(const std::string& text);

// A time followed by the state.
using frame = std::vector<double>;

// The file format, written out independently of trjfile.
std::string trajectoryBytes(int32_t neq, const std::vector<frame>& frames);
std::vector<frame> framesIn(const std::string& file);

class Programs : public testing::Test {
 protected:
  // Writes the script to m.ijs and runs durvo on it.
  outcome simulate(const std::string& script, const std::string& options = "");

  // The name of the directory's one trajectory; empty if there is none.
  std::string trajectory();
  std::vector<frame> frames() { return framesIn(trajectory()); }
  void removeTrajectory() { std::filesystem::remove(trajectory()); }

  scratchdir directory;
};

// Exit code 9 and a single line on standard error that holds the text.
MATCHER_P(FailsWith, text, "") {
  return arg.code == 9 && linesOf(arg.err).size() == 1 && arg.err.ends_with('\n') &&
         arg.err.find(text) != std::string::npos;
}

// Exit code 0, nothing on standard error, and this output.
MATCHER_P(Prints, text, "") {
  return arg == outcome{0, text, ""};
}

MATCHER(Succeeds, "") {
  return arg.code == 0 && arg.err.empty();
}
