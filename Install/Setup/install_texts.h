// Numbers of the installer's texts in the string table (common/strings/install.inc).
#pragma once

namespace orbitane {

enum InstallTextId : int {
  kTextSystemIncompatible = 26001,
  kTextBadScript = 26002,
  kTextErrorCaption = 26003,
  kTextInstallSucceeded = 26004,
  kTextInstallFailed = 26005,
  kTextInstallAbandoned = 26006,
  kTextBatchUsage = 26007,
};

}  // namespace orbitane
