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
// remains of an interrupted one are overwritten by the next. Operations that the system refuses
// leave its reason in errno.
#pragma once

#include <cstdint>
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

  // A file is open and no transfer has failed.
  bool good() const { return file.isOpen() && !failed; }

  // The header cannot describe what follows it. Such a file has no frames and takes none.
  bool damaged() const;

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
  bool write_header(int32_t reserved, int32_t n);
  bool write(int64_t offset, const void* bytes, int64_t count);
  bool read(int64_t offset, void* bytes, int64_t count) const;
  int64_t position() const { return header_size() + frame * frame_size(); }

  mutable int32_t neq = 0;  // while it is 0, another process may still set it
  descriptor file;
  int64_t frame = 0;
  bool failed = false;
};
