#include "platform/services/DesktopClipboard.h"

#include <SDL.h>

#include "platform/core/JsonErrors.h"
#include "platform/core/Log.h"

namespace fletch {

DesktopClipboard::Writer DesktopClipboard::sdlWriter() {
  return [](const std::string& text, std::string* error) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    *error = SDL_GetError();
    return false;
  };
}

void DesktopClipboard::copy(const std::string& text) {
  last_ = text;
  log_.info("Copied to the clipboard: " + shortQuote(text, 200));
  std::string error;
  if (writer_ && !writer_(text, &error)) log_.error("cannot copy to the clipboard: " + error);
}

}  // namespace fletch
