// orbitane-cli phenomena, run as a program: its formats, its refusals and exit codes, and its
// Moon phases against PyEphem's (run as a separate Python program).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "tests/cli/run_program.h"

namespace orbitane {
namespace {

using testing::ProgramResult;
using testing::RunProgram;

std::string Cli() { return std::string(ORBITANE_BIN_DIR) + "orbitane-cli"; }

ProgramResult Phenomena(std::vector<std::string> args) {
  args.insert(args.begin(), "phenomena");
  return RunProgram(Cli(), args, ORBITANE_BIN_DIR);
}

TEST(PhenomenaCli, MoonPhasesOfAYearAgreeWithPyEphemWithin5s) {
  // Compared in TT: each program's own delta T stays out of it.
  const ProgramResult r =
      Phenomena({"--from", "2024/01/01", "--to", "2025-01-01T00:00:00", "--kinds", "phases", "--scale", "tt",
                 "--format", "json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  ASSERT_EQ(doc["scale"], "TT");
  testing::TempDir dir;
  const std::string script = dir.File("phases.py");
  {
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(
        "import sys, ephem\n"
        "fn = {'new_moon': ephem.next_new_moon, 'first_quarter': ephem.next_first_quarter_moon,\n"
        "      'full_moon': ephem.next_full_moon, 'last_quarter': ephem.next_last_quarter_moon}\n"
        "for line in sys.stdin:\n"
        "    kind, jd = line.split()\n"
        "    t = fn[kind](ephem.Date(float(jd) - 2415020.0 - 1.0))\n"
        "    print(repr(float(t) + ephem.delta_t(t) / 86400.0 + 2415020.0))\n",
        f);
    ASSERT_EQ(std::fclose(f), 0);
  }
  std::string input;
  for (const auto& e : doc["events"])
    input += e["kind"].get<std::string>() + " " + std::to_string(e["jd"].get<double>()) + "\n";
  const std::string inputPath = dir.File("in.txt");
  {
    FILE* f = std::fopen(inputPath.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(input.c_str(), f);
    ASSERT_EQ(std::fclose(f), 0);
  }
  const std::string command = "/usr/bin/python3 " + script + " < " + inputPath;
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::vector<double> theirs;
  char line[128];
  while (std::fgets(line, sizeof line, p)) theirs.push_back(std::strtod(line, nullptr));
  ASSERT_EQ(pclose(p), 0) << "PyEphem (python3-ephem) is needed";
  ASSERT_EQ(theirs.size(), doc["events"].size());
  ASSERT_GE(theirs.size(), 49u);  // 12 or 13 of each phase in a year
  double worst = 0;
  for (size_t i = 0; i < theirs.size(); ++i) {
    const double dt = std::fabs(doc["events"][i]["jd"].get<double>() - theirs[i]) * 86400;
    EXPECT_LT(dt, 5.0) << doc["events"][i]["date"];
    worst = std::max(worst, dt);
  }
  std::printf("Moon phases of 2024 against PyEphem: worst %.2f s\n", worst);
}

TEST(PhenomenaCli, TheFormatsHoldTheSameRows) {
  const std::vector<std::string> base = {"--from", "2024/03/01", "--to", "2024/04/01", "--kinds", "phases,seasons"};
  const auto with = [&](const char* format) {
    auto args = base;
    args.push_back("--format");
    args.push_back(format);
    return Phenomena(args);
  };
  const ProgramResult text = with("text"), csv = with("csv"), tsv = with("tsv"), json = with("json");
  for (const ProgramResult* r : {&text, &csv, &tsv, &json}) ASSERT_EQ(r->exitCode, 0) << r->err;
  EXPECT_NE(text.out.find("Équinoxe de mars"), std::string::npos);
  EXPECT_NE(text.out.find("Pleine Lune"), std::string::npos);
  EXPECT_EQ(csv.out.rfind("\xEF\xBB\xBF" "Date (UTC);Phénomène;Corps;Valeur\r\n", 0), 0u);
  EXPECT_EQ(tsv.out.rfind("Date (UTC)\tPhénomène\tCorps\tValeur\n", 0), 0u);
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  // One line per event after the header in each table format, the same dates.
  size_t rows = 0;
  for (size_t pos = tsv.out.find('\n'); pos != std::string::npos && pos + 1 < tsv.out.size();
       pos = tsv.out.find('\n', pos + 1)) {
    const std::string date = tsv.out.substr(pos + 1, tsv.out.find('\t', pos + 1) - pos - 1);
    ASSERT_LT(rows, doc["events"].size());
    EXPECT_EQ(date, doc["events"][rows]["date"]);
    EXPECT_NE(csv.out.find(date + ";"), std::string::npos);
    EXPECT_NE(text.out.find(date), std::string::npos);
    ++rows;
  }
  EXPECT_EQ(rows, doc["events"].size());
  EXPECT_EQ(rows, 5u);  // the equinox and four phases (full moon on the 25th, new moon on the 10th)

  // HTML: the results page, written where asked.
  testing::TempDir dir;
  auto args = base;
  args.insert(args.end(), {"--format", "html", "--output", dir.File("page.htm")});
  const ProgramResult html = Phenomena(args);
  ASSERT_EQ(html.exitCode, 0) << html.err;
  const std::string page = testing::ReadBytes(dir.File("page.htm"));
  EXPECT_NE(page.find("Équinoxe de mars"), std::string::npos);
  EXPECT_NE(page.find(doc["events"][0]["date"].get<std::string>()), std::string::npos);
}

TEST(PhenomenaCli, AZoneReadsAndWritesCivilTimeWithItsOffset) {
  // The March equinox of 2024 falls at 03:06:25 UTC: 04:06:25 in Paris (winter time), so a search
  // from 04:00 finds it in Paris' time and misses it in UTC.
  const std::vector<std::string> base = {"--from", "2024/03/20 04:00", "--to", "2024/12/31", "--kinds", "seasons",
                                         "--format", "json"};
  auto zoned = base;
  zoned.insert(zoned.end(), {"--tz", "Europe/Paris"});
  const ProgramResult paris = Phenomena(zoned), utc = Phenomena(base);
  ASSERT_EQ(paris.exitCode, 0) << paris.err;
  ASSERT_EQ(utc.exitCode, 0) << utc.err;
  const nlohmann::json p = nlohmann::json::parse(paris.out), u = nlohmann::json::parse(utc.out);
  EXPECT_EQ(p["scale"], "UTC");
  EXPECT_EQ(p["zone"], "Europe/Paris");
  EXPECT_FALSE(u.contains("zone"));
  EXPECT_NEAR(p["from"]["jd"].get<double>(), 2460389.625, 1e-9);  // 03:00 UTC
  EXPECT_EQ(p["from"]["date"], "2024/03/20 04:00:00 +01:00");
  ASSERT_EQ(p["events"].size(), 4u);
  ASSERT_EQ(u["events"].size(), 3u);
  EXPECT_EQ(p["events"][0]["kind"], "march_equinox");
  EXPECT_EQ(p["events"][0]["date"], "2024/03/20 04:06:25 +01:00");
  // The same instants as in UTC, written in the offset of each date (summer time from 31 March).
  const char* offsets[] = {"+02:00", "+02:00", "+01:00"};
  for (size_t i = 0; i < 3; ++i) {
    const nlohmann::json& mine = p["events"][i + 1];
    EXPECT_DOUBLE_EQ(mine["jd"].get<double>(), u["events"][i]["jd"].get<double>());
    const std::string date = mine["date"];
    EXPECT_EQ(date.substr(date.size() - 6), offsets[i]) << date;
  }
  EXPECT_EQ(p["events"][1]["date"], "2024/06/20 22:51:00 +02:00");
  EXPECT_EQ(u["events"][0]["date"], "2024/06/20 20:51:00");

  auto text = zoned;
  text[text.size() - 3] = "text";  // the value of --format
  const ProgramResult table = Phenomena(text);
  ASSERT_EQ(table.exitCode, 0) << table.err;
  EXPECT_EQ(table.out.rfind("Date (Europe/Paris)", 0), 0u) << table.out;
}

TEST(PhenomenaCli, DirectSearchFindsTheSameEvents) {
  // A year of phases and seasons, on the interpolated theories and on the complete series:
  // the same events in the same order, their instants within 0.01 s.
  const std::vector<std::string> base = {"--from", "2026/01/01", "--to", "2027/01/01", "--kinds", "phases,seasons",
                                         "--format", "json"};
  auto direct = base;
  direct.push_back("--direct");
  const ProgramResult fitted = Phenomena(base), complete = Phenomena(direct);
  ASSERT_EQ(fitted.exitCode, 0) << fitted.err;
  ASSERT_EQ(complete.exitCode, 0) << complete.err;
  const nlohmann::json a = nlohmann::json::parse(fitted.out), b = nlohmann::json::parse(complete.out);
  ASSERT_EQ(a["events"].size(), b["events"].size());
  ASSERT_GE(a["events"].size(), 53u);
  for (size_t i = 0; i < a["events"].size(); ++i) {
    EXPECT_EQ(a["events"][i]["kind"], b["events"][i]["kind"]) << i;
    EXPECT_NEAR(a["events"][i]["jd"].get<double>(), b["events"][i]["jd"].get<double>(), 0.01 / 86400) << i;
  }
}

TEST(PhenomenaCli, RefusalsAndExitCodes) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  } cases[] = {
      // Usage errors exit with 2, a calculation that fails with 1, as the positions do.
      {{"--from", "2024/01/01", "--to", "2024/01/01"}, 2, "La date de fin doit être postérieure à la date de début."},
      {{"--from", "2024/02/01", "--to", "2024/01/01"}, 2, "La date de fin doit être postérieure à la date de début."},
      {{"--from", "2024/13/01", "--to", "2025/01/01"}, 2, "illisible"},
      {{"--from", "2024/01/01", "--to", "2025/01/01", "--kinds", "eclipses"}, 2, "eclipses"},
      {{"--from", "2024/01/01", "--to", "2025/01/01", "--bodies", "lune,ceres"}, 2, "ceres"},
      {{"--from", "2024/01/01", "--to", "2025/01/01", "--kinds", "conjunctions", "--bodies", "lune"}, 2,
       "Choisissez au moins deux corps"},
      {{"--from", "2024/01/01", "--to", "2025/01/01", "--scale", "ut1"}, 2, "--scale"},
      {{"--to", "2025/01/01"}, 2, "--from"},
      {{"--from", "2024/01/01", "--to", "2025/01/01", "--tz", "Europe/Pari"}, 2, "Europe/Paris"},
      {{"--from", "2024/01/01", "--to", "2025/01/01", "--tz", "Europe/Paris", "--scale", "tt"}, 2, "--scale utc"},
      // Clocks went from 02:00 to 03:00 that night.
      {{"--from", "2024/03/31 02:30", "--to", "2025/01/01", "--tz", "Europe/Paris"}, 2, "n'existe pas"},
      // Pluto's theory ends in 2100: the engine's status, the events before it printed.
      {{"--from", "2099/01/01", "--to", "2101/01/01", "--kinds", "planets"}, 1, "Date incompatible"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Phenomena(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.message << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (c.exitCode == 1) {
      EXPECT_NE(r.out.find("Opposition"), std::string::npos) << r.out;
    }
  }
  const ProgramResult help = Phenomena({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--kinds"), std::string::npos);
}

}  // namespace
}  // namespace orbitane
