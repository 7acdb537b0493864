// Timed input events, one JSON object per line, frame 0 being the first frame of a run:
//   {"frame": 120, "key": "P", "action": "down"}          keys R, D, E, P, Escape; down, up
//   {"frame": 130, "mouse": [0.25, 0.4], "action": "down"} down, move, up
//   {"frame": 140, "touch": [0.5, 0.5], "phase": "began", "id": 1}  began, moved, stationary,
//                                                                    ended; id 0 if left out
//   {"frame": 300, "app": "focus lost"}    the app's own events (see appEventName)
// Points are normalised screen coordinates from the bottom-left corner (0 to 1), so a replay
// fits any screen size. Empty lines and lines starting with # are skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AppEvent.h"
#include "platform/input/Input.h"

namespace fletch {

class InputReplay {
 public:
  struct Event {
    enum class Device { Key, Mouse, Touch, App };
    enum class Action { Down, Move, Up };
    Device device = Device::Key;
    Key key = Key::R;
    // Keys: Down or Up. The mouse: Down, Move or Up (button 0).
    Action action = Action::Down;
    // Mouse and touch: normalised, x from the left edge, y from the bottom edge, 0 to 1.
    glm::dvec2 point{0.0};
    TouchPhase phase = TouchPhase::Began;
    int id = 0;                          // touch id, 0 or more
    AppEvent app = AppEvent::FocusLost;  // App: what happened to the app

    // Queues the event into `input`, the point scaled to a screen of `screen` pixels. App
    // events are not input: the caller posts them to the engine.
    void applyTo(Input& input, glm::ivec2 screen) const;
    bool operator==(const Event&) const = default;
  };
  struct Entry {
    uint64_t frame = 0;
    Event event;
    bool operator==(const Entry&) const = default;
  };

  InputReplay() = default;
  explicit InputReplay(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  // Parses replay text; `file` names it in errors. On a bad line: nothing, and `error` says
  // "FILE:LINE: what is wrong".
  static std::optional<InputReplay> parse(std::string_view text, const std::string& file,
                                          std::string* error);
  // Reads and parses a replay file.
  static std::optional<InputReplay> load(const std::filesystem::path& path, std::string* error);
  // One line of the format, without the newline.
  static std::string format(const Entry& entry);

  // The events of `frame`, in file order; frames are taken in increasing order (earlier ones
  // not taken are skipped).
  std::span<const Entry> take(uint64_t frame);
  const std::vector<Entry>& entries() const { return entries_; }
  bool finished() const { return next_ >= entries_.size(); }

 private:
  std::vector<Entry> entries_;
  size_t next_ = 0;
};

}  // namespace fletch
