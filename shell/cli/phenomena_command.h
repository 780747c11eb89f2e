// orbitane-cli phenomena: the phenomena search on the command line.
#pragma once

namespace orbitane {

// argv[0] is the program, argv[1] "phenomena". Exit codes: 0 success; 1 a refused option,
// value or range (nothing searched); 2 the engine refused or failed (its message on stderr,
// the events found before are printed).
int RunPhenomenaCommand(int argc, char** argv);

}  // namespace orbitane
