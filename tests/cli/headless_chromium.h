// Headless Chromium, the real browser the results page is opened in: found on the machine,
// run on a page with a profile of its own inside the test's folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/cli_fixture.h"

namespace orbitane::testing {

// The browser's path; empty when it is not installed.
inline std::string FindChromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (std::filesystem::exists(path)) return path;
  return {};
}

// Opens `page` with the `extra` arguments (--dump-dom, --screenshot=...), offline.
inline ProgramResult Chromium(const std::string& browser, const TempDir& dir, std::vector<std::string> extra,
                              const std::string& page) {
  std::vector<std::string> args = {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                                   "--no-first-run", "--disable-background-networking",
                                   "--disable-component-update", "--disable-sync",
                                   "--user-data-dir=" + dir.File("profile")};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back("file://" + page);
  return RunProgram(browser, args);
}

// How many times `what` stands in `text`.
inline size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

}  // namespace orbitane::testing
