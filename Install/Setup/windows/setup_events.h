// The private messages of setup's windows, carried as events. A posted message is an event
// queued to its window; a message the worker thread sends is a call made on the user
// interface thread while the worker waits for it.
#pragma once

#include <wx/event.h>

#include <functional>

namespace orbitane {

// One event type for every private message; the event's id is the message number and
// its int the message's parameter.
wxDECLARE_EVENT(EVT_SETUP_MESSAGE, wxThreadEvent);

inline constexpr int kMsgStartSequence = 31768;  // background: choices, then progress
inline constexpr int kMsgStartRun = 5028;        // progress: start the worker thread
inline constexpr int kMsgRunEnded = 5029;        // progress: the run has ended (1 success, 0 failure)

// Queues `message` with its parameter to `target`; callable from any thread.
void PostSetupMessage(wxEvtHandler* target, int message, int parameter = 0);

// Runs `call` on the user interface thread through `target`'s queue and returns once it
// has run (at once when already on that thread).
void SendToUiThread(wxEvtHandler* target, const std::function<void()>& call);

}  // namespace orbitane
