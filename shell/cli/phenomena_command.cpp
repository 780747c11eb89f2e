/*
 * Runs the phenomena search from the command line. It parses the options with CLI11 and turns them
 * into a PhenomenaRequest: time scale, optional time zone, date range, phenomenon groups and
 * conjunction bodies. After the request is checked, the search runs with a progress callback, and
 * the events are written in the chosen format. With --tz, dates are read and shown as the zone's
 * civil time, by wrapping the scale's text function with the zone's offset. Usage errors return
 * before anything is searched, while search or write failures still print what was found and
 * return the failure code.
 */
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
#include "calculation/text_fill.h"
#include "common/date_time.h"
#include "common/string_table.h"
#include "common/whole_file.h"
#include "platform/paths.h"
#include "shell/cli/cli_options.h"
#include "shell/cli/cli_output.h"
#include "shell/cli/cli_when.h"

namespace orbitane {
namespace {

// Every message goes to stderr with the program's prefix, which keeps stdout for the results.
void Error(const std::string& message) { std::fprintf(stderr, "orbitane-cli : %s\n", message.c_str()); }


}  // namespace

int RunPhenomenaCommand(int argc, char** argv) {
  CLI::App app{"Recherche des phénomènes : phases de la Lune, équinoxes et solstices, périgées et apogées,\n"
               "nœuds, conjonctions, oppositions, élongations, stations.",
               "orbitane-cli phenomena"};
  // kinds defaults to every group except conjunctions, and in defaults to ecliptic longitude.
  std::string from, to, kinds = "phases,seasons,apsides,moon,planets", bodies, scale = "utc", format = "text",
                       output, in = "longitude", zoneName;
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
  CLI::Option* scaleOption = app.add_option("--scale", scale, "échelle de temps des dates (par défaut utc)")
                                 ->check(CLI::IsMember({"utc", "tt", "tdb"}));
  app.add_option("--tz", zoneName,
                 "fuseau horaire (Europe/Paris) : dates lues et écrites à l'heure légale de ce fuseau,\n"
                 "avec leur décalage ; le calcul est alors en UTC");
  app.add_option("--format", format, "format de sortie (par défaut text)")
      ->check(CLI::IsMember({"text", "csv", "tsv", "html", "json"}));
  app.add_option("--output", output, "écrit le résultat dans ce fichier au lieu de la sortie standard");
  bool direct = false;
  app.add_flag("--direct", direct,
               "séries complètes des théories à chaque pas de la recherche, sans interpolation\n"
               "(mêmes phénomènes ; pour vérifier)");
  try {
    // CLI11 skips the first element it is given as the program name. Passing argv + 1 makes it
    // skip "phenomena" and read only the options after it.
    app.parse(argc - 1, argv + 1);
  } catch (const CLI::CallForHelp& e) {
    // --help arrives as CallForHelp; app.exit prints the help and returns 0 for it, which maps to
    // a successful exit.
    return app.exit(e) == 0 ? cli::kExitDone : cli::kExitFailed;
  } catch (const CLI::ParseError& e) {
    Error(e.what());
    return cli::kExitUsage;
  }

  // The request starts from a default document's parameters, and the options then overwrite scale,
  // dates, groups, bodies and the direct flag.
  PhenomenaRequest request = PhenomenaRequestFor(COrbitaneDocParam{});
  request.timeScale = scale == "utc" ? kScaleUtc : scale == "tt" ? kScaleTt : kScaleTdb;
  cli::TimeZone zone;
  if (!zoneName.empty()) {
    std::string error;
    if (!cli::TimeZone::Find(zoneName, &zone, &error)) {
      Error(error);
      return cli::kExitUsage;
    }
    // Civil time is UTC: another scale asked for cannot hold it.
    if (scaleOption->count() > 0 && request.timeScale != kScaleUtc) {
      Error(LoadStdString(19052));
      return cli::kExitUsage;
    }
  }
  // Dates are read in the request's scale, or as the zone's civil time.
  const auto readDate = [&](const char* option, const std::string& text, double& julianDay) {
    if (!ParsePhenomenaDate(text, julianDay)) {
      Error("date « " + text + " » illisible : la forme attendue est AAAA/MM/JJ HH:MM:SS.");
      return false;
    }
    // LocalToUtc writes back into the same julianDay. When it reports failure, the message names
    // the option, the text given and the zone.
    if (zone.IsSet() && !zone.LocalToUtc(julianDay, &julianDay)) {
      Error(FillString(19018, {option, text, zone.Name()}));
      return false;
    }
    return true;
  };
  // The || short-circuits, so a bad --from is reported alone and --to is not read.
  if (!readDate("--from", from, request.beginJulianDay) || !readDate("--to", to, request.endJulianDay))
    return cli::kExitUsage;
  PhenomenaDates dates = ScaleDates(request.timeScale);
  if (zone.IsSet()) {
    // With a zone, both the column label and the zone field carry the zone's name instead of the
    // scale's.
    dates.label = dates.zone = zone.Name();
    // The scale's formatter is copied first, because the new lambda replaces dates.text and must
    // still call the old one.
    const auto inScale = dates.text;
    dates.text = [zone, inScale](double julianDay) {
      const int offset = zone.OffsetAt(julianDay);
      // offset is in seconds, so dividing by 86400 gives days. For +3600 the UTC day is moved by
      // 1/24 before formatting, and " " plus the offset text is appended.
      return inScale(julianDay + offset / 86400.0) + " " + cli::OffsetText(offset);
    };
  }
  std::string unknown;
  // When a name is not recognised, unknown receives it for the message.
  if (!ParsePhenomenonGroups(kinds, request.groups, unknown)) {
    Error("type de phénomène « " + unknown + " » inconnu : phases, seasons, apsides, moon, planets ou conjunctions.");
    return cli::kExitUsage;
  }
  // Giving bodies forces conjunctions into the groups even when --kinds left them out.
  if (!bodies.empty()) {
    request.groups |= kGroupConjunctions;
    size_t start = 0;
    while (true) {
      const size_t comma = bodies.find(',', start);
      // For "lune,mars" the first pass takes substr(0, 4), which is "lune". The second starts at 5
      // and finds no comma, so npos takes the rest, "mars".
      const std::string name = bodies.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      BodyRef body;
      // The Earth parses as a body but is refused here with the same message as an unknown name.
      if (!ParseBodyRef(name, body) || body == kEarth) {
        Error("corps « " + name + " » inconnu : soleil, lune, mercure, venus, mars, jupiter, saturne, uranus, "
              "neptune ou pluton.");
        return cli::kExitUsage;
      }
      request.pairBodies.push_back(body);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  request.pairsInRightAscension = in == "ra";
  request.direct = direct;
  // A nonzero result is a string id whose text is the refusal message.
  if (const int refused = CheckPhenomenaRequest(request); refused != 0) {
    Error(LoadString(refused));
    return cli::kExitUsage;
  }

  // The output is opened before the search, so that a bad path is reported at once.
  cli::OutputFile out;
  // HTML is skipped here because cli::WritePageFile writes the page and resolves its own path from
  // output.
  if (format != "html" && !out.Open(output)) {
    Error(out.ErrorMessage());
    return cli::kExitFailed;
  }

  // Settings are loaded after the program folder is set, since the engine and page data folders
  // used below come from them.
  ProgramSettings settings;
  settings.SetProgramFolderFromExecutable();
  settings.LoadSettings();
  PositionEngine engine;
  const Stopwatch operation;
  // Progress is drawn only when stderr is a terminal, so redirected error output gets no
  // carriage-return lines.
  const bool terminal = isatty(STDERR_FILENO) == 1;
  bool progressShown = false;
  double lastShownMs = 0;
  const PhenomenaRunOutcome outcome =
      RunPhenomena(request, engine, settings.EngineDataFolder(), [&](double fraction) {
        const double ms = operation.ElapsedMs();
        // Nothing is shown in the first second, and after that at most one update every 100 ms.
        // For a fraction of 0.42 the line ends " : 42 %". The callback returns true on every call.
        if (terminal && ms > 1000 && ms - lastShownMs > 100) {
          lastShownMs = ms;
          progressShown = true;
          std::fprintf(stderr, "\r%s", (LoadStdString(4854) + " : " + FormatFixed(0, 100 * fraction) + " %").c_str());
          std::fflush(stderr);
        }
        return true;
      });
  // The \r updates leave the cursor on the progress line, so a newline closes it before any later
  // message.
  if (progressShown) std::fputc('\n', stderr);
  // A failed outcome is reported but not returned on: the events found before it are still
  // written, and the exit code becomes failure.
  if (outcome.status != EngineStatus::Ok) Error(PhenomenaOutcomeMessage(outcome));

  bool written = true;
  const ResultsTable table = PhenomenaTable(outcome.events, dates);
  if (format == "html") {
    PageData page;
    BuildPhenomenaPage(page, request, outcome.events, settings.PageDataFolder(), dates);
    std::string path, error;
    // The page is rendered with the template in the page data folder. On success, the path written
    // is printed on stdout.
    written = cli::WritePageFile(RenderPageBytes(page, settings.PageDataFolder() + kPageTemplateName),
                                 output, &path, &error);
    if (written) std::printf("%s\n", FillString(19072, {path}).c_str());
    else Error(error);
  } else {
    // IsMember left only text, tsv, csv and json to reach here, so json is the last branch.
    const std::string text = format == "text" ? ResultsAsText(table)
                             : format == "tsv" ? ResultsAsTsv(table)
                             : format == "csv" ? ResultsAsCsv(table)
                                               : PhenomenaAsJson(request, outcome.events, dates);
    // Finish runs only when Write succeeded, and either failure gives the same message source.
    written = out.Write(text) && out.Finish();
    if (!written) Error(out.ErrorMessage());
  }
  // The timing line goes to stderr on every path past the search, with the wall time and the
  // engine's own computation time.
  std::fprintf(stderr, "%s\n", TimingLine(operation.ElapsedMs(), outcome.computationMs).c_str());
  return outcome.status == EngineStatus::Ok && written ? cli::kExitDone : cli::kExitFailed;
}

}  // namespace orbitane
