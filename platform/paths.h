// Folders the programs find at run time: their own folder and the temporary folder.
#pragma once

#include <string>

namespace orbitane {

// Folder of the running program (from /proc/self/exe), ending with '/';
// empty when it cannot be read.
std::string ExecutableFolder();

// $TMPDIR when set and not empty, else /tmp/; always ending with '/'.
std::string TemporaryFolder();

}  // namespace orbitane
