/*
 * Runs the command-line program as a separate process through RunCli and checks its exit code,
 * standard output and standard error. Most tests build a document or a list of --set assignments,
 * run the program, then compare its output with what RunInProcess computes, or with exact French
 * messages. The exit code is 0 on success, 1 when the engine or a file fails, and 2 for usage
 * errors. The line "Temps d'opération" on stderr shows that a calculation ran. Files are written
 * to a TempDir so each test's files stay apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/doc_file.h"
#include "calculation/results_output.h"
#include "cli_fixture.h"

namespace orbitane {
namespace {

using testing::Lines;
using testing::ReadBytes;
using testing::RunCli;
using testing::RunInProcess;
using testing::TempDir;
using testing::WriteBytes;

// Builds 4 coordinate types × 3 centres × 6 systems = 72 documents and saves each one. The program
// must print the same TSV table that the in-process run gives for the same record, even when the
// engine fails; in that case it must exit with 1 and name the engine's message.
TEST(Cli, DocumentsOfEveryKindGiveTheTableOfTheRun) {
  TempDir dir;
  const std::string path = dir.File("doc.orbx");
  // The inner loop has six steps, so index % 6 always equals system - 1. Each coordinate system is
  // therefore always paired with the same body.
  const int32_t bodies[] = {kBodySun, kBodyMoon, kBodyMars, kBodyEarth, kBodySaturn, kBodyVenus};
  int index = 0;
  for (int32_t type = 2; type <= 5; ++type) {
    for (int32_t centre = 1; centre <= 3; ++centre) {
      for (int32_t system = 1; system <= 6; ++system, ++index) {
        COrbitaneDocParam p;
        p.epoch = EpochRecord{1987, 4, 10, 19, 21, 0, 0, 1};
        p.bodyId = bodies[index % 6];
        p.coordinateType = type;
        p.centre = centre;
        p.coordinateSystem = system;
        // Because 2 and 3 divide 6, referencePlane and timeScale also follow the system. Seven
        // does not divide 6, so the distance unit shifts from one block of six to the next: block
        // 0 starts at unit 1, block 1 at unit 7.
        p.referencePlane = 1 + index % 2;
        p.timeScale = 1 + index % 3;
        p.units.distance = 1 + index % 7;
        p.iteration = IterationRecord{2, 6, kIterationHour, 1};
        // Sets ComputedValues explicitly on index 0, 5, 10 and so on. Documents that keep the
        // default record are mixed with documents that set it.
        if (index % 5 == 0) p.computedValues = ComputedValues{1, 0, 1, 1, 0};
        ASSERT_EQ(SaveDocumentFile(path, p), DocFileStatus::Ok);

        ResultsTable table;
        // The expected table and status come from the same record computed in this process. The
        // status decides which exit code and stderr message the program must produce.
        const EngineStatus status = RunInProcess(p, table);
        const auto result = RunCli({path, "--format", "tsv"});
        // Set after the run so that any failed expectation below names the combination that
        // produced it.
        SCOPED_TRACE("type " + std::to_string(type) + " centre " + std::to_string(centre) +
                     " system " + std::to_string(system));
        EXPECT_EQ(result.out, ResultsAsTsv(table));
        EXPECT_EQ(result.exitCode, status == EngineStatus::Ok ? 0 : 1);
        if (status != EngineStatus::Ok) {
          EXPECT_NE(result.err.find(EngineStatusMessage(status)), std::string::npos);
        }
        // The timing line is checked on every run, so it must appear whether the engine succeeded
        // or not.
        EXPECT_NE(result.err.find("Temps d'opération : "), std::string::npos);
      }
    }
  }
}

// Covers both spellings, "--set name=value" and "--set=name=value", plus French value labels, a
// comma before the milliseconds and a site in degrees, minutes and seconds. The same run both
// saves the document and prints the table.
TEST(Cli, SetAndSaveThenOpenTheSavedDocument) {
  TempDir dir;
  const std::string saved = dir.File("saved.orbx");
  const auto result = RunCli({"--set", "bodyId=Mars", "--set=centre=Héliocentrique",
                              "--set", "epoch=2008/10/20 23:03:12,500", "--set",
                              "site=5°00'00\" O 45°00'00\" S 12", "--save", saved, "--format",
                              "tsv"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Lines(result.out), 2u);  // the calculation still runs and prints

  COrbitaneDocParam loaded;
  ASSERT_EQ(LoadDocumentFile(saved, loaded), DocFileStatus::Ok);
  EXPECT_EQ(loaded.bodyId, kBodyMars);
  EXPECT_EQ(loaded.centre, kCentreHeliocentric);
  // The ",500" after the seconds is stored as 500 in the millisecond field.
  EXPECT_EQ(loaded.epoch, (EpochRecord{2008, 10, 20, 23, 3, 12, 500, 1}));
  // The south latitude appears as -1 in the sixth field. The same record layout is checked field
  // by field in the ParamFields tests.
  EXPECT_EQ(loaded.site, (SiteRecord{1, 5, 0, 0, 0, -1, 45, 0, 0, 0, 12, 1}));

  // The saved document reopened by the program gives the same table.
  const auto again = RunCli({saved, "--format", "tsv"});
  // Identical output from the reopened file shows that the saved record matches the one built from
  // the --set options.
  EXPECT_EQ(again.out, result.out);
}

// Without --format the table is printed as text, with an underlined header. --summary adds lines
// in front of it.
TEST(Cli, TextFormatAndSummary) {
  const auto result = RunCli({"--summary", "--set", "iteration.count=2"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Sixteen summary lines, the header, its underline and two rows.
  EXPECT_EQ(Lines(result.out), 20u);
  // rfind(x, 0) == 0 is a starts-with test, so the summary must be the very first thing printed.
  EXPECT_EQ(result.out.rfind("Objet sélectionné : Lune\n", 0), 0u);
  EXPECT_NE(result.out.find("\nItérations : 2 par pas de 1 jour\n"), std::string::npos);
  EXPECT_NE(result.out.find("\nDate "), std::string::npos);
  EXPECT_EQ(result.err.rfind("Temps d'opération : ", 0), 0u);
}

// With --output nothing reaches stdout. The TSV file holds 2 lines: the header and the single row
// of the default iteration.
TEST(Cli, OutputFile) {
  TempDir dir;
  const auto result = RunCli({"--format", "tsv", "--output", dir.File("t.tsv")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Lines(ReadBytes(dir.File("t.tsv"))), 2u);
  // The summary goes to the same file, before the table.
  const auto both = RunCli({"--summary", "--output", dir.File("t.txt")});
  ASSERT_EQ(both.exitCode, 0) << both.err;
  const std::string text = ReadBytes(dir.File("t.txt"));
  // 19 = 16 summary lines + header + underline + the one default row. The text run at the top of
  // this file gave 20 with two rows.
  EXPECT_EQ(Lines(text), 19u);
  EXPECT_EQ(text.rfind("Objet sélectionné : Lune\n", 0), 0u);
  // An output path inside a missing folder is a file failure, so the exit code is 1, not a usage
  // error.
  EXPECT_EQ(RunCli({"--output", dir.File("no/such/t.txt")}).exitCode, 1);
}

TEST(Cli, EngineFailureKeepsTheRowsAndExitsWithOne) {
  const auto result = RunCli({"--set", "coordinateType=Horaire", "--format", "tsv"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Cette éphéméride requiert des coordonnées topocentriques"),
            std::string::npos);
  // The engine refuses before any row is computed, yet the header still reaches stdout.
  EXPECT_EQ(result.out, "Date\tAngle horaire (h m s)\tDéclinaison (° ' \")\tDistance (km)\n");

  // Pluto after 2100: the rows before the failure are printed.
  const auto pluto = RunCli({"--set", "bodyKind=2", "--set", "dwarfPlanetId=1", "--set",
                             "epoch=2098/06/01 00:00:00", "--set", "iteration.count=4", "--set",
                             "iteration.unit=Année", "--format", "tsv"});
  EXPECT_EQ(pluto.exitCode, 1);
  EXPECT_NE(pluto.err.find("Date incompatible : la théorie de Pluton couvre les dates du 1700/01/01 "
                           "au 2100/01/24."),
            std::string::npos)
      << pluto.err;
  // Four yearly epochs from 2098/06/01: the 2098 and 2099 epochs fall inside the theory's range,
  // and 2100/06/01 is past 2100/01/24. The output is the header plus 2 rows, 3 lines.
  EXPECT_EQ(Lines(pluto.out), 3u);
}

TEST(Cli, RefusedInputsSayWhyAndComputeNothing) {
  TempDir dir;
  WriteBytes(dir.File("short.orbx"), std::string(100, '\x03'));
  // The expected message below reads this file's version as 0.
  WriteBytes(dir.File("v0.orbx"), std::string(154, '\0'));
  // Usage errors exit with 2, files that cannot be read or written with 1.
  const struct {
    std::vector<std::string> args;
    const char* message;
    int exitCode;
  } cases[] = {
      {{"--set", "planet=Mars"}, "Paramètre inconnu : « planet ».", 2},
      {{"--set", "centre=Lunaire"}, "Valeur « Lunaire » refusée pour « centre »", 2},
      {{"--set", "epoch=2008/02/30 25:00:00"}, "L'époque est incorrecte", 2},
      // Dates that do not exist, or that the date arithmetic cannot hold, name the range.
      {{"--set", "epoch=2026/02/31 12:00:00"}, "l'année être comprise entre -9999 et 9999.", 2},
      {{"--set", "epoch=1582/10/10 12:00:00"}, "l'année être comprise entre -9999 et 9999.", 2},
      {{"--set", "epoch=586542/06/01 00:00:00"}, "l'année être comprise entre -9999 et 9999.", 2},
      // What the dialogs refuse.
      {{"--set", "iteration.step=0"}, "Le pas d'itération doit être un entier de 1 à 2147483647.", 2},
      {{"--set", "computedValues.coordinates=0"}, "les coordonnées sont toujours calculées", 2},
      {{"--set", "version=4"}, "est interne au document", 2},
      // Values long enough to have overflowed the stack of a recursive matcher.
      {{"--set", "site=" + std::string(40000, ' ') + "1"}, "trop longue (40006 caractères, au plus 256)", 2},
      {{"--set", "epoch=" + std::string(40000, ' ') + "1"}, "trop longue (40007 caractères, au plus 256)", 2},
      // Not a regular file: refused at once instead of read for ever.
      {{"/dev/zero"}, "Impossible d'ouvrir le fichier « /dev/zero ».", 1},
      {{dir.File("")}, "Impossible d'ouvrir le fichier", 1},
      {{"--set", "site=200 0 0 E 0 0 0 N 0"}, "La localisation est incorrecte.", 2},
      {{"--set", "centre"}, "mal formée", 2},
      {{"--set"}, "l'option --set attend une valeur.", 2},
      {{"--format", "xml"}, "format « xml » inconnu", 2},
      {{"--frobnicate"}, "option « --frobnicate » inconnue", 2},
      {{"a.orbx", "b.orbx"}, "un seul document à la fois", 2},
      {{dir.File("missing.orbx")}, "Impossible d'ouvrir le fichier", 1},
      {{dir.File("short.orbx")}, "est incomplet", 1},
      {{dir.File("v0.orbx")}, "n'est pas un document Orbitane (version 0 inconnue)", 1},
      {{"--save", dir.File("no/such/folder.orbx")}, "Impossible d'enregistrer le fichier", 1},
  };
  // Every refused input must leave stdout empty and must not print the timing line, so nothing was
  // computed before the refusal.
  for (const auto& c : cases) {
    const auto result = RunCli(c.args);
    // Only the first argument is traced, which is enough to tell the cases apart.
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("Temps d'opération"), std::string::npos);  // nothing ran
  }
}

TEST(Cli, TenThousandMoonEpochs) {
  const auto result = RunCli({"--set", "epoch=2000/01/01 00:00:00", "--set",
                              "iteration.count=10000", "--set", "iteration.unit=3", "--format",
                              "tsv"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The header plus one row per epoch gives 10001 lines.
  EXPECT_EQ(Lines(result.out), 10001u);
  // Unit 3 steps by one hour. 9999 hours is 416 days and 15 hours; 2000 has 366 days, so the last
  // epoch falls 50 days into 2001, on 20 February at 15:00.
  EXPECT_NE(result.out.find("\n2001/02/20 15:00:00\t"), std::string::npos);  // epoch 9999
}

}  // namespace
}  // namespace orbitane
