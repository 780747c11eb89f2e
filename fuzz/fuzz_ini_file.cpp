// INI files (settings file, setup script): any bytes load; lookups, changes and saving
// work on whatever was read, and what is saved reads back line for line.
//
// Input: the file itself. The changes are drawn from the end of the input (the last bytes
// name a key, a value and a section), so a seed INI file works as it is.
#include <cstdint>
#include <string>
#include <vector>

#include "common/ini_file.h"
#include "fuzz/fuzz_support.h"

using orbitane::CxtIniFile;
using orbitane::fuzz::ByteReader;

namespace {

// A name SetValue and GetValue agree on: letters, digits, blank, '_', '.', not empty.
std::string PlainName(ByteReader& in) {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _.";
  std::string name;
  const size_t length = 1 + in.Byte() % 12;
  for (size_t i = 0; i < length; ++i) name += kAlphabet[in.Byte() % (sizeof kAlphabet - 1)];
  return name;
}

std::string ValueOf(ByteReader& in) {
  std::string value = in.String(40);
  for (char& c : value)
    if (c == '\n') c = ' ';
  return value;
}

std::string WithoutLeadingBlanks(const std::string& s) {
  const size_t start = s.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : s.substr(start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = orbitane::fuzz::WriteScratchFile("file.ini", data, size);
  CxtIniFile ini;
  FUZZ_REQUIRE(ini.Load(path));
  FUZZ_REQUIRE(ini.LastError() == CxtIniFile::kOk);

  // Every section and key the file names can be looked up.
  std::string section;
  std::string value;
  size_t lookups = 0;
  for (const auto& line : ini.Lines()) {
    if (line.kind == CxtIniFile::kSection) section = line.name;
    if (line.kind != CxtIniFile::kKey || ++lookups > 200) continue;
    if (ini.GetValue(line.name, section, &value)) {
      FUZZ_REQUIRE(ini.LastError() == CxtIniFile::kOk);
    } else {
      FUZZ_REQUIRE(value.empty());
      FUZZ_REQUIRE(ini.LastError() == CxtIniFile::kEndReached || ini.LastError() == CxtIniFile::kNotInSection);
    }
  }
  FUZZ_REQUIRE(!ini.GetValue("x", "y", nullptr) && ini.LastError() == CxtIniFile::kNoOutput);

  // Changes drawn from the last bytes of the input: what is set is what is read.
  const size_t tail = size < 64 ? size : 64;
  ByteReader in(data + size - tail, tail);
  for (int i = 0; i < 3 && !in.Exhausted(); ++i) {
    const std::string key = PlainName(in);
    const std::string sect = PlainName(in);
    const std::string newValue = ValueOf(in);
    FUZZ_REQUIRE(ini.SetValue(key, newValue, sect));
    FUZZ_REQUIRE(ini.GetValue(key, sect, &value));
    FUZZ_REQUIRE(value == WithoutLeadingBlanks(newValue));
  }

  // Saved and read back: the same lines.
  const std::string copy = orbitane::fuzz::ScratchFolder() + "copy.ini";
  FUZZ_REQUIRE(ini.Save(copy));
  CxtIniFile again;
  FUZZ_REQUIRE(again.Load(copy));
  std::vector<std::string> before, after;
  for (const auto& line : ini.Lines()) before.push_back(line.text);
  for (const auto& line : again.Lines()) after.push_back(line.text);
  FUZZ_REQUIRE(before == after);
  return 0;
}
