// Waiting in tests: on the condition itself, with a deadline generous enough for a loaded
// machine (seconds, not milliseconds). Callers say what they waited for when it passes.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace orbitane::test {

// Polls `done` every 20 ms until it holds or `limit` has passed; returns its last answer.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace orbitane::test
