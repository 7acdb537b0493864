// The clipboard of the browser build: the page's navigator.clipboard, which takes text only
// shortly after the player's tap (the copy runs in the frame that handles it), with the older
// document.execCommand("copy") for a page served without a secure context.
#pragma once

#include "platform/services/Clipboard.h"

namespace fletch {

class Log;

class BrowserClipboard : public Clipboard {
 public:
  explicit BrowserClipboard(Log& log) : log_(log) {}
  void copy(const std::string& text) override;

 private:
  Log& log_;
};

}  // namespace fletch
