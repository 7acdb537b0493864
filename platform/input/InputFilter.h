// Something drawn over the game that takes input first (a full-screen advert, a banner). It
// sees every queued event before the game does and keeps the ones meant for it.
#pragma once

namespace fletch {

struct InputEvent;

class InputFilter {
 public:
  virtual ~InputFilter() = default;
  // Called once at the start of each frame's input, before its events. True when the filter
  // has just taken the whole screen: what the game holds (button, keys, touches) then ends
  // without a release, as a phone cancels the touches of a view that another one covers.
  virtual bool beginFrame() = 0;
  // True to keep the event from the game.
  virtual bool swallow(const InputEvent& event) = 0;
  // True while it would act on Back (Escape) itself: a full-screen advert closes.
  virtual bool takesBack() const { return false; }
};

}  // namespace fletch
