#include "platform/sdl/SdlSession.h"

#include <SDL.h>

namespace fletch {

namespace {
void setHint(std::vector<const char*>& set, const char* name, const char* value,
             SDL_HintPriority priority) {
  SDL_SetHintWithPriority(name, value, priority);
  set.push_back(name);
}
}  // namespace

SdlSession::SdlSession(bool headless) {
  // Our own handlers stop the loop; SDL's would turn the signal into a window close.
  setHint(hints_, SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_NORMAL);
  if (headless) {
    // Overrides SDL_VIDEODRIVER and SDL_AUDIODRIVER from the environment.
    setHint(hints_, SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    setHint(hints_, SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  }
}

SdlSession::~SdlSession() {
  for (const char* name : hints_) SDL_ResetHint(name);
}

}  // namespace fletch
