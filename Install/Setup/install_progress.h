// What the installation run tells the window that shows it. The run calls these on its
// worker thread and waits for each call to return (the windows turn them into events).
#pragma once

#include <cstdint>
#include <string>

namespace orbitane {

// Error codes sent with OnCopyError.
enum CopyErrorCode : uint32_t {
  kCopyErrorSystemCopy = 0,   // copying a file that could not be copied by blocks failed
  kCopyErrorOpenSource = 1,   // the source file could not be opened
  kCopyErrorOpenDestination = 2,  // the destination could not be opened for writing
  kCopyErrorReadWrite = 3,    // reading or writing failed while copying
};

// Range of the progress bar: 0 to this many steps.
inline constexpr uint32_t kProgressSteps = 512;

// Position of the progress bar for the bytes copied so far: one step per
// totalBytes / 512 bytes (integer divisions); 0 while the package is under 512 bytes.
inline uint32_t ProgressPosition(uint32_t bytesSoFar, uint32_t totalBytes) {
  const uint32_t bytesPerStep = totalBytes / kProgressSteps;
  return bytesPerStep == 0 ? 0 : bytesSoFar / bytesPerStep;
}

class InstallProgress {
 public:
  virtual ~InstallProgress() = default;
  // Bytes copied so far (modulo 2^32); `byBlock` is false for a file copied whole.
  virtual void OnBytesCopied(uint32_t bytesSoFar, bool byBlock) = 0;
  // A file could not be copied; `text` describes it. The copy stops after this call.
  virtual void OnCopyError(uint32_t code, const std::string& text) = 0;
  // The run enters (true) or leaves (false) the steps that show a wait cursor.
  virtual void OnBusy(bool /*busy*/) {}
  // The run has ended: success is false after a failure or a cancel.
  virtual void OnFinished(bool /*success*/) {}
};

}  // namespace orbitane
