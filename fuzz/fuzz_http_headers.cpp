// Header blocks of HTTP answers: any bytes parse; lookups and numbers never fail badly;
// a parsed list written back and parsed again gives the same list.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "update/http_headers.h"

using orbitane::CxHttpHeaders;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  CxHttpHeaders headers;
  headers.Parse(raw);
  if (raw.empty()) FUZZ_REQUIRE(headers.Headers().empty() && headers.FirstLine().empty());

  std::string value;
  uint64_t number = 0;
  for (const auto& h : headers.Headers()) {
    FUZZ_REQUIRE(!h.name.empty());
    FUZZ_REQUIRE(h.name.find(':') == std::string::npos);
    FUZZ_REQUIRE(headers.GetValue(h.name, value));
    for (int base : {0, 8, 10, 16}) headers.GetNumber(h.name, number, base);
  }
  headers.GetNumber("Content-Length", number, 10);
  headers.GetNumber("X-Crc", number, 16);
  FUZZ_REQUIRE(!headers.GetValue(std::string(300, 'q'), value) && value.empty());

  // Without a first line the first header would become one: the round trip holds when
  // there is a first line.
  const std::string text = headers.ToString();
  if (!headers.FirstLine().empty()) {
    CxHttpHeaders again;
    again.Parse(text);
    FUZZ_REQUIRE(again.FirstLine() == headers.FirstLine());
    FUZZ_REQUIRE(again.Headers().size() == headers.Headers().size());
    for (size_t i = 0; i < headers.Headers().size(); ++i) {
      FUZZ_REQUIRE(again.Headers()[i].name == headers.Headers()[i].name);
      FUZZ_REQUIRE(again.Headers()[i].value == headers.Headers()[i].value);
    }
  }
  return 0;
}
