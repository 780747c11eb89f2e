#include "platform/desktop_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/whole_file.h"

namespace orbitane {

namespace {

// A string value: backslash and control characters get the escapes of the format.
std::string EscapeValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// One argument of Exec, quoted so that blanks and reserved characters stay part of the
// path and no field code (%f ...) is seen in it.
std::string QuoteExecArgument(const std::string& arg) {
  std::string out = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  out += '"';
  return out;
}

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string DesktopEntryText(const DesktopEntry& entry) {
  std::string text = "[Desktop Entry]\n";
  text += "Type=Application\n";
  text += "Name=" + EscapeValue(entry.name) + "\n";
  text += "Comment=" + EscapeValue(entry.name) + "\n";
  // Exec is itself a string value: the quoted argument is escaped once more.
  std::string exec = QuoteExecArgument(entry.target);
  if (!entry.mimeType.empty()) exec += " %f";
  text += "Exec=" + EscapeValue(exec) + "\n";
  text += "Path=" + EscapeValue(FolderOf(entry.target)) + "\n";
  if (!entry.icon.empty()) text += "Icon=" + EscapeValue(entry.icon) + "\n";
  text += "Terminal=false\n";
  if (!entry.mimeType.empty()) text += "MimeType=" + EscapeValue(entry.mimeType) + ";\n";
  return text;
}

bool WriteDesktopEntry(const std::string& file, const DesktopEntry& entry, int* error) {
  const std::string text = DesktopEntryText(entry);
  // Menu folders are open to anyone who can write there: a link planted at the entry's
  // name is replaced by the entry, never written through.
  ReplaceOptions options;
  options.newFileMode = 0644;
  options.followLink = false;
  options.refuseReadOnly = false;
  int e = 0;
  struct stat st {};
  if (lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && unlink(file.c_str()) != 0) e = errno;
  if (e == 0) e = ReplaceWholeFile(file, text, options);
  if (error != nullptr) *error = e;
  return e == 0;
}

}  // namespace orbitane
