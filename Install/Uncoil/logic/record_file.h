// Finding the install record beside the uninstaller.
#pragma once

#include <string>
#include <vector>

namespace orbitane {

// The first "*.unr" entry of `folder` (ending with '/'), in name order; empty when there is
// none or when that first entry is not a regular file.
std::string FindRecordFile(const std::string& folder);

// Every "*.unr" regular file of `folder` (ending with '/'), in name order.
std::vector<std::string> RecordFileCandidates(const std::string& folder);

}  // namespace orbitane
