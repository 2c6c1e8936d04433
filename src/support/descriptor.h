// The one owner of a POSIX file descriptor.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <utility>

class descriptor {
 public:
  descriptor() = default;
  descriptor(const descriptor&) = delete;
  descriptor& operator=(const descriptor&) = delete;
  ~descriptor() { close(); }

  // Takes over the result of a call like open(); false if that failed.
  bool adopt(int opened) {
    close();
    fd = opened;
    // In a process started with a standard stream closed, the file has taken that stream's
    // number, and everything printed would be written into it.
    if (fd >= 0 && fd <= STDERR_FILENO) {
      fd = fcntl(opened, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
      ::close(opened);
    }
    return isOpen();
  }

  bool close() { return isOpen() && ::close(std::exchange(fd, -1)) == 0; }
  bool isOpen() const { return fd >= 0; }
  int get() const { return fd; }

 private:
  int fd = -1;
};
