/*
 * Runs shell commands as child processes and encodes and decodes trajectory files for the tests. A
 * job sends its child's output to two files in memory and reads them once the child has ended, so
 * a long output cannot block the child as a full pipe would.
 */
#include "harness/programs.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <sstream>
#include <thread>
#include <utility>

std::ostream& operator<<(std::ostream& stream, const outcome& result) {
  return stream << "exit code " << result.code << "\nout: " << result.out.substr(0, 2000)
                << "\nerr: " << result.err.substr(0, 2000);
}

// The files are declared before pid, so they exist when fork() runs and the child inherits them.
job::job(const std::string& command)
    : out(memfd_create("out", MFD_CLOEXEC)), err(memfd_create("err", MFD_CLOEXEC)), pid(fork()) {
  setpgid(pid, 0);  // in both processes, since either may get here first
  if (pid != 0) return;
  dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  const std::string line = "PATH=\"" BUILD_DIR "/bin:$PATH\"; " + command;
  execl("/bin/sh", "sh", "-c", line.c_str(), nullptr);
  _exit(127);
}

job::~job() {
  // The minus sign addresses the process group, so programs that the shell started die too. A pid
  // of 0 means that wait() has run; kill(0) would hit the test's own group.
  if (pid != 0 && kill(-pid, SIGKILL) == 0) wait();
  close(out);
  close(err);
}

outcome job::wait() {
  int status = 0;
  waitpid(std::exchange(pid, 0), &status, 0);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return {code, captured(out), captured(err)};
}

std::string job::captured(int fd) const {
  // Opening by this path starts at offset 0, while the descriptor shares its offset with the
  // child.
  return readFile("/proc/self/fd/" + std::to_string(fd));
}

outcome shell(const std::string& command) {
  return job(command).wait();
}

bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string trajectoryBytes(int32_t neq, const std::vector<frame>& frames) {
  std::string bytes(4, '\0');
  bytes.append(reinterpret_cast<const char*>(&neq), sizeof neq);
  for (const frame& f : frames) bytes.append(reinterpret_cast<const char*>(f.data()), 8 * f.size());
  return bytes;
}

// Skips the 8-byte header and drops a torn last frame: with neq = 1 a frame takes 16 bytes, so 45
// bytes give two frames.
std::vector<frame> framesIn(const std::string& file) {
  const std::string bytes = readFile(file);
  std::vector<frame> frames;
  if (bytes.size() <= 8) return frames;
  int32_t neq = 0;
  std::memcpy(&neq, &bytes[4], sizeof neq);
  const size_t size = 8 * (neq + 1);
  for (size_t at = 8; at + size <= bytes.size(); at += size) {
    std::memcpy(frames.emplace_back(neq + 1).data(), &bytes[at], size);
  }
  return frames;
}

outcome Programs::simulate(const std::string& script, const std::string& options) {
  writeFile("m.ijs", script);
  return shell("durvo " + options + " m.ijs");
}

std::string Programs::trajectory() {
  std::vector<std::string> names = filesIn(".");
  std::erase_if(names, [](const std::string& name) { return !name.ends_with(".trj"); });
  EXPECT_LE(names.size(), 1u);
  return names.empty() ? "" : names[0];
}
