// The SHA-1 digest of FIPS 180-1, fed in pieces.
//
// It names trajectories and cache files and guards against no attacker. Stored files are found by
// these names, so neither the digest nor its text may ever change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class SHA1 {
 public:
  using words = std::array<uint32_t, 5>;

  void reset() { *this = SHA1(); }

  // Appends to the message. Input after result() corrupts the object.
  void input(const void* bytes, size_t count);

  // Finishes the message, once, and gives its digest; false when the object is corrupted.
  bool result(words& out);

 private:
  void append(std::span<const uint8_t> bytes);
  void processBlock();
  void pad();

  words digest{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  uint64_t length = 0;  // in bits
  std::array<uint8_t, 64> block{};
  size_t blockIndex = 0;
  bool computed = false;
  bool corrupted = false;
};

// Finishes the digest and writes its five words in hexadecimal, each without leading zeros.
std::string sha1Hex(SHA1& sha);
