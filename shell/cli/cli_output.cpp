/*
 * Writes orbitane-cli's results. OutputFile writes to standard output, in place to a device or
 * pipe, or to a temporary file beside a regular target. Finish renames that temporary over the
 * target, so a run that fails keeps the old file. MakeFormatSink builds a sink that receives the
 * header, then each row, then End, and writes through the context's output. The sinks give aligned
 * text, French cells, or plain numbers and JSON. WritePageFile stores an HTML page, in a new
 * temporary folder when no output path is given.
 */
#include "shell/cli/cli_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "calculation/formatters.h"
#include "calculation/page_data.h"
#include "calculation/result_columns.h"
#include "calculation/results_csv.h"
#include "calculation/results_json.h"
#include "calculation/results_output.h"
#include "calculation/text_fill.h"
#include "common/string_table.h"
#include "common/whole_file.h"
#include "platform/paths.h"

namespace orbitane::cli {
namespace {

// Write keeps text in memory and flushes once this many bytes are held.
constexpr size_t kBufferBytes = 64 * 1024;
constexpr double kJ2000 = 2451545.0;

// The folder to sync after a rename: "." with no slash, "/" for a file at the root. Example:
// "/tmp/a.csv" gives "/tmp".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// An output never finished is closed, and its temporary is deleted, so the target stays as it was.
OutputFile::~OutputFile() { Abandon(); }

// An empty path, "-" and "/dev/stdout" all use descriptor 1, which ownsFd_ leaves unset, so it is
// never closed here.
bool OutputFile::Open(const std::string& path) {
  path_ = path;
  if (path.empty() || path == "-" || path == "/dev/stdout") {
    fd_ = 1;
    return true;
  }
  struct stat st {};
  const bool exists = stat(path.c_str(), &st) == 0;  // through links: what the user names
  if (exists && S_ISDIR(st.st_mode)) {
    error_ = EISDIR;
    return false;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    // A device, a pipe, a terminal: written in place, never emptied or replaced.
    fd_ = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
      error_ = errno;
      return false;
    }
    ownsFd_ = true;
    return true;
  }
  // A regular file, or a name not yet there, is written through a temporary. For an existing file,
  // links are resolved so the rename replaces the file they point to rather than the link, and its
  // permission bits are kept.
  target_ = path;
  if (exists) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
      error_ = errno;
      return false;
    }
    target_ = resolved;
    std::free(resolved);
    // Write permission on the existing target is checked now, because the temporary is a new file
    // that would not show a refusal until the rename.
    if (access(target_.c_str(), W_OK) != 0) {
      error_ = errno;
      return false;
    }
    mode_ = st.st_mode & 07777;
  } else {
    // umask can only be read by setting it, so it is set to 0 and restored at once; a new file
    // gets 0666 minus the mask, for example 0644 with mask 022.
    const mode_t mask = umask(0);
    umask(mask);
    mode_ = 0666 & ~mask;
  }
  // The temporary sits beside the target so that the rename stays within one folder.
  std::string pattern = target_ + ".tmp-XXXXXX";
  fd_ = mkostemp(pattern.data(), O_CLOEXEC);  // O_CREAT | O_EXCL: never an existing file
  if (fd_ < 0) {
    error_ = errno;
    target_.clear();
    return false;
  }
  temporary_ = pattern;
  ownsFd_ = true;
  return true;
}

bool OutputFile::Write(std::string_view text) {
  // Once an error is recorded every later write fails, so error_ keeps the first cause for
  // ErrorMessage.
  if (error_ != 0 || fd_ < 0) return false;
  buffer_.append(text);
  if (buffer_.size() >= kBufferBytes) return Flush();
  return true;
}

bool OutputFile::Flush() {
  if (error_ != 0 || fd_ < 0) return false;
  if (!buffer_.empty()) {
    // The buffer is emptied even when the write fails.
    error_ = WriteAllBytes(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
  }
  return error_ == 0;
}

// Flushes, then sets the mode of a temporary and syncs it, then closes. It then renames over the
// target and syncs the folder. Any failure before the rename deletes the temporary. Calling it
// again after it ran returns the stored result.
bool OutputFile::Finish() {
  if (fd_ < 0) return error_ == 0;
  Flush();
  if (!temporary_.empty()) {
    if (error_ == 0 && fchmod(fd_, mode_) != 0) error_ = errno;
    if (error_ == 0 && fsync(fd_) != 0) error_ = errno;
  }
  if (ownsFd_) {
    if (close(fd_) != 0 && error_ == 0) error_ = errno;
  } else if (error_ == 0 && fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
    error_ = errno;  // a file behind the standard output that cannot be stored
  }
  fd_ = -1;
  if (!temporary_.empty()) {
    if (error_ == 0 && rename(temporary_.c_str(), target_.c_str()) != 0) error_ = errno;
    if (error_ != 0) {
      unlink(temporary_.c_str());
    } else {
      const int folder = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (folder >= 0) {
        fsync(folder);  // the rename made lasting; a folder that cannot be synced is no failure
        close(folder);
      }
    }
    temporary_.clear();
  }
  return error_ == 0;
}

// Nothing is renamed: an owned descriptor is closed and the temporary deleted.
void OutputFile::Abandon() {
  if (fd_ >= 0 && ownsFd_) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

// Names standard output, or the quoted path, and picks a cause message from the stored errno. Any
// errno not listed gets the general message with its number.
std::string OutputFile::ErrorMessage() const {
  const std::string name = path_.empty() || path_ == "-" ? LoadStdString(19062) : "« " + path_ + " »";
  int id = 19069;
  switch (error_) {
    case ENOSPC: id = 19063; break;
    case EDQUOT: id = 19064; break;
    case EACCES:
    case EPERM: id = 19065; break;
    case ENOENT:
    case ENOTDIR: id = 19066; break;
    case EISDIR: id = 19067; break;
    case EPIPE: id = 19068; break;
    default: break;
  }
  std::string cause = FillString(id, {std::to_string(error_)});
  return FillString(19061, {name, cause});
}

// Shifts the Julian day by the zone's offset in seconds, formats it as a table date in Julian
// centuries from kJ2000 (36525 days each), and appends the offset text. An empty date is returned
// without any offset.
std::string ZonedTableDate(const COrbitaneDocParam& param, const TimeZone& zone, double julianDay) {
  const int offset = zone.OffsetAt(julianDay);
  const double local = julianDay + offset / 86400.0;
  const std::string date = FormatTableDate(param, (local - kJ2000) / 36525.0);
  if (date.empty()) return date;
  return date + " " + OffsetText(offset);
}

namespace {

// What every sink shares: the output, the stop test and the progress.
class SinkBase : public FormatSink {
 public:
  // The context is held by reference, so it must outlive the sink.
  explicit SinkBase(const SinkContext& c) : c_(c) {}
  // The row is written, then progress reported, then keepGoing asked; a failed write or a false
  // keepGoing stops the run, and no keepGoing means run to the end.
  bool Row(uint32_t index, uint32_t count, ResultsRow&& row, const EpochValues& values) override {
    if (!WriteRow(std::move(row), values)) return false;
    if (c_.progress) c_.progress(index, count);
    return !c_.keepGoing || c_.keepGoing();
  }

 protected:
  virtual bool WriteRow(ResultsRow&& row, const EpochValues& values) = 0;
  const SinkContext& c_;
};

// Aligned columns. The widths are those of the header and the first rows; later rows are
// padded to them (a wider cell is written whole), so a long run is not held in memory.
class TextSink : public SinkBase {
 public:
  using SinkBase::SinkBase;
  // Once the table holds more than this many lines, header included, they are written with widths
  // taken from them, and every later row streams at once.
  static constexpr size_t kRowsForWidths = 2000;
  bool Header(const ResultsRow& header) override {
    table_.push_back(header);
    return true;
  }
  bool WriteRow(ResultsRow&& row, const EpochValues&) override {
    if (streaming_) return c_.out->Write(TextLine(row, widths_, false) + "\n");
    table_.push_back(std::move(row));
    if (table_.size() <= kRowsForWidths) return true;
    return WriteHeld();
  }
  // A run that never passed the threshold is written whole here, with widths from all its rows.
  bool End(bool, const std::string&) override { return streaming_ || table_.empty() || WriteHeld(); }

 private:
  bool WriteHeld() {
    widths_ = TextColumnWidths(table_);
    const bool ok = c_.out->Write(ResultsAsText(table_));
    table_.clear();
    streaming_ = true;
    return ok;
  }
  ResultsTable table_;
  std::vector<size_t> widths_;
  bool streaming_ = false;
};

// The French cells: tab-separated, or the spreadsheet CSV.
class CellSink : public SinkBase {
 public:
  CellSink(const SinkContext& c, bool csv) : SinkBase(c), csv_(csv) {}
  bool Header(const ResultsRow& header) override {
    // CSV writes a fixed byte prefix once, before the header line; TSV has none.
    if (csv_) return c_.out->Write("\xEF\xBB\xBF") && Line(header);
    return Line(header);
  }
  bool WriteRow(ResultsRow&& row, const EpochValues&) override { return Line(row); }
  bool End(bool, const std::string&) override { return true; }

 private:
  bool Line(const ResultsRow& row) {
    std::string& line = line_;  // kept from row to row: its room is made once
    line.clear();
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) line += csv_ ? ';' : '\t';
      if (csv_) {
        AppendCsvCell(line, row[i]);
      } else {
        line += row[i];
      }
    }
    // CSV lines end in CR LF, tab-separated lines in LF alone.
    line += csv_ ? "\r\n" : "\n";
    return c_.out->Write(line);
  }
  bool csv_;
  std::string line_;
};

// Numbers for scripts: plain CSV/TSV, JSON, JSON Lines.
class NumberSink : public SinkBase {
 public:
  // The columns are taken from the record once; each row's values are laid out in the same order.
  NumberSink(const SinkContext& c, Format format) : SinkBase(c), format_(format) {
    columns_ = ResultColumns(*c.param);
  }
  bool Header(const ResultsRow&) override {
    // Remembers that the head was written, so End does not write a second one.
    headed_ = true;
    switch (format_) {
      case Format::Json:
        return c_.out->Write(JsonDocumentHead(
            JsonParameters(*c_.param, IsoDate(FirstEpoch()), c_.plan->zone.Name()),
            JsonColumns(columns_)));
      case Format::Jsonl: return true;
      default: {
        std::vector<std::string> cells;
        for (const ResultColumn& col : columns_)
          cells.push_back(col.unit.empty() || col.name == "jd" ? col.name : col.name + "_" + col.unit);
        return Line(cells);
      }
    }
  }
  bool WriteRow(ResultsRow&&, const EpochValues& values) override {
    RowColumnValues(*c_.param, values, values_);
    // JSON rows after the first are preceded by ",\n" to stay inside the document's array; JSON
    // Lines ends each object with its own newline instead.
    if (format_ == Format::Json || format_ == Format::Jsonl) {
      const std::string text = JsonText(JsonRow(columns_, values_, [this](double jd) { return IsoDate(jd); }));
      const bool ok = c_.out->Write(format_ == Format::Json && rows_ > 0 ? ",\n" + text : text) &&
                      (format_ == Format::Json || c_.out->Write("\n"));
      ++rows_;
      return ok;
    }
    std::vector<std::string> cells;
    // Cells stop at the shorter of the columns and the values; a missing value gives an empty
    // cell, a date column an ISO date.
    for (size_t i = 0; i < columns_.size() && i < values_.size(); ++i) {
      const ColumnValue& v = values_[i];
      if (!v.present) cells.emplace_back();
      else if (columns_[i].kind == ColumnKind::Number) cells.push_back(ExactNumberText(v.number));
      else cells.push_back(IsoDate(v.number));
    }
    return Line(cells);
  }
  bool End(bool complete, const std::string& message) override {
    if (format_ != Format::Json) return true;
    // A run refused before its first row still gives a whole document.
    return (headed_ || Header({})) && c_.out->Write(JsonDocumentTail(complete, message));
  }

 private:
  // The plan's series function when the options built one, else the record's own stepping.
  double FirstEpoch() const {
    if (c_.plan->epochJulianDay) return c_.plan->epochJulianDay(0);
    return EpochJulianDay(*c_.param, 0);
  }
  // Dates carry a zone offset only for a UTC record with --tz; in other scales the offset is 0.
  std::string IsoDate(double jd) const {
    const bool utc = c_.param->timeScale == kScaleUtc;
    return IsoDateText(jd, utc, utc && c_.plan->zone.IsSet() ? c_.plan->zone.OffsetAt(jd) : 0);
  }
  bool Line(const std::vector<std::string>& cells) {
    // Plain CSV uses ',' and TSV a tab; cells are joined without quoting.
    const char separator = format_ == Format::Csv ? ',' : '\t';
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) line += separator;
      line += cells[i];
    }
    return c_.out->Write(line + "\n");
  }
  Format format_;
  std::vector<ResultColumn> columns_;
  std::vector<ColumnValue> values_;
  uint64_t rows_ = 0;
  bool headed_ = false;
};

}  // namespace

// Html has no sink: nullptr tells the caller to build the page through WritePageFile instead.
std::unique_ptr<FormatSink> MakeFormatSink(Format format, bool plain, const SinkContext& context) {
  switch (format) {
    case Format::Text: return std::make_unique<TextSink>(context);
    case Format::Tsv:
      if (plain) return std::make_unique<NumberSink>(context, format);
      return std::make_unique<CellSink>(context, false);
    case Format::Csv:
      if (plain) return std::make_unique<NumberSink>(context, format);
      return std::make_unique<CellSink>(context, true);
    case Format::Json:
    case Format::Jsonl: return std::make_unique<NumberSink>(context, format);
    case Format::Html: break;
  }
  return nullptr;
}

// Without an output path, mkdtemp makes a new folder under the temporary folder and the page goes
// in it as kPageFileName; otherwise it goes to the given path. written receives the path used, and
// links are not followed when the file is replaced.
bool WritePageFile(const std::string& bytes, const std::string& output, std::string* written,
                   std::string* error) {
  if (output.empty()) {
    std::string folder = TemporaryFolder() + "orbitane-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
      *error = FillString(19070, {TemporaryFolder()});
      return false;
    }
    *written = folder + "/" + kPageFileName;
  } else {
    *written = output;
  }
  ReplaceOptions options;
  options.followLink = false;
  if (WriteOutputFile(*written, bytes, options) != 0) {
    *error = FillString(19071, {*written});
    return false;
  }
  return true;
}

}  // namespace orbitane::cli
