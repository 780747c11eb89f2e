// The page template engine. A template (mask) is plain HTML with three kinds of markers:
//   <!--[k....-->  opens a repeated block with the list key k (eleven characters in all,
//                  the line feed counting as the last one when the marker ends its line);
//   <!--]......    closes the innermost block (eleven characters too);
//   @@abc          is replaced by the value of the field key "abc".
// Load compiles the template into a tree of lists; Generate walks it, asking its owner for
// values, repetition counts and the current position. Values are inserted as given (no
// escaping), so they may carry markup. Lines are trimmed: indentation does not reach the
// output.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orbitane {

class CListHtmlMask;

struct HtmlMaskItem {
  std::string text;  // literal template text before the marker
  std::string key;   // block key character, field key, or "___" at the end of a list
  std::unique_ptr<CListHtmlMask> child;  // the block's list, for an open marker
};

class CListHtmlMask {
 public:
  CListHtmlMask() = default;
  virtual ~CListHtmlMask();  // destroys every child list
  CListHtmlMask(const CListHtmlMask&) = delete;
  CListHtmlMask& operator=(const CListHtmlMask&) = delete;

  std::vector<HtmlMaskItem> items;
};

// One enclosing block of the current position: its key and the running index.
struct HtmlMaskLevel {
  char key;
  int index;
};
using HtmlMaskPath = std::vector<HtmlMaskLevel>;

// What the owner of a mask answers; every answer returns 0 for success.
class CHtmlMaskCallbacks {
 public:
  virtual ~CHtmlMaskCallbacks() = default;
  // Replacement of a field; a failure or no text gives an empty replacement.
  virtual int ValueOf(const std::string& key, const HtmlMaskPath& path, std::string* text) = 0;
  // How many times the innermost block of the path repeats; a failure ends the repetition.
  virtual int CountOf(const HtmlMaskPath& path, int* count) = 0;
  // The innermost block now runs with this index.
  virtual int SetIndex(int index, const HtmlMaskPath& path) = 0;
};

class CHtmlMask {
 public:
  static constexpr const char* kEndKey = "___";

  explicit CHtmlMask(CHtmlMaskCallbacks* owner) : owner_(owner) {}
  virtual ~CHtmlMask() = default;

  // Compiles the template file. False when it cannot be opened or read; what was compiled
  // so far stays (a missing template gives an empty page).
  bool Load(const std::string& templatePath);
  // Compiles template text held in memory (the same rules, line by line).
  void LoadText(const std::string& text);
  // Produces the text into OutputText(); always succeeds.
  void GenerateText();
  // Produces the text and writes it, lines ending with CR LF. False on a write failure.
  bool Generate(const std::string& outputPath);

  const std::string& OutputText() const { return output_; }
  // OutputText() as Generate writes it, lines ending with CR LF.
  std::string OutputBytes() const;
  const CListHtmlMask& Root() const { return root_; }

 private:
  class Compiler;
  void GenerateList(const CListHtmlMask& list, HtmlMaskPath& path);

  CHtmlMaskCallbacks* owner_;
  CListHtmlMask root_;
  std::string output_;
};

}  // namespace orbitane
