// Catches what a C library prints on standard error while one call runs, so that its lines
// reach the game's log instead of the terminal unprefixed (libpng, inside SDL_image, prints
// "libpng error: ..." and "libpng warning: ..." there and offers us no hook).
#pragma once

#include <cstdio>
#include <string>

namespace fletch {

class StderrCapture {
 public:
  // From here on, standard error goes to a scratch file. Where it cannot (no scratch file,
  // or a platform without file descriptors), nothing is caught and nothing is lost.
  StderrCapture();
  // Gives standard error back if finish() has not.
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Gives standard error back and returns what was written meanwhile (its first 4 KiB).
  std::string finish();

 private:
  static constexpr size_t kMaxBytes = 4096;
  // Unused where nothing is caught (the web build, Windows).
  [[maybe_unused]] std::FILE* file_ = nullptr;
  [[maybe_unused]] int saved_ = -1;  // the descriptor standard error had
};

}  // namespace fletch
