// The CSV export: the writer's rules, then the file orbitane-cli writes read back by a real
// spreadsheet (headless LibreOffice converting it to tab-separated text).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calculation/results_csv.h"
#include "tests/cli/cli_fixture.h"

namespace orbitane {
namespace {

using testing::ReadBytes;
using testing::RunCli;
using testing::RunProgram;
using testing::TempDir;
using testing::WriteBytes;

// The cli's tab-separated text: cells as they are, no quoting.
ResultsTable SplitTsv(const std::string& text) {
  ResultsTable table;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ResultsRow row;
    const std::string line = text.substr(start, end - start);
    for (size_t from = 0;;) {
      const size_t tab = line.find('\t', from);
      row.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    table.push_back(row);
    start = end + 1;
  }
  return table;
}

// Reads delimited text with double-quoted cells (quotes doubled inside); CRLF or LF rows.
ResultsTable ParseDelimited(std::string text, char separator) {
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  ResultsTable table;
  ResultsRow row;
  std::string cell;
  bool quoted = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"') {
      quoted = any = true;
    } else if (c == separator) {
      row.push_back(cell);
      cell.clear();
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(cell);
      table.push_back(row);
      row.clear();
      cell.clear();
    } else {
      cell += c;
    }
  }
  if (!cell.empty() || !row.empty()) {
    row.push_back(cell);
    table.push_back(row);
  }
  (void)any;
  return table;
}

// Cells that need quoting, accents, decimal commas and signs, as the table can hold them.
const ResultsTable kAwkward = {
    {"Date", "X (UA)", "Élongation (°)", "Note"},
    {"2008/10/20 23:03:12,000", "-0,123456789", "12°34'56,78\"", "a;b"},
    {"2008/10/21 23:03:12,000", "0,000000000", "\"entre\"", "ligne 1\nligne 2"},
    {"N.A.", "1,5", "", "fin\r\n"},
};

TEST(ResultsCsv, CellsQuotedOnlyWhenTheyNeedIt) {
  struct Case {
    std::string in, out;
  } cases[] = {{"12,5", "12,5"},          {"", ""},
               {"a;b", "\"a;b\""},        {"dit \"oui\"", "\"dit \"\"oui\"\"\""},
               {"a\nb", "\"a\nb\""},      {"a\rb", "\"a\rb\""},
               {"Élongation (°)", "Élongation (°)"}};
  for (const Case& c : cases) EXPECT_EQ(CsvCell(c.in), c.out) << c.in;
}

TEST(ResultsCsv, ByteOrderMarkHeaderFirstAndRoundTrip) {
  const std::string csv = ResultsAsCsv({{"Date", "X"}, {"2008/10/20", "1,5"}});
  EXPECT_EQ(csv, "\xEF\xBB\xBF" "Date;X\r\n2008/10/20;1,5\r\n");
  EXPECT_EQ(ResultsAsCsv({}), "\xEF\xBB\xBF");
  EXPECT_EQ(ParseDelimited(ResultsAsCsv(kAwkward), ';'), kAwkward);
}

// Every target of an export either takes the table or reports the failure: a full device,
// a folder and a read-only file fail (the file keeps its contents); a device or a pipe is
// written as it is; a file is replaced.
TEST(ResultsCsv, ExportTargetsAndWriteErrors) {
  TempDir dir;
  const ResultsTable table{{"Date", "X"}, {"2008/10/20", "1,5"}};
  const std::string readOnly = dir.File("ro.csv");
  WriteBytes(readOnly, "kept");
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  const std::string existing = dir.File("old.csv");
  WriteBytes(existing, std::string(1000, 'x'));
  const struct {
    std::string path;
    bool written;
  } cases[] = {{"/dev/full", false}, {dir.File(""), false}, {readOnly, false},
               {"/dev/null", true}, {existing, true}, {dir.File("new.csv"), true}};
  for (const auto& c : cases) EXPECT_EQ(SaveResultsCsv(table, c.path), c.written) << c.path;
  EXPECT_EQ(ReadBytes(readOnly), "kept");
  EXPECT_EQ(ReadBytes(existing), ResultsAsCsv(table));
  EXPECT_EQ(ReadBytes(dir.File("new.csv")), ResultsAsCsv(table));
}

TEST(ResultsCsv, CliWritesTheTableOfTheRun) {
  TempDir dir;
  const std::string file = dir.File("r.csv");
  const std::vector<std::string> run = {"--set", "epoch=2008/10/20 23:03:12", "--set",
                                       "iteration.count=3", "--set", "coordinateType=Sphérique"};
  std::vector<std::string> csvArgs = run, tsvArgs = run;
  csvArgs.insert(csvArgs.end(), {"--format", "csv", "--output", file});
  tsvArgs.insert(tsvArgs.end(), {"--format", "tsv"});
  const auto result = RunCli(csvArgs);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const ResultsTable expected = SplitTsv(RunCli(tsvArgs).out);
  ASSERT_EQ(expected.size(), 4u);
  EXPECT_EQ(ParseDelimited(ReadBytes(file), ';'), expected);
  EXPECT_EQ(ReadBytes(file).rfind("\xEF\xBB\xBF" "Date;", 0), 0u);
}

std::string FindSoffice() {
  for (const char* path : {"/usr/bin/soffice", "/usr/bin/libreoffice", "/usr/lib/libreoffice/program/soffice"})
    if (std::filesystem::exists(path)) return path;
  return {};
}

// Converts CSV files with LibreOffice (";" separated, UTF-8, every column read as text so
// the cells are not reinterpreted) into tab-separated UTF-8 and reads them back. One
// conversion for all the files: starting the office suite is the slow part.
std::vector<ResultsTable> ThroughLibreOffice(const std::string& soffice, const TempDir& dir,
                                             const std::vector<std::string>& csvPaths) {
  std::string formats;
  for (int c = 1; c <= 24; ++c) formats += (c > 1 ? "/" : "") + std::to_string(c) + "/2";
  std::vector<std::string> args = {"-env:UserInstallation=file://" + dir.File("lo-profile"),
                                   "--headless", "--norestore",
                                   "--infilter=CSV:59,34,76,1," + formats, "--convert-to",
                                   "txt:Text - txt - csv (StarCalc):9,34,76,1", "--outdir",
                                   dir.File("out")};
  args.insert(args.end(), csvPaths.begin(), csvPaths.end());
  const auto run = RunProgram(soffice, args);
  std::vector<ResultsTable> tables;
  for (const std::string& path : csvPaths) {
    const std::string stem = std::filesystem::path(path).stem().string();
    const std::string converted = ReadBytes(dir.File("out/" + stem + ".txt"));
    EXPECT_FALSE(converted.empty()) << path << "\n" << run.out << run.err;
    tables.push_back(ParseDelimited(converted, '\t'));
  }
  return tables;
}

TEST(ResultsCsv, ReadBackByLibreOfficeWithTheSameCells) {
  const std::string soffice = FindSoffice();
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  TempDir dir;
  // The run's own table: Sun, horizontal coordinates, every computed value.
  const std::string file = dir.File("run.csv");
  const auto result = RunCli({"--set", "bodyId=Soleil", "--set", "centre=Topocentrique",
                              "--set", "coordinateSystem=6", "--set", "coordinateType=5",
                              "--set", "iteration.count=4", "--set",
                              "computedValues.riseTransitSet=1", "--set",
                              "computedValues.diameterMagnitude=1", "--set",
                              "computedValues.elongationPhaseFraction=1", "--set",
                              "computedValues.twilights=1",
                              "--format", "csv", "--output", file});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const ResultsTable written = ParseDelimited(ReadBytes(file), ';');
  ASSERT_EQ(written.size(), 5u);
  ASSERT_EQ(written[0].size(), 18u);
  // Cells that need quoting must survive the spreadsheet too.
  const std::string awkward = dir.File("awkward.csv");
  WriteBytes(awkward, ResultsAsCsv(kAwkward));

  const std::vector<ResultsTable> back = ThroughLibreOffice(soffice, dir, {file, awkward});
  EXPECT_EQ(back[0], written);
  ResultsTable expected = kAwkward;
  expected[3][3] = "fin\n";  // a spreadsheet cell keeps one kind of line end
  EXPECT_EQ(back[1], expected);
}

}  // namespace
}  // namespace orbitane
