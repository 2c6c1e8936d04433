/*
 * Makes, converts, compares and prints the counted blocks behind jarray handles. A constructor
 * passes its shape through countAtoms, which enforces the limits, and then to allocate, which lays
 * out padding, prefix, header, extents and atoms in one malloc block; release finds the start of
 * that block again from the rank. If either step fails the handle stays empty, so callers test it
 * before they touch the atoms.
 */
#include "engine/jarray.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <ostream>

namespace {

// Both sizes enter the padding and the stored records, so a change of layout must not go
// unnoticed.
static_assert(sizeof(jprefix) == 16 && sizeof(jheader) == 56);

// Bytes before the prefix that put the atoms on a 16-byte boundary, without which FFTW does not
// use vector instructions.
size_t padding(int64_t rank) {
  return (sizeof(jprefix) + sizeof(jheader) + rank * sizeof(int64_t)) % 16;
}

// Goes through get, so a conversion to integers truncates, -2.7 to -2, and one from complex
// numbers drops the imaginary part.
template <class T>
void convertAtoms(const jarray& from, jarray& to) {
  const std::span<T> atoms = to.atoms<T>();
  for (int i = 0; i < from.size(); ++i) atoms[i] = from.get<T>(i);
}

std::string atomName(int type) {
  if (type == jarray::T_LIT) return "character";
  if (type == jarray::T_COMPLEX) return "complex number";
  return type == jarray::T_FLOAT ? "floating-point number" : "integer";
}

}  // namespace

jarray::jarray(jengine* engine, int type, int64_t rank, const int64_t* shape) {
  if (const auto natoms = countAtoms(type, rank, shape)) {
    allocate(engine, type, rank, shape, *natoms);
  }
}

jarray::jarray(jengine* engine, std::string_view text) : jarray(engine, T_LIT, {std::ssize(text)}) {
  if (hdr) std::ranges::copy(text, ravel());
}

jarray jarray::scalar(jengine* engine, int type, double value) {
  jarray atom(engine, type, 0, nullptr);
  if (atom) atom.set(0, value);
  return atom;
}

// Bypasses countAtoms, which refuses types that are not plain. The block has no atoms, but gives
// the token a type, a count and an identity to compare.
jarray jarray::token(jengine* engine, int type) {
  jarray result;
  result.allocate(engine, type, 0, nullptr, 0);
  return result;
}

int jarray::itemSize(int type) {
  if (type == T_BOOL || type == T_LIT) return 1;
  if (type == T_INT || type == T_FLOAT) return 8;
  return type == T_COMPLEX ? 16 : 0;
}

// The product cannot overflow: the running count is at most 2^31 and an extent less than that. The
// shape 100000 100000 0 saturates at 2^31 and then drops to 0, which is accepted. For doubles the
// limit comes to 268435455 atoms.
std::optional<int64_t> jarray::countAtoms(int type, int64_t rank, const int64_t* shape) {
  if (itemSize(type) == 0 || rank < 0 || rank > MAX_RANK) return std::nullopt;
  int64_t natoms = 1;
  for (int64_t extent : std::span(shape, rank)) {
    if (extent < 0 || extent > MAX_SIZE) return std::nullopt;
    // Saturates, for a later extent of 0 may still bring the count down.
    natoms = std::min(natoms * extent, MAX_SIZE + 1);
  }
  if (natoms * itemSize(type) > MAX_SIZE) return std::nullopt;
  return natoms;
}

// Expects an empty handle, since an earlier block would be lost. For rank 2 the atoms begin 72
// bytes after the header: 56 for the header itself and 16 for two extents.
void jarray::allocate(jengine* owner, int type, int64_t rank, const int64_t* shape,
                      int64_t natoms) {
  const auto offset = static_cast<int64_t>(sizeof(jheader) + rank * sizeof(int64_t));
  const int64_t bytes = natoms * itemSize(type);
  void* block = std::malloc(padding(rank) + sizeof(jprefix) + offset + bytes);
  if (!block) return;
  auto* prefix = new (static_cast<char*>(block) + padding(rank)) jprefix;
  hdr = new (prefix + 1) jheader{offset, jheader::OWNED_BY_JARRAY, bytes, type, 1, natoms, rank};
  std::copy_n(shape, rank, reinterpret_cast<int64_t*>(hdr + 1));
  engine = owner;
}

// Steps back over the same prefix and padding that allocate put in front, 24 bytes for rank 2, so
// the rank must not change while the block lives.
void jarray::release() {
  if (--hdr->refcnt > 0) return;
  std::free(reinterpret_cast<char*>(hdr) - sizeof(jprefix) - padding(hdr->rank));
}

// Casting a double outside the range of int64_t is undefined, hence the clamping. NaN fails both
// comparisons and gives INT64_MIN.
int64_t jarray::truncate(double value) {
  if (std::abs(value) < 0x1p63) return static_cast<int64_t>(value);
  return value > 0 ? INT64_MAX : INT64_MIN;
}

void jarray::set(int i, double value) {
  if (type() == T_BOOL) atoms<int8_t>()[i] = value != 0;
  if (type() == T_INT) atoms<int64_t>()[i] = truncate(value);
  if (type() == T_FLOAT) atoms<double>()[i] = value;
  if (type() == T_COMPLEX) atoms<complex>()[i] = value;
}

// The result can be empty though the source is not: 300 million booleans fit, but as doubles they
// would need 2.4 billion bytes, more than MAX_SIZE.
jarray jarray::convert(int wanted) const {
  assert(isPlain() && (wanted == T_INT || wanted == T_FLOAT || wanted == T_COMPLEX));
  if (type() == wanted) return *this;
  jarray result(engine, wanted, rank(), shape());
  if (!result) return result;
  if (wanted == T_INT) convertAtoms<int64_t>(*this, result);
  if (wanted == T_FLOAT) convertAtoms<double>(*this, result);
  if (wanted == T_COMPLEX) convertAtoms<complex>(*this, result);
  return result;
}

// Two empty handles are equal, as both have a null block. Comparing bytes also makes a NaN equal
// to one with the same bits.
bool jarray::operator==(const jarray& other) const {
  if (!isPlain() || !other.isPlain()) return sharesBlockWith(other);
  return type() == other.type() && extents() == other.extents() &&
         std::ranges::equal(atoms<char>(), other.atoms<char>());
}

int jarray::toString(std::string& text) const {
  if (!hdr || type() != T_LIT) return 10;
  text.assign(ravel(), size());
  return 0;
}

// Gives, for example, "a table of 2 by 3 floating-point numbers". The plural is dropped just for a
// list of 1, as "1 by 1" is a different text.
std::string jarray::describe() const {
  if (!isPlain()) return "a boxed, extended or other special value";
  const std::string atom = atomName(type());
  if (rank() == 0) return "a single " + atom;
  std::string dimensions = std::to_string(extent(0));
  for (int axis = 1; axis < rank(); ++axis) dimensions += " by " + std::to_string(extent(axis));
  const std::string kind = rank() == 1 ? "a list" : rank() == 2 ? "a table" : "an array";
  return kind + " of " + dimensions + ' ' + atom + (dimensions == "1" ? "" : "s");
}

std::ostream& operator<<(std::ostream& out, const jarray& array) {
  if (!array.isPlain()) return out;
  // Written by length, so zero bytes among the characters do not end the output.
  if (array.type() == jarray::T_LIT) return out.write(array.atoms<char>().data(), array.size());
  for (int i = 0; i < array.size(); ++i) {
    if (i > 0) out << ' ';
    if (array.type() == jarray::T_COMPLEX) {
      out << array.get<jarray::complex>(i);
    } else if (array.type() == jarray::T_FLOAT) {
      out << array.get<double>(i);
    } else {
      out << array.get<int32_t>(i);
    }
  }
  return out;
}
