// The system clipboard, written to: the player copies a line of the game (a daily's result, a
// challenge link) to paste it into a message.
#pragma once

#include <string>

namespace fletch {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Puts `text` (UTF-8) on the clipboard; returns at once. Failures are logged, not reported.
  virtual void copy(const std::string& text) = 0;
};

}  // namespace fletch
