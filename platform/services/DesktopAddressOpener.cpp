/*
 * Rewrites store addresses for the web, logs the result and passes it to the launcher, if one was
 * given.
 */
#include "platform/services/DesktopAddressOpener.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace fletch {

namespace {

constexpr std::string_view kStoreScheme = "market://details?id=";
constexpr std::string_view kStoreWebPage = "https://play.google.com/store/apps/details?id=";

}  // namespace

std::string DesktopAddressOpener::desktopAddress(const std::string& address) {
  if (address.starts_with(kStoreScheme))
    return std::string(kStoreWebPage) + address.substr(kStoreScheme.size());
  return address;
}

DesktopAddressOpener::Launcher DesktopAddressOpener::sdlLauncher() {
  return [](const std::string& address, std::string* error) {
    // SDL_OpenURL returns 0 on success; the error text is copied at once, before another SDL call
    // can replace it.
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    *error = SDL_GetError();
    return false;
  };
}

void DesktopAddressOpener::open(const std::string& address) {
  std::string target = desktopAddress(address);
  if (!launcher_) {
    log_.info("Opening " + target + " (headless: nothing launched)");
    return;
  }
  log_.info("Opening " + target);
  std::string error;
  if (!launcher_(target, &error)) log_.error("cannot open " + target + ": " + error);
}

}  // namespace fletch
