// Lets the toolkit's pending events (posted calls, timers, web view loading) run for a while,
// as the event loop would between a person's actions.
#pragma once

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace orbitane::test {

// For about ms milliseconds.
inline void Pump(int ms = 30) {
  wxStopWatch watch;
  do {
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    wxMilliSleep(5);
  } while (watch.Time() < ms);
}

// Until done() holds, for at most limitMs milliseconds (generous: the machine may be busy);
// returns done()'s last answer so the caller can say what it waited for.
template <typename Done>
bool PumpUntil(Done done, long limitMs = 20000) {
  wxStopWatch watch;
  while (!done()) {
    if (watch.Time() > limitMs) return done();
    Pump(10);
  }
  return true;
}

}  // namespace orbitane::test
