#include "support/sha1.h"

#include <bit>
#include <cassert>
#include <sstream>

namespace {

// The round's logical function plus its constant.
uint32_t mix(int step, uint32_t b, uint32_t c, uint32_t d) {
  if (step < 20) return ((b & c) | (~b & d)) + 0x5A827999;
  if (step < 40) return (b ^ c ^ d) + 0x6ED9EBA1;
  if (step < 60) return ((b & c) | (b & d) | (c & d)) + 0x8F1BBCDC;
  return (b ^ c ^ d) + 0xCA62C1D6;
}

}  // namespace

void SHA1::input(const void* bytes, size_t count) {
  if (count == 0) return;
  if (computed || count > (UINT64_MAX - length) / 8) corrupted = true;
  if (corrupted) return;
  length += 8 * count;
  for (size_t i = 0; i < count; ++i) append(static_cast<const uint8_t*>(bytes)[i]);
}

bool SHA1::result(words& out) {
  if (corrupted) return false;
  if (!computed) pad();
  computed = true;
  out = digest;
  return true;
}

void SHA1::append(uint8_t byte) {
  block[blockIndex++] = byte;
  if (blockIndex == block.size()) processBlock();
}

void SHA1::processBlock() {
  std::array<uint32_t, 80> schedule{};
  for (size_t i = 0; i < block.size(); ++i) schedule[i / 4] = schedule[i / 4] << 8 | block[i];
  for (int t = 16; t < 80; ++t) {
    schedule[t] =
        std::rotl(schedule[t - 3] ^ schedule[t - 8] ^ schedule[t - 14] ^ schedule[t - 16], 1);
  }

  words state = digest;
  for (int t = 0; t < 80; ++t) {
    const auto [a, b, c, d, e] = state;
    state = {std::rotl(a, 5) + mix(t, b, c, d) + e + schedule[t], a, std::rotl(b, 30), c, d};
  }
  for (size_t i = 0; i < digest.size(); ++i) digest[i] += state[i];
  blockIndex = 0;
}

void SHA1::pad() {
  append(0x80);
  while (blockIndex != block.size() - sizeof length) append(0);
  for (int shift = 56; shift >= 0; shift -= 8) append(static_cast<uint8_t>(length >> shift));
}

std::string sha1Hex(SHA1& sha) {
  SHA1::words digest{};
  [[maybe_unused]] const bool intact = sha.result(digest);
  assert(intact);
  std::ostringstream text;
  for (uint32_t word : digest) text << std::hex << word;
  return text.str();
}
