// This frame's input: mouse button 0, the pointer position, the keys the game reads, touches.
// Events from the window, a replay file or a test are queued and take effect together at the
// start of the next frame. On a touch screen the first finger that goes down while no other
// drives the mouse state drives it, until it lifts.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace fletch {

enum class Key { R, D, E, P, Escape };
constexpr int kKeyCount = 5;
const char* keyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended };
const char* touchPhaseName(TouchPhase phase);

struct Touch {
  int id = 0;
  glm::vec2 position{0.0f};  // pixels from the bottom-left corner
  TouchPhase phase = TouchPhase::Began;
};

// One queued event: the left mouse button, a pointer move, a key, or a touch.
struct InputEvent {
  enum Kind { MouseDown, MouseMove, MouseUp, KeyDown, KeyUp, TouchEvent } kind;
  glm::vec2 pos{0.0f};  // pixels from the bottom-left corner
  Key key = Key::R;
  int id = 0;  // touches only
  TouchPhase phase = TouchPhase::Began;
};

class InputFilter;

class Input {
 public:
  // --- What the game reads (positions in pixels from the bottom-left corner) ---
  bool getMouseButton(int button) const { return button == 0 && held_; }
  bool getMouseButtonDown(int button) const { return button == 0 && down_; }
  bool getMouseButtonUp(int button) const { return button == 0 && up_; }
  glm::vec2 mousePosition() const { return mouse_; }
  bool getKey(Key k) const { return keys_[int(k)].held; }
  bool getKeyDown(Key k) const { return keys_[int(k)].down; }
  bool getKeyUp(Key k) const { return keys_[int(k)].up; }
  int touchCount() const { return int(touches_.size()); }
  // The touch at `index` (0 is the first); an out-of-range index gives a default touch.
  Touch getTouch(int index) const;

  // --- What feeds it: queued, applied by beginFrame() ---
  void pressMouse(glm::vec2 pixels);
  void moveMouse(glm::vec2 pixels);
  void releaseMouse(glm::vec2 pixels);
  void keyDown(Key k);
  void keyUp(Key k);
  // A touch event; the finger that drives the mouse also presses, moves and releases it.
  void touch(int id, glm::vec2 pixels, TouchPhase phase);

  // --- Back (Escape on a desktop, a phone's Back, a browser's Back) ---
  // Said in a frame by whatever would act on Back now (a match's pause, the armoury, a
  // full-screen advert). Where nothing does (the menu), a phone's or a browser's Back leaves
  // the app or the page instead.
  void claimBack() { backClaimed_ = true; }
  // Whether the last frame's steps claimed Back, or the filter takes it now; asked between
  // frames.
  bool backClaimed() const;

  // Something over the game (an advert) that sees every event first; null for none. The
  // filter must outlive its registration.
  void setFilter(InputFilter* filter) { filter_ = filter; }
  InputFilter* filter() const { return filter_; }

  // Called by the loop at the start of each frame.
  void beginFrame();

 private:
  struct KeyState {
    bool held = false, down = false, up = false;
  };
  using Event = InputEvent;
  void applyTouch(const Event& e);
  // Ends what is held without a release (an overlay has taken the screen).
  void cancelHeld();

  std::vector<Event> queue_;
  bool held_ = false, down_ = false, up_ = false;
  glm::vec2 mouse_{0.0f};
  std::array<KeyState, kKeyCount> keys_{};
  std::vector<Touch> touches_;
  int mouseTouchId_ = -1;  // the touch that drives the mouse, if any
  bool backClaimed_ = false;
  InputFilter* filter_ = nullptr;
};

}  // namespace fletch
