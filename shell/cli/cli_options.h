// orbitane-cli's command line: the options read (with CLI11) into Options, then applied to
// a parameter record through the named choices and the parameter fields. Nothing here
// runs the calculation or writes output, so every option can be tested in process.
//
// Exit codes: 0 done; 1 a calculation or file error; 2 a usage error (option, value,
// document field); 130 stopped by Ctrl-C.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calculation/doc_param.h"
#include "calculation/settings.h"
#include "shell/cli/cli_when.h"

namespace orbitane::cli {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

enum class Format { Text, Tsv, Csv, Html, Json, Jsonl };

struct Options {
  std::string document;
  std::vector<std::string> assignments;                      // --set, in order
  std::vector<std::pair<std::string, std::string>> choices;  // --centre geo, … in order
  std::optional<std::string> body, values, site, tz, at, from, to, step, count;
  Format format = Format::Text;
  bool plain = false;
  std::string output;
  std::string save;
  std::string list;
  bool summary = false;
  bool quiet = false;
  bool direct = false;  // complete series at every epoch of a series
  bool help = false;
  bool version = false;
};

// Reads the arguments (without the program name). False with a one-line French message
// for a usage error.
bool ParseCommandLine(const std::vector<std::string>& args, Options* options, std::string* error);

// What the run needs beyond the record after the options are applied.
struct RunPlan {
  TimeZone zone;  // --tz: dates shown, and events searched, in its civil days
  // Julian day of the i-th epoch when the options gave the series (64-bit steps, months);
  // empty to step as the record does.
  std::function<double(uint32_t)> epochJulianDay;
  bool monthSteps = false;  // a series in months, which a document cannot hold
};

// Applies --set fields, then the named options, then the time options to the record. False
// with a one-line French message for a usage error (the record may be half changed).
bool ApplyOptions(const Options& options, COrbitaneDocParam& param, RunPlan* plan,
                  std::string* error);

// --help: usage, options, exit codes, examples and the field names (internal ones left out).
std::string HelpText();
// --version.
std::string VersionText();
// The last line of --help: where the user's manual of the data folder is.
std::string ManualLine(const ProgramSettings& settings);
// --list NAME: the lines, or false with a message for an unknown list.
bool ListLines(const std::string& name, std::vector<std::string>* lines, std::string* error);

// Field names of --set that --help and --list fields show: the internal ones left out.
std::vector<std::string> PublicFieldNames();

}  // namespace orbitane::cli
