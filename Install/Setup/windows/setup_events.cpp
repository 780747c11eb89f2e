/*
 * Carries setup's private messages: posted ones as queued events, and worker calls run on the
 * interface thread while the worker blocks.
 */
#include "Install/Setup/windows/setup_events.h"

#include <wx/thread.h>

#include <future>

namespace orbitane {

wxDEFINE_EVENT(EVT_SETUP_MESSAGE, wxThreadEvent);

void PostSetupMessage(wxEvtHandler* target, int message, int parameter) {
  auto* event = new wxThreadEvent(EVT_SETUP_MESSAGE, message);
  event->SetInt(parameter);
  wxQueueEvent(target, event);
}

void SendToUiThread(wxEvtHandler* target, const std::function<void()>& call) {
  if (wxIsMainThread()) {
    call();
    return;
  }
  std::promise<void> done;
  std::future<void> ran = done.get_future();
  // The references stay valid because this function waits below.
  target->CallAfter([&call, &done] {
    call();
    done.set_value();
  });
  ran.wait();
}

}  // namespace orbitane
