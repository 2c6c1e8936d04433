// The serialised form of a jarray, described in jarray.h, and its digest.

#include <bit>
#include <istream>
#include <ostream>

#include "engine/jarray.h"
#include "support/sha1.h"

namespace {

static_assert(std::endian::native == std::endian::little);

template <class T>
bool readInto(std::istream& in, T* values, int64_t count = 1) {
  return in.read(reinterpret_cast<char*>(values), count * sizeof(T)).good();
}

int64_t bytesLeft(std::istream& in) {
  const std::streampos here = in.tellg();
  const std::streampos end = in.seekg(0, std::ios::end).tellg();
  return in.seekg(here) ? end - here : 0;
}

}  // namespace

jarray::jarray(jengine* engine, std::istream& in) {
  uint32_t length = 0;
  if (!readInto(in, &length)) return;
  // Where the end of the stream bears the length out, a record that stops short of it has a
  // damaged rank or extent, and its atoms would be the wrong ones.
  const bool endsTheStream = length == bytesLeft(in);

  jprefix prefix;
  jheader stored{};
  int64_t shape[MAX_RANK];
  if (!readInto(in, &prefix) || !readInto(in, &stored)) return;
  if (stored.rank < 0 || stored.rank > MAX_RANK || !readInto(in, shape, stored.rank)) return;

  const auto type = static_cast<int32_t>(stored.type);
  const std::optional<int64_t> natoms = countAtoms(type, stored.rank, shape);
  if (!natoms) return;
  const int64_t spare = bytesLeft(in) - *natoms * itemSize(type);
  if (spare < 0 || (endsTheStream && spare > 0)) return;

  jarray array(engine, type, stored.rank, shape);
  if (array && readInto(in, array.ravel(), array.hdr->capacity)) *this = std::move(array);
}

void jarray::write(std::ostream& out) const {
  assert(isPlain());
  const auto length = static_cast<uint32_t>(sizeof(jprefix) + hdr->offset + hdr->capacity);
  out.write(reinterpret_cast<const char*>(&length), sizeof length);
  out.write(reinterpret_cast<const char*>(hdr) - sizeof(jprefix), length);
}

void jarray::hash(SHA1& sha) const {
  assert(isPlain());
  sha.input(&hdr->type, sizeof hdr->type);
  sha.input(&hdr->rank, sizeof hdr->rank);
  sha.input(shape(), rank() * sizeof(int64_t));
  sha.input(ravel(), hdr->capacity);
}
