// Preloaded into a program, this fails the nth fstat() of a trajectory, n being in FAILING_FSTAT,
// and leaves a file named "failed" to show that the program got so far.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

extern "C" int fstat(int fd, struct stat* status) {
  static int callsLeft = std::atoi(std::getenv("FAILING_FSTAT"));
  const std::string name = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd));
  if (!name.ends_with(".trj") || --callsLeft != 0) return fstatat(fd, "", status, AT_EMPTY_PATH);
  close(creat("failed", 0666));
  errno = EIO;
  return -1;
}
