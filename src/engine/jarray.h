// A counted handle on one array that travels between J and native code.
//
// The array is a block of our own, freed by its last handle: J's memory is private to J, so values
// are copied on their way in and out (see jengine), while copying a handle never copies atoms.
// The empty jarray, which tests false, stands for no value; it is also what every constructor
// gives when the array is beyond MAX_SIZE or MAX_RANK, or when memory has run out.
//
// Only the five plain types have their atoms here. A value of another type (boxed, extended,
// sparse, ...) stays in J, and its jarray is a mere token that a native can pass on.
//
// The record that write() appends to a stream is the block as it lies in memory, little-endian:
//
//   int32    the number of bytes that follow
//   jprefix  16 bytes
//   jheader  56 bytes, of which a reader uses only the type's low half and the rank
//   int64    one extent for each axis
//   the atoms, in row-major order
#pragma once

#include <cassert>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class jengine;
class SHA1;

// Stored records fix the layout of these two, and with it some constants that nothing reads.
struct jprefix {
  static constexpr int16_t MALLOC_POOL_INDEX = 11;

  int64_t link = 0;
  int16_t pool = MALLOC_POOL_INDEX;
  uint8_t blockflag = 0;
  uint8_t reserved[5] = {};
};

struct jheader {
  static constexpr int64_t OWNED_BY_JARRAY = 0x40000;

  int64_t offset;  // from here to the first atom; the extents lie in between
  int64_t flag;
  int64_t capacity;  // bytes of atoms
  int64_t type;
  int64_t refcnt;
  int64_t natoms;
  int64_t rank;
};

class jarray {
 public:
  using complex = std::complex<double>;

  static constexpr int T_BOOL = 1, T_LIT = 2, T_INT = 4, T_FLOAT = 8, T_COMPLEX = 16;
  static constexpr int64_t MAX_SIZE = INT32_MAX;  // of an extent, and of all atoms in bytes
  static constexpr int64_t MAX_RANK = 63;         // J's own limit

  jarray() = default;

  // The atoms of these two are not initialised. The engine may always be null.
  jarray(jengine* engine, int type, int64_t rank, const int64_t* shape);
  jarray(jengine* engine, int type, const std::vector<int64_t>& shape)
      : jarray(engine, type, std::ssize(shape), shape.data()) {}

  jarray(jengine* engine, std::string_view text);

  // Reads one record from a seekable stream; empty unless the record is whole and well formed.
  jarray(jengine* engine, std::istream& in);

  static jarray scalar(jengine* engine, int type, double value);
  static jarray token(jengine* engine, int type);

  jarray(const jarray& other) : hdr(other.hdr), engine(other.engine) {
    if (hdr) ++hdr->refcnt;
  }
  jarray(jarray&& other) noexcept
      : hdr(std::exchange(other.hdr, nullptr)), engine(std::exchange(other.engine, nullptr)) {}
  jarray& operator=(jarray other) noexcept {
    std::swap(hdr, other.hdr);
    std::swap(engine, other.engine);
    return *this;
  }
  ~jarray() {
    if (hdr) release();
  }

  explicit operator bool() const { return hdr != nullptr; }
  bool sharesBlockWith(const jarray& other) const { return hdr == other.hdr; }
  jengine* getEngine() const { return engine; }

  int type() const { return static_cast<int>(hdr->type); }
  int rank() const { return static_cast<int>(hdr->rank); }
  int size() const { return static_cast<int>(hdr->natoms); }
  const int64_t* shape() const { return reinterpret_cast<const int64_t*>(hdr + 1); }
  std::vector<int64_t> extents() const { return {shape(), shape() + rank()}; }
  int extent(int dimension) const {
    assert(0 <= dimension && dimension < rank());
    return static_cast<int>(shape()[dimension]);
  }

  // Bytes per atom; 0 for a type that is not plain.
  static int itemSize(int type);
  int itemSize() const { return itemSize(type()); }

  bool isPlain() const { return hdr && itemSize() != 0; }
  bool readsAsDouble() const { return isPlain() && type() != T_COMPLEX; }
  bool readsAsInteger() const { return readsAsDouble() && type() != T_FLOAT; }
  bool isReal() const { return readsAsDouble() && type() != T_LIT; }

  // The atoms in place. T has to match the array's type, or be char for its bytes.
  template <class T>
  std::span<T> atoms() {
    return {reinterpret_cast<T*>(ravel()), static_cast<size_t>(hdr->capacity) / sizeof(T)};
  }
  template <class T>
  std::span<const T> atoms() const {
    return const_cast<jarray*>(this)->atoms<const T>();
  }

  // Elements of a T_FLOAT array of that rank.
  double& at(int i, int j) { return atoms<double>()[index(i, j)]; }
  double at(int i, int j) const { return atoms<double>()[index(i, j)]; }
  double at(int i, int j, int k) const {
    assert(rank() == 3);
    return atoms<double>()[(static_cast<size_t>(i) * extent(1) + j) * extent(2) + k];
  }

  // Atom i as an int32_t, int64_t, double or complex. Booleans and characters read as their signed
  // byte; a narrower T takes the real part, truncates toward zero and keeps the low bits.
  template <class T>
  T get(int i) const;

  // Stores a number in the array's own type; characters stay as they are.
  void set(int i, double value);

  // The array as T_INT, T_FLOAT or T_COMPLEX; shared, not copied, if it has that type already.
  jarray convert(int type) const;

  // Equal type, shape and bytes: 0.0 is not -0.0. A token equals only itself.
  bool operator==(const jarray& other) const;

  // Gives 0, or 10 and an unchanged text if this is not a character array.
  int toString(std::string& text) const;

  // For messages: "a list of 3 characters".
  std::string describe() const;

  // These two take plain arrays only. hash() feeds the type and rank words, the extents and the
  // atoms, so equal arrays have equal digests.
  void write(std::ostream& out) const;
  void hash(SHA1& sha) const;

 private:
  static std::optional<int64_t> countAtoms(int type, int64_t rank, const int64_t* shape);
  static int64_t truncate(double value);

  void allocate(jengine* owner, int type, int64_t rank, const int64_t* shape, int64_t natoms);
  void release();
  char* ravel() const { return reinterpret_cast<char*>(hdr) + hdr->offset; }
  size_t index(int i, int j) const {
    assert(rank() == 2);
    return static_cast<size_t>(i) * extent(1) + j;
  }

  jheader* hdr = nullptr;
  jengine* engine = nullptr;
};

// The atoms in ravel order: characters as they are, numbers separated by blanks.
std::ostream& operator<<(std::ostream& out, const jarray& array);

template <class T>
T jarray::get(int i) const {
  assert(isPlain());
  if (type() == T_BOOL || type() == T_LIT) return static_cast<T>(atoms<int8_t>()[i]);
  if (type() == T_INT) return static_cast<T>(atoms<int64_t>()[i]);
  const complex value = type() == T_FLOAT ? atoms<double>()[i] : atoms<complex>()[i];
  if constexpr (std::is_integral_v<T>) {
    return static_cast<T>(truncate(value.real()));
  } else if constexpr (std::is_floating_point_v<T>) {
    return value.real();
  } else {
    return value;
  }
}
