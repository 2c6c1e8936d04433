// A trajectory file, with one position for reading its frames and appending new ones.
//
// The format, little-endian, without magic number or checksum:
//
//   int32   0
//   int32   neq, the number of values in each frame; 0 until the first frame is written
//   frames, each one double for the time and neq doubles for the state
//
// Processes share a file without locks. Nothing is buffered, the length is found afresh for every
// question, and only whole frames count: one that is still being written is not seen, and the
// remains of an interrupted one are overwritten by the next. Once the system has refused an
// operation, even a look at the length, no answer counts and nothing more is written: see good().
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "support/descriptor.h"

class trjfile {
 public:
  // Opens for reading and writing, at the first frame. `create` makes a missing file, and gives an
  // empty header to one that is too short to have any.
  bool open(const std::string& name, bool create);

  // False if no file was open, or if closing it reports a lost write.
  bool close();

  static constexpr int64_t header_size() { return 8; }
  int64_t frame_size() const { return 8 + 8 * int64_t{get_neq()}; }
  int32_t get_neq() const;

  // A file is open, and the system has refused nothing. If it has, its reason is in errno again.
  bool good() const;

  // The header cannot describe what follows it. Such a file has no frames and takes none.
  bool damaged() const;

  // A power cut can leave zeros in place of the last frames. They are told from a true frame of
  // zeros by its time, which neither repeats nor turns back. The text goes on from the file's name.
  std::optional<std::string> zeroTail() const;

  // The number of whole frames.
  int64_t size() const;

  // Moves to frame k, which need not exist; a negative k counts from the end, and must.
  bool seek(int64_t k);

  bool frame_available() const { return frame < size(); }

  // Refuses a frame of no values, or of another number than the file's.
  bool write_frame(int32_t dneq, const double* t, const double* data);

  // `data` has room for neq values.
  bool read_frame(double* t, double* data);

 private:
  int64_t length() const;
  int64_t zerosBefore(int64_t end) const;
  double timeOf(int64_t k) const;
  bool write_header(int32_t reserved, int32_t n);
  bool write(int64_t offset, const void* bytes, int64_t count);
  bool read(int64_t offset, void* bytes, int64_t count) const;
  bool record(bool succeeded) const;
  int64_t position(int64_t k) const { return header_size() + k * frame_size(); }

  mutable int32_t neq = 0;  // while it is 0, another process may still set it
  descriptor file;
  int64_t frame = 0;
  mutable int failure = 0;  // an errno
};
