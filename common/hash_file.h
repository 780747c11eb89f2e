// Feeds a file to a digest in 4,096-byte blocks from a byte offset, so the whole file is
// never held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace orbitane {

// Opens the file for reading (sharing reads), seeks to offset when it is not 0, and calls
// feed with every block until a read returns nothing. False when the path is empty or the
// file cannot be opened or positioned (feed is then never called), and when a read fails
// part way (feed may then have been called: the digest must not be used).
bool FeedFileBlocks(const std::string& path, int64_t offset,
                    const std::function<void(const uint8_t* data, size_t size)>& feed);

}  // namespace orbitane
