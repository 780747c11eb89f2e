// orbitane-cli: the calculation of the desktop program without a window. It reads a
// document (or starts from a new document's parameters), applies --set fields and the
// named options, optionally saves the parameters, runs the same calculation as the
// calculate command and writes the results row by row as they are computed.
//
// Exit codes: 0 done; 1 a calculation or file error (the rows computed before it are
// written); 2 a usage error (option, value, field; nothing computed); 130 Ctrl-C (the rows
// computed so far are written).
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/calculation_run.h"
#include "calculation/doc_file.h"
#include "calculation/formatters.h"
#include "calculation/html_view.h"
#include "calculation/page_data.h"
#include "calculation/results_chart.h"
#include "calculation/results_output.h"
#include "calculation/settings.h"
#include "calculation/text_fill.h"
#include "common/string_table.h"
#include "common/whole_file.h"
#include "platform/paths.h"
#include "shell/cli/cli_options.h"
#include "shell/cli/cli_output.h"
#include "shell/cli/phenomena_command.h"

namespace {

using namespace orbitane;
using namespace orbitane::cli;

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

void Error(const std::string& message) {
  std::fprintf(stderr, "orbitane-cli : %s\n", message.c_str());
}

// The run into the page, for the html format (a page is made whole).
class PageSink : public EpochRowSink {
 public:
  PageSink(PageData& page, const COrbitaneDocParam& param, const std::function<bool()>& keepGoing,
           const std::function<void(uint32_t, uint32_t)>& progress)
      : page_(page), param_(param), keepGoing_(keepGoing), progress_(progress) {}
  void Begin() override {
    page_.results.clear();
    page_.chart = StartChartSeries(param_);
  }
  bool Header(const ResultsRow& header) override {
    page_.results.push_back(header);
    return true;
  }
  bool Row(uint32_t index, uint32_t count, ResultsRow&& row, const EpochValues& values) override {
    page_.results.push_back(std::move(row));
    AddChartSample(page_.chart, param_, values);
    progress_(index, count);
    return keepGoing_();
  }

 private:
  PageData& page_;
  const COrbitaneDocParam& param_;
  const std::function<bool()>& keepGoing_;
  const std::function<void(uint32_t, uint32_t)>& progress_;
};

// The page without --output: into a folder of the user's own made for it (mode 0700), so
// that its fixed name can never be a file planted by somebody else.

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "phenomena") return orbitane::RunPhenomenaCommand(argc, argv);
  const Stopwatch operation;
  Options options;
  std::string message;
  if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &options, &message)) {
    Error(message);
    return kExitUsage;
  }
  if (options.help) {
    ProgramSettings settings;
    settings.SetProgramFolderFromExecutable();
    settings.LoadSettings();
    std::fputs((HelpText() + ManualLine(settings)).c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitDone : kExitFailed;
  }
  if (options.version) {
    std::fputs(VersionText().c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitDone : kExitFailed;
  }
  if (!options.list.empty()) {
    std::vector<std::string> lines;
    if (!ListLines(options.list, &lines, &message)) {
      Error(message);
      return kExitUsage;
    }
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitDone : kExitFailed;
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
      return kExitFailed;
    }
  }
  RunPlan plan;
  if (!ApplyOptions(options, param, &plan, &message)) {
    Error(message);
    return kExitUsage;
  }
  if (!options.save.empty()) {
    const DocFileStatus status = SaveDocumentFile(options.save, param);
    if (status != DocFileStatus::Ok) {
      Error(DocFileMessage(status, options.save));
      return kExitFailed;
    }
  }

  // The output is opened before anything is computed: a wrong path costs no run.
  OutputFile out;
  if (options.format != Format::Html && !out.Open(options.output)) {
    Error(out.ErrorMessage());
    return kExitFailed;
  }

  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);

  PositionEngine engine;
  PageData page;
  BuildParameterSection(page, param, settings.PageDataFolder());
  const std::string summary = options.summary ? SummaryAsText(page) : std::string();
  const bool summaryInOutput =
      !options.plain && (options.format == Format::Text || options.format == Format::Tsv);
  // The summary would break a spreadsheet's or a script's columns: it goes to stderr then.
  if (!summary.empty() && !summaryInOutput && options.format != Format::Html)
    std::fputs(summary.c_str(), stderr);
  if (summaryInOutput) out.Write(summary);

  // Progress on a terminal only, and only for a run long enough to need it.
  const bool terminal = isatty(STDERR_FILENO) == 1;
  bool progressShown = false;
  double lastShownMs = 0;
  const Stopwatch computation;
  const std::function<void(uint32_t, uint32_t)> progress = [&](uint32_t index, uint32_t count) {
    if (!terminal) return;
    const double ms = computation.ElapsedMs();
    if (ms > 1000 && (ms - lastShownMs > 100 || index + 1 == count)) {
      lastShownMs = ms;
      progressShown = true;
      std::fprintf(stderr, "\r%s", FillString(4513, {FormatInteger(static_cast<int32_t>(index + 1)),
                                                     FormatInteger(static_cast<int32_t>(count))})
                                       .c_str());
      std::fflush(stderr);
    }
  };
  const std::function<bool()> keepGoing = [&] { return interrupted == 0 && out.error() == 0; };

  EpochSeriesOptions runOptions;
  runOptions.epochJulianDay = plan.epochJulianDay;
  runOptions.direct = options.direct;
  if (plan.zone.IsSet()) {
    const TimeZone zone = plan.zone;
    runOptions.dateText = [zone, &param](double jd) { return ZonedTableDate(param, zone, jd); };
    runOptions.civilDay = [zone](double jd, double* start, double* end) { zone.CivilDay(jd, start, end); };
  }

  EngineStatus status = EngineStatus::Ok;
  bool written = true;
  if (options.format == Format::Html) {
    PageSink sink(page, param, keepGoing, progress);
    status = StreamEpochSeries(param, sink, engine, settings.EngineDataFolder(), runOptions);
    if (progressShown) std::fputc('\n', stderr);
    if (status != EngineStatus::Ok) Error(EngineStatusMessage(status, param));
    if (!summary.empty()) std::fputs(summary.c_str(), stdout);
    std::string path;
    std::string error;
    written = WritePageFile(RenderPageBytes(page, settings.PageDataFolder() + kPageTemplateName),
                            options.output, &path, &error);
    if (written) std::printf("%s\n", FillString(19072, {path}).c_str());
    else Error(error);
  } else {
    SinkContext context;
    context.param = &param;
    context.plan = &plan;
    context.out = &out;
    context.keepGoing = keepGoing;
    context.progress = progress;
    const std::unique_ptr<FormatSink> sink = MakeFormatSink(options.format, options.plain, context);
    status = StreamEpochSeries(param, *sink, engine, settings.EngineDataFolder(), runOptions);
    if (progressShown) std::fputc('\n', stderr);
    const bool complete = status == EngineStatus::Ok && interrupted == 0;
    const std::string reason = status != EngineStatus::Ok ? EngineStatusMessage(status, param)
                               : interrupted != 0         ? LoadStdString(19073)
                                                          : std::string();
    sink->End(complete, reason);
    written = out.Finish();
    if (status != EngineStatus::Ok) Error(EngineStatusMessage(status, param));
    if (!written) Error(out.ErrorMessage());
  }
  if (interrupted != 0) Error(LoadStdString(19073));
  if (!options.quiet)
    std::fprintf(stderr, "%s\n", TimingLine(operation.ElapsedMs(), computation.ElapsedMs()).c_str());
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) written = false;
  if (interrupted != 0) return kExitInterrupted;
  if (status != EngineStatus::Ok || !written) return kExitFailed;
  return kExitDone;
}
