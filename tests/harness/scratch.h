// An empty working directory for one test, and the files in it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class scratchdir {
 public:
  scratchdir();
  scratchdir(const scratchdir&) = delete;
  ~scratchdir();

 private:
  std::filesystem::path previous;
  std::filesystem::path path;
};

std::string readFile(const std::filesystem::path& name);
void writeFile(const std::filesystem::path& name, const std::string& content);

// The sorted names in a directory.
std::vector<std::string> filesIn(const std::filesystem::path& directory);
