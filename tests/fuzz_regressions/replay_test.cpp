// Replays saved inputs through one fuzz target (linked in beside this file): every file of
// the input folders must pass the target's checks without a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// Splits FUZZ_INPUT_DIRS at each '|' and gathers the regular files found directly in each folder.
// Subfolders are not entered. A folder that is missing or unreadable sets the error_code and adds
// nothing, so no exception is thrown. For example "a|b" reads a, then b.
std::vector<fs::path> Inputs() {
  std::vector<fs::path> files;
  std::string dirs = FUZZ_INPUT_DIRS;
  size_t start = 0;
  // The test is <= so that the part after the last '|' is also read, including a string with no
  // '|' at all. Setting start to size + 1 ends the loop.
  while (start <= dirs.size()) {
    size_t end = dirs.find('|', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path dir = dirs.substr(start, end - start);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), last; !ec && it != last; it.increment(ec))
      if (it->is_regular_file()) files.push_back(it->path());
    start = end + 1;
  }
  return files;
}

TEST(FuzzReplay, EveryInputPassesTheTargetsChecks) {
  // The initializer is declared weak, so its address is null when the target does not define one,
  // and the call is then skipped.
  if (LLVMFuzzerInitialize != nullptr) {
    int argc = 0;
    char** argv = nullptr;
    LLVMFuzzerInitialize(&argc, &argv);
  }
  const std::vector<fs::path> files = Inputs();
  // An empty set of inputs fails the test rather than letting it pass with nothing checked.
  ASSERT_FALSE(files.empty()) << "no inputs in " << FUZZ_INPUT_DIRS;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
  }
}

}  // namespace
