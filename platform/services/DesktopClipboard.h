// The clipboard of the desktop (SDL's) and of headless runs and tests, which have none: it logs
// what it copies and keeps the last text, so a test can read what the player would paste.
#pragma once

#include <functional>
#include <string>

#include "platform/services/Clipboard.h"

namespace fletch {

class Log;

class DesktopClipboard : public Clipboard {
 public:
  // Writes the text to the system's clipboard; false with `error` set when it cannot.
  using Writer = std::function<bool(const std::string& text, std::string* error)>;

  // `writer` null: keep and log only.
  DesktopClipboard(Log& log, Writer writer) : log_(log), writer_(std::move(writer)) {}

  void copy(const std::string& text) override;

  // The last text copied (empty before any).
  const std::string& lastCopied() const { return last_; }
  // SDL_SetClipboardText.
  static Writer sdlWriter();

 private:
  Log& log_;
  Writer writer_;
  std::string last_;
};

}  // namespace fletch
