// A file that takes the place of another one whole, or not at all.
//
// It is written under a temporary name in its target's directory, since rename() is atomic only
// within one file system. Until commit() succeeds the target is untouched, and an uncommitted file
// is removed with its object. Operations that fail leave the reason in errno.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "support/descriptor.h"

class atomicfile {
 public:
  // `nameTemplate` ends in the six X of mkstemp().
  atomicfile(std::filesystem::path target, std::string_view nameTemplate);
  ~atomicfile();

  bool created() const { return file.isOpen(); }

  // The name under which to write the content.
  const std::string& path() const { return temporary; }

  // Waits until the content is on the disk, so that a crash cannot leave the target without it.
  bool sync();

  // Gives the file the target's name, and the target's permissions or those of any new file.
  bool commit();

 private:
  bool takePermissions();

  std::filesystem::path target;
  std::string temporary;
  descriptor file;
};
