#include "common/hash_file.h"

#include "common/file_io.h"

namespace orbitane {

bool FeedFileBlocks(const std::string& path, int64_t offset,
                    const std::function<void(const uint8_t* data, size_t size)>& feed) {
  if (path.empty()) return false;
  CxtFileIO file;
  if (!file.Open(path, OpenRead | ShareRead)) return false;
  if (offset != 0 && !file.Seek(offset, 0)) return false;
  uint8_t block[4096];
  size_t n;
  while ((n = file.Read(block, sizeof block)) > 0) feed(block, n);
  file.Close();
  return true;
}

}  // namespace orbitane
