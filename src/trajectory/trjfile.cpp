/*
 * Reads and writes frames at offsets computed from their number and from neq, through pread() and
 * pwrite(), so the descriptor's own position plays no part. Each transfer and each look at the
 * length first asks good() and then passes its outcome to record(), so the first failure blocks
 * all later ones until close() clears it. get_neq() reads the header again until it finds
 * something other than 0, and write_frame() fills in a header that still has 0.
 */
#include "trajectory/trjfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>

namespace {

// Numbers go between memory and file as raw bytes, with no swapping.
static_assert(std::endian::native == std::endian::little);

constexpr int64_t NEQ_OFFSET = 4;
constexpr int64_t SECTOR = 512;

// pread() and pwrite() may stop short.
template <class Call, class Byte>
bool transferAll(Call call, int fd, Byte* bytes, int64_t count, int64_t offset) {
  for (int64_t done = 0; done < count;) {
    const ssize_t moved = call(fd, bytes + done, count - done, offset + done);
    // The end of the file sets no errno, and an EINTR left over from earlier would keep this loop
    // going forever.
    if (moved == 0) errno = ENODATA;
    if (moved <= 0 && errno != EINTR) return false;
    if (moved > 0) done += moved;
  }
  return true;
}

// A job that starts beside us may be writing the real header just now, so an empty file is only
// extended, which writes over nothing.
bool giveEmptyHeader(int fd, int64_t length) {
  if (length > 0 && ftruncate(fd, 0) != 0) return false;
  // posix_fallocate() returns its error instead of setting errno. The bytes it adds read as zeros,
  // which make a header with neq 0.
  errno = posix_fallocate(fd, 0, trjfile::header_size());
  return errno == 0;
}

}  // namespace

bool trjfile::open(const std::string& name, bool create) {
  close();
  if (!file.adopt(::open(name.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666))) {
    return false;
  }
  const int64_t bytes = length();
  if (bytes >= header_size()) return true;
  if (bytes >= 0) {
    errno = ENODATA;
    if (create && giveEmptyHeader(file.get(), bytes)) return true;
  }
  close();
  return false;
}

bool trjfile::close() {
  neq = 0;
  frame = 0;
  failure = 0;
  return file.close();
}

int32_t trjfile::get_neq() const {
  if (neq == 0 && !read(NEQ_OFFSET, &neq, sizeof neq)) neq = 0;
  return neq;
}

bool trjfile::good() const {
  if (failure != 0) errno = failure;
  return file.isOpen() && failure == 0;
}

// Here and in size() the length comes first: by the time a file has grown, its header is written.
bool trjfile::damaged() const {
  const int64_t bytes = length();
  return get_neq() < (bytes > header_size() ? 1 : 0);
}

std::optional<std::string> trjfile::zeroTail() const {
  const int64_t last = size() - 1;
  if (last < 1) return std::nullopt;
  const int64_t zeros = zerosBefore(position(last + 1));
  if (zeros > position(last)) return std::nullopt;
  const double before = timeOf(last - 1);
  // The zeros are a true frame if time 0 carries on in the same direction: -2, -1, 0 does, while
  // 1, 2, 0 turns back. Two frames alone show no direction, so 5, 0 passes.
  if (before != 0 && (last == 1 || (before < 0) == (timeOf(last - 2) < before)))
    return std::nullopt;

  // Data is lost by the sector, so a frame that ends in a sector of zeros may be half gone too.
  const int64_t written = (zeros + SECTOR - 1) / SECTOR * SECTOR;
  // With neq 3 a frame takes 32 bytes. If the zeros begin at 992, frame 30 ends at 1000, before
  // the sector does, and is kept; if they begin at 1024, frame 31, from 1000 to 1032, is dropped.
  int64_t kept = 1;
  while (position(kept) < zeros && position(kept + 1) <= written) ++kept;
  return "ends in zeros instead of frames, and should be cut to " + std::to_string(position(kept)) +
         " bytes";
}

int64_t trjfile::size() const {
  const int64_t bytes = length();
  return bytes > header_size() && get_neq() > 0 ? (bytes - header_size()) / frame_size() : 0;
}

bool trjfile::seek(int64_t k) {
  // Without frames -1 stays -1, and is refused below.
  if (k < 0) k += size();
  if (k < 0 || !good()) return false;
  frame = k;
  return true;
}

bool trjfile::write_frame(int32_t dneq, const double* t, const double* data) {
  errno = EINVAL;
  if (!good() || dneq < 1) return false;
  // The first frame settles neq. damaged() keeps a new header from being put before data that is
  // already there.
  if (get_neq() == 0 && (damaged() || !write_header(0, dneq))) return false;
  if (dneq != neq || !write(position(frame), t, sizeof *t) ||
      !write(position(frame) + sizeof *t, data, frame_size() - sizeof *t)) {
    return false;
  }
  ++frame;
  return true;
}

bool trjfile::read_frame(double* t, double* data) {
  errno = ENODATA;
  if (!frame_available() || !read(position(frame), t, sizeof *t) ||
      !read(position(frame) + sizeof *t, data, frame_size() - sizeof *t)) {
    return false;
  }
  ++frame;
  return true;
}

// -1 on failure.
int64_t trjfile::length() const {
  struct stat status {};
  return good() && record(fstat(file.get(), &status) == 0) ? status.st_size : -1;
}

// Where the run of zero bytes begins that reaches up to `end`.
int64_t trjfile::zerosBefore(int64_t end) const {
  char block[SECTOR];
  while (end > 0) {
    const int64_t count = std::min(end, SECTOR);
    if (!read(end - count, block, count)) break;
    for (int64_t i = count - 1; i >= 0; --i, --end) {
      if (block[i] != 0) return end;
    }
  }
  return end;
}

double trjfile::timeOf(int64_t k) const {
  double t = 0;
  read(position(k), &t, sizeof t);
  return t;
}

bool trjfile::write_header(int32_t reserved, int32_t n) {
  const int32_t header[] = {reserved, n};
  if (write(0, header, sizeof header)) neq = n;
  return good();
}

bool trjfile::write(int64_t offset, const void* bytes, int64_t count) {
  return good() &&
         record(transferAll(pwrite, file.get(), static_cast<const char*>(bytes), count, offset));
}

bool trjfile::read(int64_t offset, void* bytes, int64_t count) const {
  return good() && record(transferAll(pread, file.get(), static_cast<char*>(bytes), count, offset));
}

// Must directly follow the system call, while errno is still that call's.
bool trjfile::record(bool succeeded) const {
  if (!succeeded) failure = errno;
  return succeeded;
}
