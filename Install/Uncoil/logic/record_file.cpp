/*
 * Finds install records by listing a folder for "*.unr" names: one function checks only the
 * smallest name, the other returns every match that is itself a regular file, sorted.
 */
#include "Install/Uncoil/logic/record_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "Install/Uncoil/logic/match_name.h"

namespace orbitane {
namespace fs = std::filesystem;

std::string FindRecordFile(const std::string& folder) {
  std::error_code ec;
  std::vector<std::string> names;
  fs::directory_iterator it(folder, ec), end;
  // A listing error ends the walk quietly, keeping the names read so far.
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (MatchPart("*.unr", name)) names.push_back(name);
  }
  if (names.empty()) return {};
  // Name order, so that the choice does not depend on how the folder happens to be laid out.
  std::string first = *std::min_element(names.begin(), names.end());
  std::string path = folder + first;
  // fs::status follows links, so a link to a regular file passes here, unlike in
  // RecordFileCandidates.
  return fs::is_regular_file(fs::status(path, ec)) ? path : std::string();
}

std::vector<std::string> RecordFileCandidates(const std::string& folder) {
  std::error_code ec;
  std::vector<std::string> names;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (MatchPart("*.unr", name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> paths;
  for (const std::string& name : names)
    if (fs::is_regular_file(fs::symlink_status(folder + name, ec))) paths.push_back(folder + name);
  return paths;
}

}  // namespace orbitane
