// Name patterns of the uninstaller's keep lists: "*" stands for any run of characters (none
// included), "?" for exactly one character, every other character for itself, case counting.
#pragma once

#include <string_view>

namespace orbitane {

// The last component of a path split the way the system splits paths: the extension is the
// part from the last dot on (dot included), the name what comes before it.
struct NameParts {
  std::string_view name;
  std::string_view extension;
};
NameParts SplitNameParts(std::string_view path);

// Matches one part against one pattern part. A part of length 0 never matches; a run of
// stars counts as one star.
bool MatchPart(std::string_view pattern, std::string_view part);

// Matches the name of `path` against `pattern`: name part against name part and extension
// against extension, separately. Folder parts of both are ignored, so a name without an
// extension (or a path ending with '/') never matches.
bool MatchName(std::string_view pattern, std::string_view path);

// Same test applied to a folder: its last name (a trailing '/' ignored) stands for the name.
bool MatchFolderName(std::string_view pattern, std::string_view folder);

}  // namespace orbitane
