// orbitane-cli: the calculation of the desktop program without a window. It reads a
// document (or starts from a new document's parameters), applies --set changes, optionally
// saves them, runs the same calculation as the calculate command and prints the results.
//
// Exit codes: 0 success; 1 a refused option, field, value or document (nothing computed);
// 2 the engine refused or failed (its message on stderr, the rows computed are printed).
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/calculation_run.h"
#include "calculation/doc_file.h"
#include "calculation/formatters.h"
#include "calculation/text_fill.h"
#include "calculation/html_view.h"
#include "calculation/page_data.h"
#include "calculation/param_fields.h"
#include "calculation/results_csv.h"
#include "calculation/results_output.h"
#include "calculation/settings.h"
#include "common/file_io.h"
#include "platform/paths.h"
#include "shell/cli/phenomena_command.h"

namespace {

using namespace orbitane;

enum class Format { Text, Tsv, Csv, Html };

struct Options {
  std::string document;
  std::vector<std::string> assignments;
  Format format = Format::Text;
  std::string output;
  std::string save;
  bool summary = false;
  bool help = false;
};

constexpr const char* kUsage =
    "Usage : orbitane-cli [DOCUMENT.orbx] [--set CHAMP=VALEUR]... [--format text|tsv|csv|html]\n"
    "                     [--output FICHIER] [--save DOCUMENT.orbx] [--summary]\n"
    "\n"
    "Sans document, les paramètres sont ceux d'un nouveau document.\n"
    "  --set CHAMP=VALEUR  change un champ des paramètres (voir la liste ci-dessous) ;\n"
    "                      les énumérations acceptent leur numéro ou leur texte\n"
    "                      (centre=Topocentrique), epoch=\"AAAA/MM/JJ HH:MM:SS,mmm\",\n"
    "                      site=\"2°39'16,00\\\" E 49°35'23,00\\\" N 104\"\n"
    "  --format FORMAT     text (colonnes alignées, par défaut), tsv (cellules séparées\n"
    "                      par des tabulations), csv (pour un tableur : UTF-8, « ; »\n"
    "                      entre les cellules) ou html (page de résultats)\n"
    "  --output FICHIER    écrit le résultat dans FICHIER au lieu de la sortie standard\n"
    "                      (format html : au lieu du dossier temporaire)\n"
    "  --save DOCUMENT     enregistre les paramètres, après les --set, dans DOCUMENT\n"
    "  --summary           affiche les lignes du résumé des paramètres\n"
    "\n"
    "Champs :";

void Error(const std::string& message) { std::fprintf(stderr, "orbitane-cli : %s\n", message.c_str()); }

// Takes the value of an option given as "--name value" or "--name=value".
bool OptionValue(const std::vector<std::string>& args, size_t& i, std::string_view name,
                 std::string* value, bool* matched) {
  const std::string& arg = args[i];
  *matched = false;
  if (arg == name) {
    *matched = true;
    if (i + 1 >= args.size()) {
      Error("l'option " + std::string(name) + " attend une valeur.");
      return false;
    }
    *value = args[++i];
    return true;
  }
  if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
    *matched = true;
    *value = arg.substr(name.size() + 1);
  }
  return true;
}

bool ParseOptions(const std::vector<std::string>& args, Options* options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--summary") {
      options->summary = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      options->help = true;
      continue;
    }
    std::string value;
    bool matched = false;
    if (!OptionValue(args, i, "--set", &value, &matched)) return false;
    if (matched) {
      options->assignments.push_back(value);
      continue;
    }
    if (!OptionValue(args, i, "--format", &value, &matched)) return false;
    if (matched) {
      if (value == "text") {
        options->format = Format::Text;
      } else if (value == "tsv") {
        options->format = Format::Tsv;
      } else if (value == "csv") {
        options->format = Format::Csv;
      } else if (value == "html") {
        options->format = Format::Html;
      } else {
        Error("format « " + value + " » inconnu : text, tsv, csv ou html.");
        return false;
      }
      continue;
    }
    if (!OptionValue(args, i, "--output", &value, &matched)) return false;
    if (matched) {
      options->output = value;
      continue;
    }
    if (!OptionValue(args, i, "--save", &value, &matched)) return false;
    if (matched) {
      options->save = value;
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      Error("option « " + arg + " » inconnue (--help pour l'aide).");
      return false;
    }
    if (!options->document.empty()) {
      Error("un seul document à la fois : « " + options->document + " » puis « " + arg + " ».");
      return false;
    }
    options->document = arg;
  }
  return true;
}

// Writes text to the file, or to the standard output when no file is named.
bool Emit(const std::string& text, const std::string& path) {
  if (path.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return true;
  }
  CxtFileIO file;
  const bool ok = file.Open(path, OpenWrite | OpenAlways) &&
                  file.Write(text.data(), text.size()) == text.size();
  if (!file.Close() || !ok) {
    Error("impossible d'écrire le fichier « " + path + " ».");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "phenomena") return orbitane::RunPhenomenaCommand(argc, argv);
  const Stopwatch operation;
  Options options;
  if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &options)) return 1;
  if (options.help) {
    std::printf("%s\n", kUsage);
    for (const std::string& name : ParamFieldNames()) std::printf("  %s\n", name.c_str());
    return 0;
  }

  ProgramSettings settings;
  settings.SetProgramFolderFromExecutable();
  settings.LoadSettings();  // missing settings leave the folders bare, as in the desktop program

  COrbitaneDocParam param;
  if (!options.document.empty()) {
    int32_t version = 0;
    const DocFileStatus status = LoadDocumentFile(options.document, param, &version);
    if (status != DocFileStatus::Ok) {
      Error(DocFileMessage(status, options.document, version));
      return 1;
    }
  }
  for (const std::string& assignment : options.assignments) {
    std::string message;
    if (!SetParamAssignment(param, assignment, &message)) {
      Error(message);
      return 1;
    }
  }
  if (!options.save.empty()) {
    const DocFileStatus status = SaveDocumentFile(options.save, param);
    if (status != DocFileStatus::Ok) {
      Error(DocFileMessage(status, options.save));
      return 1;
    }
  }

  PositionEngine engine;
  PageData page;
  BuildParameterSection(page, param, settings.PageDataFolder());
  // Progress on a terminal only, and only for a run long enough to need it.
  const bool terminal = isatty(STDERR_FILENO) == 1;
  bool progressShown = false;
  double lastShownMs = 0;
  const Stopwatch computation;
  const CalculationOutcome outcome = RunCalculationForPage(
      param, page, engine, settings.EngineDataFolder(),
      [&](uint32_t index, uint32_t count, const EpochValues&) {
        const double ms = computation.ElapsedMs();
        if (terminal && ms > 1000 && (ms - lastShownMs > 100 || index + 1 == count)) {
          lastShownMs = ms;
          progressShown = true;
          std::fprintf(stderr, "\r%s", FillString(4513, {FormatInteger(static_cast<int32_t>(index + 1)),
                                                         FormatInteger(static_cast<int32_t>(count))})
                                           .c_str());
          std::fflush(stderr);
        }
        return true;
      });
  if (progressShown) std::fputc('\n', stderr);
  if (outcome.status != EngineStatus::Ok) Error(EngineStatusMessage(outcome.status, param));

  bool written = true;
  const std::string summary = options.summary ? SummaryAsText(page) : std::string();
  switch (options.format) {
    case Format::Text:
      written = Emit(summary + ResultsAsText(page.results), options.output);
      break;
    case Format::Tsv:
      written = Emit(summary + ResultsAsTsv(page.results), options.output);
      break;
    case Format::Csv:
      // The summary would break the table's columns in a spreadsheet: it goes to stderr.
      if (!summary.empty()) std::fputs(summary.c_str(), stderr);
      written = Emit(ResultsAsCsv(page.results), options.output);
      break;
    case Format::Html: {
      Emit(summary, "");
      std::string folder = TemporaryFolder();
      std::string name = kPageFileName;
      if (!options.output.empty()) {
        const size_t slash = options.output.rfind('/');
        folder = slash == std::string::npos ? "" : options.output.substr(0, slash + 1);
        name = options.output.substr(slash == std::string::npos ? 0 : slash + 1);
      }
      if (RenderPage(page, settings.PageDataFolder() + kPageTemplateName, folder, name)) {
        std::printf("Page de résultats écrite dans : %s\n", (folder + name).c_str());
      } else {
        Error("impossible d'écrire la page « " + folder + name + " ».");
        written = false;
      }
      break;
    }
  }
  std::fprintf(stderr, "%s\n", TimingLine(operation.ElapsedMs(), outcome.computationMs).c_str());
  if (outcome.status != EngineStatus::Ok) return 2;
  return written ? 0 : 1;
}
