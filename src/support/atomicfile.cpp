/*
 * The constructor creates the temporary file, the caller fills it through path(), and sync()
 * followed by commit() puts it in place. The open descriptor doubles as the mark that there is
 * still a temporary file to remove.
 */
#include "support/atomicfile.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

atomicfile::atomicfile(std::filesystem::path target, std::string_view nameTemplate)
    : target(std::move(target)), temporary(this->target.parent_path() / nameTemplate) {
  file.adopt(mkostemp(temporary.data(), O_CLOEXEC));
}

atomicfile::~atomicfile() {
  if (created()) unlink(temporary.c_str());
}

bool atomicfile::sync() {
  return fsync(file.get()) == 0;
}

bool atomicfile::commit() {
  // Permissions come first, so the target's name never shows a file with mkostemp's private mode.
  if (!takePermissions() || std::rename(temporary.c_str(), target.c_str()) != 0) return false;
  // Closing makes created() false, which keeps the destructor from unlinking.
  file.close();
  return true;
}

bool atomicfile::takePermissions() {
  struct stat old {};
  if (stat(target.c_str(), &old) != 0) {
    // The mask can only be read by setting it, hence the second call.
    const mode_t mask = umask(0);
    umask(mask);
    return fchmod(file.get(), 0666 & ~mask) == 0;
  }
  // Only root may give a file away, and others only to their own groups: keep what can be kept.
  [[maybe_unused]] const bool kept = fchown(file.get(), old.st_uid, old.st_gid) == 0 ||
                                     fchown(file.get(), static_cast<uid_t>(-1), old.st_gid) == 0;
  // This follows fchown(), which may clear the set-ID bits.
  return fchmod(file.get(), old.st_mode & 07777) == 0;
}
