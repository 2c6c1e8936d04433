/*
 * Message bytes collect in a 64-byte block, and each block that fills up is folded into the five
 * digest words at once, so a message of any length needs constant memory. result() pads through
 * the same append() and marks the object as computed, so that asking again returns the same digest
 * without padding twice.
 */
#include "support/sha1.h"

#include <endian.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <sstream>
#include <tuple>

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
  // The length is kept in bits, so the limit is divided by 8 to test a byte count without
  // overflowing.
  if (computed || count > (UINT64_MAX - length) / 8) corrupted = true;
  if (corrupted) return;
  length += 8 * count;
  append({static_cast<const uint8_t*>(bytes), count});
}

bool SHA1::result(words& out) {
  if (corrupted) return false;
  if (!computed) pad();
  computed = true;
  out = digest;
  return true;
}

void SHA1::append(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const size_t taken = std::min(bytes.size(), block.size() - blockIndex);
    std::ranges::copy(bytes.first(taken), block.begin() + blockIndex);
    bytes = bytes.subspan(taken);
    blockIndex += taken;
    if (blockIndex == block.size()) processBlock();
  }
}

void SHA1::processBlock() {
  std::array<uint32_t, 16> schedule;  // its last 16 words; no step looks further back
  std::memcpy(schedule.data(), block.data(), block.size());
  for (uint32_t& word : schedule) word = be32toh(word);

  auto [a, b, c, d, e] = digest;
  // Unrolled, every index and the choice in mix() is a constant.
#pragma GCC unroll 80
  for (int t = 0; t < 80; ++t) {
    const auto back = [&](int steps) { return schedule[(t - steps) % 16]; };
    // back(16) is the slot about to be overwritten: step 16 combines words 13, 8, 2 and 0 and
    // stores the result in slot 0.
    if (t >= 16) schedule[t % 16] = std::rotl(back(3) ^ back(8) ^ back(14) ^ back(16), 1);
    const uint32_t next = std::rotl(a, 5) + mix(t, b, c, d) + e + back(0);
    std::tie(a, b, c, d, e) = std::tuple(next, a, std::rotl(b, 30), c, d);
  }
  digest = {digest[0] + a, digest[1] + b, digest[2] + c, digest[3] + d, digest[4] + e};
  blockIndex = 0;
}

// Padding goes through append(), not input(), so it leaves the message length unchanged. After 3
// bytes, 0x80 lands at index 3, zeros fill 4 to 55, and the length, 24, takes the last 8 bytes.
// After 60 bytes, the zeros first complete this block, then run to index 56 of the next.
void SHA1::pad() {
  const auto appendByte = [this](uint8_t byte) { append({&byte, 1}); };
  appendByte(0x80);
  while (blockIndex != block.size() - sizeof length) appendByte(0);
  // The highest byte goes first, and the eighth fills the block, which processes it.
  for (int shift = 56; shift >= 0; shift -= 8) appendByte(static_cast<uint8_t>(length >> shift));
}

std::string sha1Hex(SHA1& sha) {
  SHA1::words digest{};
  [[maybe_unused]] const bool intact = sha.result(digest);
  assert(intact);
  std::ostringstream text;
  for (uint32_t word : digest) text << std::hex << word;
  return text.str();
}
