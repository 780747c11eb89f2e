/*
 * Keeps the installed dialog, About and export hooks in function-local statics, each created on
 * first use, so hooks can be set and read in any start-up order. Each hook stays empty until it is
 * set, and the getters return a reference to the stored function, so callers test it before
 * calling. kCommands maps each ParameterDialog value to its ribbon command, and the lookups read
 * that table in both directions.
 */
#include "shell/desktop/window_hooks.h"

#include <array>

namespace orbitane {
namespace {

ParameterDialogRunner& Runner() {
  static ParameterDialogRunner runner;
  return runner;
}

AboutWindowRunner& About() {
  static AboutWindowRunner runner;
  return runner;
}

constexpr std::array<std::pair<ParameterDialog, int>, 7> kCommands = {{
    {ParameterDialog::kBody, 1365},
    {ParameterDialog::kEpoch, 1390},
    {ParameterDialog::kIterations, 1392},
    {ParameterDialog::kSite, 1402},
    {ParameterDialog::kAdvanced, 1400},
    {ParameterDialog::kPreferences, 1401},
    {ParameterDialog::kComputedValues, 1403},
}};

ExportFileChooser& Exporter() {
  static ExportFileChooser chooser;
  return chooser;
}

}  // namespace

void SetExportFileChooser(ExportFileChooser chooser) { Exporter() = std::move(chooser); }
const ExportFileChooser& GetExportFileChooser() { return Exporter(); }

void SetParameterDialogRunner(ParameterDialogRunner runner) { Runner() = std::move(runner); }

const ParameterDialogRunner& GetParameterDialogRunner() { return Runner(); }

void SetAboutWindowRunner(AboutWindowRunner runner) { About() = std::move(runner); }

const AboutWindowRunner& GetAboutWindowRunner() { return About(); }

int ParameterDialogCommandId(ParameterDialog dialog) {
  for (const auto& [d, id] : kCommands)
    if (d == dialog) return id;
  // 0 for a value not in the table.
  return 0;
}

// dialog is written only on a match; on false it keeps whatever the caller passed in.
bool ParameterDialogFromCommandId(int commandId, ParameterDialog& dialog) {
  for (const auto& [d, id] : kCommands) {
    if (id == commandId) {
      dialog = d;
      return true;
    }
  }
  return false;
}

}  // namespace orbitane
