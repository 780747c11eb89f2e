// Menu shortcuts: freedesktop .desktop entries that start a program.
#pragma once

#include <string>

namespace orbitane {

struct DesktopEntry {
  std::string name;    // Name and Comment
  std::string target;  // full path of the program to start
  std::string icon;    // Icon: a file path or a theme icon name; empty for none
  std::string mimeType;  // MimeType: the documents it opens, which Exec then receives (%f)
};

// Text of the entry: Type=Application, Name and Comment = the name, Exec = the quoted
// target (and %f when it opens a
// MIME type), Path = the target's folder, Icon, MimeType.
std::string DesktopEntryText(const DesktopEntry& entry);

// Writes the entry into `file` (replacing it), readable by everyone. False when the file
// cannot be written; `error` then holds errno.
bool WriteDesktopEntry(const std::string& file, const DesktopEntry& entry, int* error = nullptr);

}  // namespace orbitane
