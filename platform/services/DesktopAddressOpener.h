// The address opener of the desktop and of headless runs. A store address
// ("market://details?id=PACKAGE") means nothing to a desktop, so it opens the same page on the
// web instead (https://play.google.com/store/apps/details?id=PACKAGE). It logs the address it
// opens; with no launcher (headless runs, tests) it only logs it.
#pragma once

#include <functional>
#include <string>

#include "platform/services/AddressOpener.h"

namespace fletch {

class Log;

class DesktopAddressOpener : public AddressOpener {
 public:
  // Hands an address to the desktop; false with `error` set when it cannot.
  using Launcher = std::function<bool(const std::string& address, std::string* error)>;

  // `launcher` null: log only.
  DesktopAddressOpener(Log& log, Launcher launcher) : log_(log), launcher_(std::move(launcher)) {}

  void open(const std::string& address) override;

  // The address a desktop can open for `address`: store addresses become their web page,
  // anything else stays as it is.
  static std::string desktopAddress(const std::string& address);
  // SDL_OpenURL: the desktop's own handler, started without a shell.
  static Launcher sdlLauncher();

 private:
  Log& log_;
  Launcher launcher_;
};

}  // namespace fletch
