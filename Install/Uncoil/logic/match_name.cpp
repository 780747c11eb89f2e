#include "Install/Uncoil/logic/match_name.h"

#include <cstddef>

namespace orbitane {
namespace {

// Length of the UTF-8 character that starts at `lead`, so that "?" takes one whole
// character of a French name rather than one byte of it.
size_t CharLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

}  // namespace

NameParts SplitNameParts(std::string_view path) {
  size_t slash = path.rfind('/');
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = last.rfind('.');
  if (dot == std::string_view::npos) return {last, {}};
  return {last.substr(0, dot), last.substr(dot)};
}

bool MatchPart(std::string_view pattern, std::string_view part) {
  if (part.empty()) return false;
  size_t p = 0, s = 0;
  // Where to resume after the last star: pattern just behind it, and the part position it
  // was last tried at.
  size_t starP = std::string_view::npos, starS = 0;
  while (s < part.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      while (p < pattern.size() && pattern[p] == '*') ++p;
      starP = p;
      starS = s;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      s += CharLength(static_cast<unsigned char>(part[s]));
    } else if (p < pattern.size() && pattern[p] == part[s]) {
      ++p;
      ++s;
    } else if (starP != std::string_view::npos) {
      // Let the star take one more character and try again from there.
      starS += CharLength(static_cast<unsigned char>(part[starS]));
      s = starS;
      p = starP;
    } else {
      return false;
    }
  }
  if (s > part.size()) return false;  // a "?" ran past a truncated character
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool MatchName(std::string_view pattern, std::string_view path) {
  NameParts pat = SplitNameParts(pattern);
  NameParts name = SplitNameParts(path);
  return MatchPart(pat.name, name.name) && MatchPart(pat.extension, name.extension);
}

bool MatchFolderName(std::string_view pattern, std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  return MatchName(pattern, folder);
}

}  // namespace orbitane
