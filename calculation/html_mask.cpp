#include "calculation/html_mask.h"

#include <algorithm>

#include "common/text_file.h"
#include "common/whole_file.h"

namespace orbitane {
namespace {

constexpr char kOpenMarker[] = "<!--[";
constexpr char kCloseMarker[] = "<!--]";
constexpr char kFieldMarker[] = "@@";
constexpr size_t kBlockMarkerLength = 11;
constexpr size_t kFieldMarkerLength = 5;

std::string Trim(const std::string& line) {
  const char* blanks = " \t\r\n\v\f";
  const size_t first = line.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  const size_t last = line.find_last_not_of(blanks);
  return line.substr(first, last - first + 1);
}

}  // namespace

CListHtmlMask::~CListHtmlMask() {
  // Child lists are taken apart one at a time rather than by recursion, so a damaged
  // template nested a million levels deep cannot exhaust the stack.
  std::vector<std::unique_ptr<CListHtmlMask>> pending;
  for (HtmlMaskItem& item : items)
    if (item.child) pending.push_back(std::move(item.child));
  while (!pending.empty()) {
    std::unique_ptr<CListHtmlMask> list = std::move(pending.back());
    pending.pop_back();
    for (HtmlMaskItem& item : list->items)
      if (item.child) pending.push_back(std::move(item.child));
  }
}

// Compiles the template line by line into the mask's tree.
class CHtmlMask::Compiler {
 public:
  explicit Compiler(CListHtmlMask* root) : current_(root) {}

  void AddLine(const std::string& rawLine) {
    const std::string line = Trim(rawLine) + "\n";
    size_t pos = 0;
    // First occurrence of each marker at or after pos. One found further on stays valid
    // until pos passes it, so a line full of markers is scanned once, not once per marker.
    size_t b = line.find(kOpenMarker);
    size_t c = line.find(kFieldMarker);
    size_t d = line.find(kCloseMarker);
    for (;;) {
      if (b != std::string::npos && b < pos) b = line.find(kOpenMarker, pos);
      if (c != std::string::npos && c < pos) c = line.find(kFieldMarker, pos);
      if (d != std::string::npos && d < pos) d = line.find(kCloseMarker, pos);
      enum { kNone, kOpen, kField, kClose } choice = kNone;
      size_t at = std::string::npos;
      if (b != std::string::npos && (c == std::string::npos || b < c)) {
        choice = kOpen;
        at = b;
      } else if (c != std::string::npos && (b == std::string::npos || c < b)) {
        choice = kField;
        at = c;
      }
      if (d != std::string::npos && (choice == kNone || d < at)) {
        choice = kClose;
        at = d;
      }
      if (choice == kNone) {
        pending_ += line.substr(pos);
        return;
      }
      const std::string before = pending_ + line.substr(pos, at - pos);
      pending_.clear();
      switch (choice) {
        case kOpen: {
          HtmlMaskItem item;
          item.text = before;
          item.key = at + 5 < line.size() ? std::string(1, line[at + 5]) : std::string(1, '\0');
          item.child = std::make_unique<CListHtmlMask>();
          CListHtmlMask* child = item.child.get();
          current_->items.push_back(std::move(item));
          stack_.push_back(current_);
          current_ = child;
          pos = std::min(at + kBlockMarkerLength, line.size());
          break;
        }
        case kField: {
          HtmlMaskItem item;
          item.text = before;
          item.key = line.substr(at + 2, 3);
          current_->items.push_back(std::move(item));
          pos = std::min(at + kFieldMarkerLength, line.size());
          break;
        }
        case kClose:
          if (stack_.empty()) {
            // A close with no open block is not acted on: the marker is dropped and the
            // text before it kept for the next item.
            pending_ = before;
          } else {
            HtmlMaskItem item;
            item.text = before;
            item.key = kEndKey;
            current_->items.push_back(std::move(item));
            current_ = stack_.back();
            stack_.pop_back();
          }
          pos = std::min(at + kBlockMarkerLength, line.size());
          break;
        case kNone: break;
      }
    }
  }

  void Finish() {
    HtmlMaskItem item;
    item.text = pending_;
    item.key = kEndKey;
    current_->items.push_back(std::move(item));
    pending_.clear();
  }

 private:
  CListHtmlMask* current_;
  std::vector<CListHtmlMask*> stack_;
  std::string pending_;
};

bool CHtmlMask::Load(const std::string& templatePath) {
  root_.items.clear();
  CxtTextFile file;
  if (!file.Open(templatePath, OpenRead)) return false;
  Compiler compiler(&root_);
  std::string line;
  for (;;) {
    const int rc = file.ReadLine(line);
    if (rc == CxtTextFile::kEndOfFile) break;
    if (rc != CxtTextFile::kLineRead) {
      // What was compiled so far stays in the mask.
      compiler.Finish();
      return false;
    }
    compiler.AddLine(line);
  }
  compiler.Finish();
  return true;
}

void CHtmlMask::LoadText(const std::string& text) {
  root_.items.clear();
  Compiler compiler(&root_);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    compiler.AddLine(text.substr(start, end - start));
    start = end + 1;
  }
  compiler.Finish();
}

void CHtmlMask::GenerateList(const CListHtmlMask& list, HtmlMaskPath& path) {
  for (const HtmlMaskItem& item : list.items) {
    output_ += item.text;
    if (item.child) {
      path.push_back({item.key.empty() ? '\0' : item.key[0], 0});
      for (int i = 0;; ++i) {
        int count = 0;
        if (owner_->CountOf(path, &count) != 0 || i >= count) break;
        path.back().index = i;
        owner_->SetIndex(i, path);
        GenerateList(*item.child, path);
      }
      path.pop_back();
    } else {
      std::string value;
      if (owner_->ValueOf(item.key, path, &value) == 0) output_ += value;
    }
  }
}

void CHtmlMask::GenerateText() {
  output_.clear();
  HtmlMaskPath path;
  GenerateList(root_, path);
}

std::string CHtmlMask::OutputBytes() const {
  std::string bytes;
  bytes.reserve(output_.size() + output_.size() / 16);
  for (char ch : output_) {
    if (ch == '\n') bytes.push_back('\r');
    bytes.push_back(ch);
  }
  return bytes;
}

bool CHtmlMask::Generate(const std::string& outputPath) {
  GenerateText();
  const std::string bytes = OutputBytes();
  // Replaced whole, so a browser showing the page never reads half of it; a device or a
  // pipe is written as it is. Pages go to folders of temporary files, where a link at the
  // page's name is planted, not the user's: it is refused, never written through.
  ReplaceOptions options;
  options.followLink = false;
  return WriteOutputFile(outputPath, bytes, options) == 0;
}

}  // namespace orbitane
