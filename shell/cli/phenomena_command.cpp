#include "shell/cli/phenomena_command.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "calculation/formatters.h"
#include "calculation/html_view.h"
#include "calculation/phenomena_run.h"
#include "calculation/results_csv.h"
#include "calculation/results_output.h"
#include "calculation/settings.h"
#include "common/date_time.h"
#include "common/string_table.h"
#include "common/whole_file.h"
#include "platform/paths.h"

namespace orbitane {
namespace {

void Error(const std::string& message) { std::fprintf(stderr, "orbitane-cli : %s\n", message.c_str()); }

bool Emit(const std::string& text, const std::string& path) {
  if (path.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0;
  }
  if (ReplaceWholeFile(path, text) != 0) {
    Error("impossible d'écrire le fichier « " + path + " ».");
    return false;
  }
  return true;
}

}  // namespace

int RunPhenomenaCommand(int argc, char** argv) {
  CLI::App app{"Recherche des phénomènes : phases de la Lune, équinoxes et solstices, périgées et apogées,\n"
               "nœuds, conjonctions, oppositions, élongations, stations.",
               "orbitane-cli phenomena"};
  std::string from, to, kinds = "phases,seasons,apsides,moon,planets", bodies, scale = "utc", format = "text",
                       output, in = "longitude";
  app.add_option("--from", from, "début de la période : AAAA/MM/JJ [HH:MM[:SS]] (ou AAAA-MM-JJTHH:MM:SS)")
      ->required();
  app.add_option("--to", to, "fin de la période, même forme")->required();
  app.add_option("--kinds", kinds,
                 "types de phénomènes, séparés par des virgules : phases, seasons, apsides, moon, planets,\n"
                 "conjunctions (par défaut tous sauf conjunctions)");
  app.add_option("--bodies", bodies,
                 "corps des conjonctions, séparés par des virgules (lune,mars,jupiter) : chaque paire est\n"
                 "cherchée ; donner des corps ajoute conjunctions aux types");
  app.add_option("--conjunctions-in", in, "conjonctions en longitude écliptique ou en ascension droite")
      ->check(CLI::IsMember({"longitude", "ra"}));
  app.add_option("--scale", scale, "échelle de temps des dates (par défaut utc)")
      ->check(CLI::IsMember({"utc", "tt", "tdb"}));
  app.add_option("--format", format, "format de sortie (par défaut text)")
      ->check(CLI::IsMember({"text", "csv", "tsv", "html", "json"}));
  app.add_option("--output", output, "écrit le résultat dans ce fichier au lieu de la sortie standard");
  try {
    app.parse(argc - 1, argv + 1);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e) == 0 ? 0 : 1;
  } catch (const CLI::ParseError& e) {
    Error(e.what());
    return 1;
  }

  PhenomenaRequest request = PhenomenaRequestFor(COrbitaneDocParam{});
  request.timeScale = scale == "utc" ? kScaleUtc : scale == "tt" ? kScaleTt : kScaleTdb;
  if (!ParsePhenomenaDate(from, request.beginJulianDay)) {
    Error("date « " + from + " » illisible : la forme attendue est AAAA/MM/JJ HH:MM:SS.");
    return 1;
  }
  if (!ParsePhenomenaDate(to, request.endJulianDay)) {
    Error("date « " + to + " » illisible : la forme attendue est AAAA/MM/JJ HH:MM:SS.");
    return 1;
  }
  std::string unknown;
  if (!ParsePhenomenonGroups(kinds, request.groups, unknown)) {
    Error("type de phénomène « " + unknown + " » inconnu : phases, seasons, apsides, moon, planets ou conjunctions.");
    return 1;
  }
  if (!bodies.empty()) {
    request.groups |= kGroupConjunctions;
    size_t start = 0;
    while (true) {
      const size_t comma = bodies.find(',', start);
      const std::string name = bodies.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      BodyRef body;
      if (!ParseBodyRef(name, body) || body == kEarth) {
        Error("corps « " + name + " » inconnu : soleil, lune, mercure, venus, mars, jupiter, saturne, uranus, "
              "neptune ou pluton.");
        return 1;
      }
      request.pairBodies.push_back(body);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  request.pairsInRightAscension = in == "ra";
  if (const int refused = CheckPhenomenaRequest(request); refused != 0) {
    Error(LoadString(refused));
    return 1;
  }

  ProgramSettings settings;
  settings.SetProgramFolderFromExecutable();
  settings.LoadSettings();
  PositionEngine engine;
  const Stopwatch operation;
  const bool terminal = isatty(STDERR_FILENO) == 1;
  bool progressShown = false;
  double lastShownMs = 0;
  const PhenomenaRunOutcome outcome =
      RunPhenomena(request, engine, settings.EngineDataFolder(), [&](double fraction) {
        const double ms = operation.ElapsedMs();
        if (terminal && ms > 1000 && ms - lastShownMs > 100) {
          lastShownMs = ms;
          progressShown = true;
          std::fprintf(stderr, "\r%s", (LoadStdString(4854) + " : " + FormatFixed(0, 100 * fraction) + " %").c_str());
          std::fflush(stderr);
        }
        return true;
      });
  if (progressShown) std::fputc('\n', stderr);
  if (outcome.status != EngineStatus::Ok) Error(PhenomenaOutcomeMessage(outcome));

  bool written = true;
  const ResultsTable table = PhenomenaTable(outcome.events, request.timeScale);
  if (format == "text") {
    written = Emit(ResultsAsText(table), output);
  } else if (format == "tsv") {
    written = Emit(ResultsAsTsv(table), output);
  } else if (format == "csv") {
    written = Emit(ResultsAsCsv(table), output);
  } else if (format == "json") {
    written = Emit(PhenomenaAsJson(request, outcome.events), output);
  } else {
    PageData page;
    BuildPhenomenaPage(page, request, outcome.events, settings.PageDataFolder());
    std::string folder = TemporaryFolder();
    std::string name = kPageFileName;
    if (!output.empty()) {
      const size_t slash = output.rfind('/');
      folder = slash == std::string::npos ? "" : output.substr(0, slash + 1);
      name = output.substr(slash == std::string::npos ? 0 : slash + 1);
    }
    if (RenderPage(page, settings.PageDataFolder() + kPageTemplateName, folder, name)) {
      std::printf("Page de résultats écrite dans : %s\n", (folder + name).c_str());
    } else {
      Error("impossible d'écrire la page « " + folder + name + " ».");
      written = false;
    }
  }
  std::fprintf(stderr, "%s\n", TimingLine(operation.ElapsedMs(), outcome.computationMs).c_str());
  if (outcome.status != EngineStatus::Ok) return 2;
  return written ? 0 : 1;
}

}  // namespace orbitane
