// Hooks through which the main frame opens the windows that live with their own code: the
// parameter dialogs behind the ribbon buttons, and the About window. That code installs its
// runners at start-up; until it does, the buttons that would open them stay disabled.
#pragma once

#include <functional>
#include <string>

class wxWindow;

namespace orbitane {

class COrbitaneDocParam;

enum class ParameterDialog {
  kBody,            // 1365 "Choix du corps": bodyKind, bodyId, dwarfPlanetId
  kEpoch,           // 1390 the epoch button: epoch
  kIterations,      // 1392 "Itérations": iteration count, step, unit
  kSite,            // 1402 "Coordonnées topo.": site
  kAdvanced,        // 1400 "Paramètres avancés": referenceFrame and the five models
  kPreferences,     // 1401 "Préférences": units
  kComputedValues,  // 1403 "Valeurs calculées": computedValues
};

// Runs one dialog modally, filled from the record. On OK it writes the fields that dialog
// edits into the record and returns true; on Cancel it returns false and leaves the record
// as it was.
using ParameterDialogRunner =
    std::function<bool(ParameterDialog dialog, wxWindow* parent, COrbitaneDocParam& record)>;

void SetParameterDialogRunner(ParameterDialogRunner runner);
const ParameterDialogRunner& GetParameterDialogRunner();

// Shows the About window modally.
using AboutWindowRunner = std::function<void(wxWindow* parent)>;
void SetAboutWindowRunner(AboutWindowRunner runner);
const AboutWindowRunner& GetAboutWindowRunner();

// Asks where to export the results (a file dialog); empty when the user cancels.
using ExportFileChooser = std::function<std::string(wxWindow* parent)>;  // UTF-8 path
void SetExportFileChooser(ExportFileChooser chooser);
const ExportFileChooser& GetExportFileChooser();

// Ribbon command of each dialog, and back.
int ParameterDialogCommandId(ParameterDialog dialog);
bool ParameterDialogFromCommandId(int commandId, ParameterDialog& dialog);

}  // namespace orbitane
