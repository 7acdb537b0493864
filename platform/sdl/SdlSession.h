// SDL's settings for one run of the app, taken back when the run ends (tests run several apps
// in one process): the app's own signal handlers stop the loop, and a headless run has no
// display and no sound device, whatever the environment says.
#pragma once

#include <vector>

namespace fletch {

class SdlSession {
 public:
  // Call before any of SDL's subsystems starts.
  explicit SdlSession(bool headless);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

 private:
  std::vector<const char*> hints_;
};

}  // namespace fletch
