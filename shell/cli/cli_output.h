// Where orbitane-cli writes its results, and the writers of each format, fed row by row by
// the run so that memory stays bounded whatever the number of epochs.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "calculation/calculation_run.h"
#include "calculation/doc_param.h"
#include "shell/cli/cli_options.h"

namespace orbitane::cli {

// The output: the standard output, a device or pipe written in place (/dev/null,
// /dev/stdout, a FIFO), or a regular file replaced when done (a temporary file beside it,
// created exclusively, flushed to disk and renamed over it: the file is never half
// written, and a failed run leaves the old one). Writes are buffered; the first failure is
// kept and every later write is skipped.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // an unfinished temporary file is removed

  // path empty or "-": the standard output. False (error() set) when it cannot be opened.
  bool Open(const std::string& path);
  bool Write(std::string_view text);
  // Everything written so far out of the buffer (for Ctrl-C, and for long pauses).
  bool Flush();
  // Flushes, closes (a regular file: flushed to disk, renamed over the target, its folder
  // flushed). False when any write, the close or the rename failed.
  bool Finish();
  // Closes and removes the temporary file without touching the target.
  void Abandon();

  int error() const { return error_; }
  const std::string& path() const { return path_; }
  bool IsStandardOutput() const { return fd_ == 1; }
  // French message for the failure: names the file and the cause.
  std::string ErrorMessage() const;

 private:
  int fd_ = -1;
  bool ownsFd_ = false;
  std::string path_;         // as the user named it
  std::string target_;       // the regular file to replace, links resolved; empty otherwise
  std::string temporary_;    // the temporary file beside it
  mode_t mode_ = 0;          // mode of the target (kept), or of a new file
  std::string buffer_;
  int error_ = 0;
};

// The row sink of a format. The header and rows are written to out as they come; End
// writes what closes the format (JSON's end, the last lines of aligned text).
class FormatSink : public EpochRowSink {
 public:
  virtual bool End(bool complete, const std::string& message) = 0;
};

struct SinkContext {
  const COrbitaneDocParam* param = nullptr;
  const RunPlan* plan = nullptr;
  OutputFile* out = nullptr;
  std::function<bool()> keepGoing;  // false stops the run (Ctrl-C)
  std::function<void(uint32_t index, uint32_t count)> progress;
};

// The sink of a streamed format (every format but html).
// Writes a results page: to output when it is named (a device or pipe in place, a file
// replaced whole, a link at its name refused), else into a new private folder (mode 0700) of
// the temporary folder, never at a fixed name of a shared one. written receives the page's
// path; false with a French message in error.
bool WritePageFile(const std::string& bytes, const std::string& output, std::string* written,
                   std::string* error);

std::unique_ptr<FormatSink> MakeFormatSink(Format format, bool plain, const SinkContext& context);

// Date cell texts in the zone's civil time with the offset ("2026/12/15 19:00:00 +01:00").
std::string ZonedTableDate(const COrbitaneDocParam& param, const TimeZone& zone, double julianDay);

}  // namespace orbitane::cli
