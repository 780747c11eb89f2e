// Page templates: any template compiles and generates, whatever its owner answers. Half
// the inputs are generated with answers drawn from the input (counts, failures, values
// that themselves look like markers), half with the results page's own answers.
//
// Input: one byte of mode, one byte N, N bytes of answers, then the template.
#include <cstdint>
#include <string>

#include "calculation/doc_param.h"
#include "calculation/html_mask.h"
#include "calculation/html_view.h"
#include "calculation/page_data.h"
#include "fuzz/fuzz_support.h"

using namespace orbitane;

namespace {

// Answers from a byte stream. Each count costs one byte and a drained stream fails, so the
// number of repetitions is bounded by the input.
class RandomAnswers : public CHtmlMaskCallbacks {
 public:
  explicit RandomAnswers(fuzz::ByteReader answers) : answers_(answers) {}

  int ValueOf(const std::string& key, const HtmlMaskPath& path, std::string* text) override {
    FUZZ_REQUIRE(key.size() <= 3);
    CheckPath(path);
    if (answers_.Exhausted()) return 1;
    const uint8_t b = answers_.Byte();
    if (b & 1) return 1;
    *text = answers_.String(b % 24);
    return 0;
  }
  int CountOf(const HtmlMaskPath& path, int* count) override {
    FUZZ_REQUIRE(!path.empty());
    CheckPath(path);
    if (answers_.Exhausted()) return 1;
    const auto b = static_cast<int8_t>(answers_.Byte());
    if (b == -128) return 1;
    *count = b % 5;  // -4 .. 4: a negative count repeats nothing
    return 0;
  }
  int SetIndex(int index, const HtmlMaskPath& path) override {
    FUZZ_REQUIRE(!path.empty() && path.back().index == index && index >= 0);
    return answers_.Byte() & 1;
  }

 private:
  static void CheckPath(const HtmlMaskPath& path) {
    for (const auto& level : path) FUZZ_REQUIRE(level.index >= 0);
  }
  fuzz::ByteReader answers_;
};

// The results page with a small table, as a calculation leaves it.
const PageData& SamplePage() {
  static const PageData page = [] {
    PageData p;
    COrbitaneDocParam param;
    BuildParameterSection(p, param, fuzz::ScratchFolder());
    p.results = {{"Date", "x", "y", "z"}, {"2000-01-01", "1", "2", "3"}, {"2000-01-02", "4", "5"}};
    return p;
  }();
  return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ByteReader in(data, size);
  const uint8_t mode = in.Byte();
  const size_t answerBytes = in.Byte();
  const size_t take = answerBytes < in.Remaining() ? answerBytes : in.Remaining();
  const uint8_t* answers = data + (size - in.Remaining());
  fuzz::ByteReader answerReader(answers, take);
  const std::string templateText(reinterpret_cast<const char*>(answers + take), in.Remaining() - take);
  const std::string templatePath = fuzz::WriteScratchFile("mask.htm", templateText.data(), templateText.size());
  const std::string outputPath = fuzz::ScratchFolder() + "page.htm";

  if (mode & 1) {
    COrbitaneHtmlView view(SamplePage(), fuzz::ScratchFolder(), "page.htm");
    FUZZ_REQUIRE(view.Load(templatePath));
    FUZZ_REQUIRE(view.Generate());
    return 0;
  }

  RandomAnswers owner(answerReader);
  CHtmlMask mask(&owner);
  FUZZ_REQUIRE(mask.Load(templatePath));
  FUZZ_REQUIRE(mask.Generate(outputPath));
  // The file holds the text with every line feed written as CR LF.
  std::string expected;
  for (char c : mask.OutputText()) {
    if (c == '\n') expected += '\r';
    expected += c;
  }
  FUZZ_REQUIRE(fuzz::ReadWholeFile(outputPath) == expected);

  // The same text compiled from memory (the owner's answers are spent by now).
  CHtmlMask fromText(&owner);
  fromText.LoadText(templateText);
  fromText.GenerateText();
  return 0;
}
