// Rows handed out as they are computed: the streamed run equals the table of the desktop's
// run, the program writes while it computes, Ctrl-C leaves well-formed output and exit
// 130, and every kind of output (a file replaced whole, /dev/null, a pipe, a full device)
// is written or refused as it should.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "calculation/formatters.h"
#include "calculation/result_columns.h"
#include "engine/rise_set.h"
#include "cli_fixture.h"

extern char** environ;

namespace orbitane {
namespace {

using testing::ReadBytes;
using testing::RunCli;
using testing::TempDir;

class CollectingSink : public EpochRowSink {
 public:
  void Begin() override { ++begins; }
  bool Header(const ResultsRow& header) override {
    table.push_back(header);
    return true;
  }
  bool Row(uint32_t, uint32_t, ResultsRow&& row, const EpochValues& v) override {
    table.push_back(std::move(row));
    values.push_back(v);
    return table.size() <= stopAfter;
  }
  int begins = 0;
  size_t stopAfter = SIZE_MAX;
  ResultsTable table;
  std::vector<EpochValues> values;
};

TEST(CliStream, StreamedRowsAreTheRowsOfTheTableRun) {
  COrbitaneDocParam p;
  p.epoch = EpochRecord{2027, 1, 10, 6, 0, 0, 0, 1};
  p.bodyId = kBodySun;
  p.centre = kCentreTopocentric;
  p.coordinateType = kCoordHorizontal;
  p.coordinateSystem = 6;
  p.computedValues = ComputedValues{1, 1, 1, 1, 1};
  p.iteration = IterationRecord{5, 7, kIterationHour, 1};
  ResultsTable table;
  ASSERT_EQ(testing::RunInProcess(p, table), EngineStatus::Ok);
  CollectingSink sink;
  ASSERT_EQ(StreamEpochSeries(p, sink, testing::SharedEngine(), std::string(ORBITANE_BIN_DIR) + "data/"),
            EngineStatus::Ok);
  EXPECT_EQ(sink.table, table);
  ASSERT_EQ(sink.values.size(), 5u);
  // The numbers behind the cells: the nine events of the Sun, in the order of the columns.
  const EpochValues& v = sink.values[0];
  EXPECT_EQ(v.eventCount, 9u);
  EXPECT_EQ(v.events[0].kind, kEventRise);
  EXPECT_EQ(v.events[3].kind, kEventAstronomicalDawn);
  EXPECT_TRUE(v.physicalComputed);
  EXPECT_EQ(FormatTableDate(p, (v.events[0].julianDay - 2451545.0) / 36525.0), table[1][9]);
  EXPECT_EQ(FormatFixed(2, v.magnitude), table[1][8]);
  const std::vector<ResultColumn> columns = ResultColumns(p);
  std::vector<ColumnValue> values;
  RowColumnValues(p, v, values);
  ASSERT_EQ(columns.size(), values.size());
  EXPECT_EQ(columns.size(), table[0].size() + 1);  // the Julian day besides the date

  // Stopped by the sink after two rows: the run ends there with Ok.
  CollectingSink stopped;
  stopped.stopAfter = 2;
  EXPECT_EQ(StreamEpochSeries(p, stopped, testing::SharedEngine(), std::string(ORBITANE_BIN_DIR) + "data/"),
            EngineStatus::Ok);
  EXPECT_EQ(stopped.values.size(), 2u);
}

// The program started with its standard output into a file, not waited for.
pid_t Start(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv{const_cast<char*>(testing::kCli.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, testing::kCli.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

off_t SizeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

// Waits (up to a minute) for the run to have written more than `bytes`.
bool WaitForOutput(const std::string& path, off_t bytes) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (SizeOf(path) > bytes) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(CliStream, RowsAreWrittenWhileTheRunGoesOnAndCtrlCLeavesThemWellFormed) {
  for (const char* format : {"jsonl", "json", "csv"}) {
    SCOPED_TRACE(format);
    TempDir dir;
    const std::string out = dir.File("out"), err = dir.File("err");
    // Far more epochs than can be computed in the time the test takes.
    const pid_t pid = Start({"--from", "2000-01-01T00:00Z", "--count", "100000000", "--step", "1s",
                             "--format", format, "--plain"},
                            out, err);
    ASSERT_GT(pid, 0);
    // Rows reach the output long before the run ends: written as they are computed.
    ASSERT_TRUE(WaitForOutput(out, 100 * 1024)) << "no rows written while the run goes on";
    kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    const std::string text = ReadBytes(out);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(ReadBytes(err).find("calcul interrompu (Ctrl-C)"), std::string::npos);
    std::istringstream lines(text);
    size_t count = 0;
    if (std::string(format) == "json") {
      const nlohmann::json doc = nlohmann::json::parse(text);  // throws if not well formed
      EXPECT_EQ(doc["status"]["complete"], false);
      count = doc["rows"].size();
    } else if (std::string(format) == "jsonl") {
      for (std::string line; std::getline(lines, line); ++count)
        EXPECT_TRUE(nlohmann::json::parse(line).contains("x"));
    } else {
      std::string line;
      std::getline(lines, line);
      EXPECT_EQ(line, "date,jd,x_km,y_km,z_km,distance_km");
      for (; std::getline(lines, line); ++count)
        ASSERT_EQ(std::count(line.begin(), line.end(), ','), 5) << line;
    }
    EXPECT_GT(count, 100u);
  }
}

TEST(CliStream, OutputsOfEveryKind) {
  TempDir dir;
  const std::vector<std::string> run = {"--count", "3", "--format", "csv", "--quiet"};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = run;
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCli(args);
  };
  // A device that discards, and the standard output named as a file.
  const auto null = with({"--output", "/dev/null"});
  EXPECT_EQ(null.exitCode, 0) << null.err;
  EXPECT_EQ(null.out, "");
  const auto stdoutFile = with({"--output", "/dev/stdout"});
  EXPECT_EQ(stdoutFile.exitCode, 0) << stdoutFile.err;
  EXPECT_EQ(testing::Lines(stdoutFile.out), 4u);

  // A full device: exit 1 and a French message, nothing said to be done.
  const auto full = with({"--output", "/dev/full"});
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_NE(full.err.find("impossible d'écrire « /dev/full » : le disque est plein."), std::string::npos)
      << full.err;

  // A pipe named by a path: written in place.
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string piped;
  std::thread reader([&] { piped = ReadBytes(fifo); });
  const auto toFifo = with({"--output", fifo});
  reader.join();
  EXPECT_EQ(toFifo.exitCode, 0) << toFifo.err;
  EXPECT_EQ(testing::Lines(piped), 4u);

  // A regular file is replaced whole, its mode kept; a file that cannot be written is
  // refused before anything is computed.
  const std::string file = dir.File("table.csv");
  testing::WriteBytes(file, std::string(100000, 'o'));
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  const auto replaced = with({"--output", file});
  EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
  EXPECT_EQ(testing::Lines(ReadBytes(file)), 4u);
  EXPECT_EQ(ReadBytes(file).find('o'), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  const auto folder = with({"--output", dir.File("")});
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_NE(folder.err.find("c'est un dossier"), std::string::npos) << folder.err;
  const auto missing = RunCli({"--count", "3", "--output", dir.File("no/such/file.csv")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err.find("Temps d'opération"), std::string::npos);  // nothing computed
  // No temporary file is left behind.
  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.File(""))) entries += e.path().filename() != "pipe";
  EXPECT_EQ(entries, 1u);
}

TEST(CliStream, PlainCsvAndTsvForScripts) {
  const auto csv = RunCli({"--body", "mars", "--coords", "spherical", "--at", "2027-01-01T00:00Z",
                           "--format", "csv", "--plain", "--quiet"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  std::istringstream lines(csv.out);
  std::string header, row;
  std::getline(lines, header);
  std::getline(lines, row);
  EXPECT_EQ(header, "date,jd,rightAscension_h,declination_deg,distance_km");
  EXPECT_EQ(row.rfind("2027-01-01T00:00:00.000Z,2461406.5,", 0), 0u) << row;
  EXPECT_EQ(row.find('"'), std::string::npos);
  // The page's cells read back from the full-precision numbers.
  const auto page = RunCli({"--body", "mars", "--coords", "spherical", "--at", "2027-01-01T00:00Z",
                            "--format", "tsv", "--quiet"});
  const std::vector<std::string> cells = [&] {
    std::vector<std::string> c;
    std::istringstream p(page.out.substr(page.out.find('\n') + 1));
    for (std::string cell; std::getline(p, cell, '\t');) c.push_back(cell);
    return c;
  }();
  std::vector<double> numbers;
  std::istringstream r(row.substr(row.find(',') + 1));
  for (std::string cell; std::getline(r, cell, ',');) numbers.push_back(std::stod(cell));
  ASSERT_EQ(numbers.size(), 4u);
  ASSERT_GE(cells.size(), 4u);
  EXPECT_EQ(FormatAngle(kAngleSexagesimalHours, numbers[1] * M_PI / 12), cells[1]);
  EXPECT_EQ(FormatAngle(kAngleSexagesimalDegrees, numbers[2] * M_PI / 180), cells[2]);
  EXPECT_EQ(FormatFixed(4, numbers[3]), cells[3].substr(0, cells[3].find('\n')));

  const auto tsv = RunCli({"--at", "2027-01-01T00:00Z", "--format", "tsv", "--plain", "--quiet"});
  EXPECT_EQ(tsv.out.rfind("date\tjd\tx_km\ty_km\tz_km\tdistance_km\n2027-01-01T00:00:00.000Z\t2461406.5\t", 0), 0u)
      << tsv.out;
}

}  // namespace
}  // namespace orbitane
