/*
 * Makes one scratch folder per process under $TMPDIR (or /tmp) on first use and removes it, with
 * all its contents, at exit. It also writes fuzzer bytes to files there and reads files back
 * whole. Failing to make the folder or write a file aborts the process instead of running on.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orbitane::fuzz {

const std::string& ScratchFolder() {
  // Never destroyed, so the exit handler that removes the folder can still name it.
  static const std::string* folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the trailing XXXXXX in place, so pattern becomes the new folder's path.
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orbitane-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    // By exit the static is set, so this call returns the same path instead of making a folder.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return new std::string(pattern + "/");
  }();
  return *folder;
}

std::string WriteScratchFile(const std::string& name, const void* data, size_t size) {
  const std::string path = ScratchFolder() + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::perror(path.c_str());
    std::abort();
  }
  // A zero size leaves an empty file, and a short write aborts.
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace orbitane::fuzz
