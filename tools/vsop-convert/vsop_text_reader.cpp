/*
 * Parses one planet's published series file line by line, telling header records (starting "
 * VSOP87") from term records, and checks each against kVsopSeriesTerms before keeping it. A header
 * opens a series whose index is (coordinate - 1) * kVsopPowers + power. The term records after it
 * must belong to that series and count remaining down, and the next header or the end of file
 * requires it to be zero. The call succeeds only when every expected series appeared and the total
 * matches VsopTermCount; on any failure it returns at once, leaving terms partly filled.
 */
#include "tools/vsop-convert/vsop_text_reader.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "engine/vsop_layout.h"

namespace orbitane {
namespace {

// Compared with columns 23-29 of each header and indexed by the planet number passed to
// ReadVsopText.
constexpr std::array<const char*, kVsopPlanetCount> kBodyNames = {
    "MERCURY", "VENUS", "EARTH", "MARS", "JUPITER", "SATURN", "URANUS", "NEPTUNE"};
// Kept as a character because it is compared with column 18 of the header; term records hold it as
// a number, hence kVersionB - '0', which is 2, below.
constexpr char kVersionB = '2';

// Text of 1-based columns first..last, without surrounding blanks.
std::string Field(const std::string& line, size_t first, size_t last) {
  // Callers check the line length first, so first - 1 lies within the line. Only spaces are
  // trimmed: "  12 " gives "12", and an all-blank field gives the empty string.
  std::string text = line.substr(first - 1, last - first + 1);
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

bool ParseInteger(const std::string& text, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  // The whole field must be consumed: "12" succeeds, "12x" fails at the end-pointer check, and an
  // out-of-range value fails through errno.
  value = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

bool ParseReal(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && *end == '\0';
}

}  // namespace

bool ReadVsopText(const std::string& path, int planet, std::vector<double>& terms,
                  std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + " : fichier illisible";
    return false;
  }
  // Expected term count of each series of this planet; a zero count marks a series the file may
  // leave out (see the check after the loop).
  const auto& expected = kVsopSeriesTerms[planet];
  // Guards against a series appearing twice, and is then used to find expected series that never
  // appeared.
  std::array<bool, kVsopSeriesPerPlanet> seen{};
  int series = -1;      // series being read
  long remaining = 0;   // terms still expected in it
  long rank = 0;        // rank of the last term read
  long lineNumber = 0;
  terms.clear();
  auto fail = [&](const std::string& why) {
    error = path + ", ligne " + std::to_string(lineNumber) + " : " + why;
    return false;
  };

  std::string line;
  while (std::getline(in, line)) {
    ++lineNumber;
    // Drops the carriage return of CR LF line ends, which would otherwise stay in the last field
    // and make it unreadable.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    if (line.compare(0, 7, " VSOP87") == 0) {
      // Header record: 17x,i1,4x,a7,12x,i1,17x,i1,i7
      if (remaining != 0) return fail("la série précédente a moins de termes qu'annoncé");
      long coordinate, power, count;
      // line[17] is column 18, the i1 after 17x; 67 is the last column of the i7 count.
      if (line.size() < 67 || line[17] != kVersionB)
        return fail("en-tête illisible ou d'une autre version que VSOP87B");
      if (Field(line, 23, 29) != kBodyNames[planet])
        return fail("en-tête d'un autre corps que " + std::string(kBodyNames[planet]));
      if (!ParseInteger(Field(line, 42, 42), coordinate) ||
          !ParseInteger(Field(line, 60, 60), power) ||
          !ParseInteger(Field(line, 61, 67), count) || coordinate < 1 || coordinate > 3 ||
          power < 0 || power >= kVsopPowers)
        return fail("en-tête illisible");
      // Coordinate 1, power 0 gives series 0; coordinate 2, power 0 gives series kVsopPowers.
      const int index = static_cast<int>((coordinate - 1) * kVsopPowers + power);
      // Indexes must strictly increase from the initial -1, so a repeated or earlier series is
      // refused.
      if (index <= series || seen[index])
        return fail("série hors de l'ordre publié");
      if (count != expected[index])
        return fail("série de " + std::to_string(count) + " termes, " +
                    std::to_string(expected[index]) + " attendus");
      series = index;
      seen[index] = true;
      remaining = count;
      rank = 0;
      continue;
    }
    // Term record: 1x,4i1,i5,12i3,f15.11,2f18.11,f14.11,f20.11
    if (series < 0 || remaining == 0) return fail("terme hors série ou en surnombre");
    long version = 0, body = 0, coordinate = 0, power = 0, n = 0;
    double a = 0, b = 0, c = 0;
    // Columns 2-5 are the four i1 fields and 6-10 are the rank. A, B and C are the last three
    // reals (columns 80-97, 98-111, 112-131), so the 12i3 and the first two reals are not read.
    if (line.size() < 131 || !ParseInteger(Field(line, 2, 2), version) ||
        !ParseInteger(Field(line, 3, 3), body) || !ParseInteger(Field(line, 4, 4), coordinate) ||
        !ParseInteger(Field(line, 5, 5), power) || !ParseInteger(Field(line, 6, 10), n) ||
        !ParseReal(Field(line, 80, 97), a) || !ParseReal(Field(line, 98, 111), b) ||
        !ParseReal(Field(line, 112, 131), c))
      return fail("terme illisible");
    // Each term must repeat the version digit, the 1-based body number, and its header's
    // coordinate and power, with ranks running 1, 2, 3 and so on within a series.
    if (version != kVersionB - '0' || body != planet + 1 ||
        (coordinate - 1) * kVsopPowers + power != series || n != rank + 1)
      return fail("terme qui ne suit pas sa série");
    terms.insert(terms.end(), {a, b, c});
    rank = n;
    --remaining;
  }
  // bad() separates a read error from the normal end of file, which also ends the loop.
  if (in.bad()) return fail("erreur de lecture");
  if (remaining != 0) return fail("fin de fichier avant le dernier terme annoncé");
  for (int index = 0; index < kVsopSeriesPerPlanet; ++index)
    if (expected[index] != 0 && !seen[index])
      return fail("série " + std::to_string(index) + " absente");
  // Final guard tying the file to VsopTermCount, with three doubles per term.
  if (terms.size() != VsopTermCount(planet) * kVsopTermDoubles)
    return fail("nombre total de termes inattendu");
  return true;
}

}  // namespace orbitane
