// The programs' numbered French texts (UTF-8), one table shared by every layer.
#pragma once

#include <string>

namespace orbitane {

// Text of a string id; an empty string when the id is unknown.
const char* LoadString(int id);

// Same, as std::string (convenient for formatting).
inline std::string LoadStdString(int id) { return LoadString(id); }

}  // namespace orbitane
