/*
 * Gives a test a fresh current directory, so that relative file names cannot clash between tests,
 * and reads, writes and lists files.
 */
#include "harness/scratch.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

scratchdir::scratchdir() : previous(fs::current_path()) {
  std::string name = fs::temp_directory_path() / "durvo-test.XXXXXX";
  if (!mkdtemp(name.data())) std::abort();
  path = name;
  fs::current_path(path);
}

scratchdir::~scratchdir() {
  // Goes back first, so that the process does not stay in a directory that is gone.
  fs::current_path(previous);
  fs::remove_all(path);
}

std::string readFile(const fs::path& name) {
  std::ostringstream content;
  // An empty or missing file gives an empty string.
  content << std::ifstream(name, std::ios::binary).rdbuf();
  return content.str();
}

void writeFile(const fs::path& name, const std::string& content) {
  std::ofstream(name, std::ios::binary) << content;
}

std::vector<std::string> filesIn(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename());
  }
  std::ranges::sort(names);
  return names;
}
