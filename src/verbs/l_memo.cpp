// memo: keeps the results of a verb in files, for this run and later ones.
//
// A cache file holds the records (see jarray.h) of the operand's key text, of x if there is one, of
// y and of the result. Its name is the digest text of x, y and the key text, in that order. The
// stored arrays decide a hit, so keys that share a name cost a recomputation, never a wrong result.
// The cache is silent: a file that cannot be read is a miss, and one that cannot be written is left
// out. Nor is anything stored for an operand that has no key text, or a value that has no record.

#include <sys/stat.h>

#include <fstream>

#include "support/atomicfile.h"
#include "support/sha1.h"
#include "verbs/library.h"

namespace {

constexpr const char* CACHE_DIRECTORY = "./durvo.cache/";

// In all of these a monad's x is the empty jarray.
std::string memoCachePath(const jarray& urep, const jarray& x, const jarray& y) {
  SHA1 sha;
  for (const jarray& part : {x, y, urep}) {
    if (part) part.hash(sha);
  }
  return CACHE_DIRECTORY + sha1Hex(sha);
}

jarray memoLookup(const std::string& path, const jarray& urep, const jarray& x, const jarray& y) {
  std::ifstream file(path, std::ios::binary);
  for (const jarray& part : {urep, x, y}) {
    if (part && jarray(y.getEngine(), file) != part) return {};
  }
  return jarray(y.getEngine(), file);
}

// Parallel jobs share the cache, so a file appears whole or not at all.
void memoStore(const std::string& path, const jarray& urep, const jarray& x, const jarray& y,
               const jarray& result) {
  mkdir(CACHE_DIRECTORY, 0777);
  atomicfile entry(path, "tmp.XXXXXX");
  if (!entry.created()) return;
  std::ofstream file(entry.path(), std::ios::binary);
  for (const jarray& part : {urep, x, y, result}) {
    if (part) part.write(file);
  }
  file.close();
  if (file) entry.commit();
}

}  // namespace

jarray memoMonad(jengine::operand1 u1, jengine::operand2 u2, jarray y) {
  return memoDyad(u1, u2, {}, y);
}

jarray memoDyad(jengine::operand1 u1, jengine::operand2 u2, jarray x, jarray y) {
  const auto apply = [&] { return x ? u2(x, y) : u1(y); };
  if (!y.isPlain() || (x && !x.isPlain())) return apply();

  const jarray urep = u2(y, {});
  if (!urep) return urep;
  if (urep.size() == 0) return apply();
  const std::string path = memoCachePath(urep, x, y);
  if (jarray stored = memoLookup(path, urep, x, y)) return stored;

  jarray result = apply();
  if (result.isPlain()) memoStore(path, urep, x, y, result);
  return result;
}
