/*
 * Swaps the descriptor itself, so C library output is caught too; a null file_ means no capture is
 * running.
 */
#include "platform/core/StderrCapture.h"

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#include <unistd.h>
#define FLETCH_CAN_CAPTURE 1
#endif

namespace fletch {

StderrCapture::StderrCapture() {
#if defined(FLETCH_CAN_CAPTURE)
  file_ = std::tmpfile();
  if (!file_) return;
  // Text buffered earlier must still reach the real standard error.
  std::fflush(stderr);
  saved_ = ::dup(STDERR_FILENO);
  if (saved_ < 0 || ::dup2(::fileno(file_), STDERR_FILENO) < 0) {
    if (saved_ >= 0) ::close(saved_);
    saved_ = -1;
    std::fclose(file_);
    file_ = nullptr;
  }
#endif
}

StderrCapture::~StderrCapture() {
  finish();
}

std::string StderrCapture::finish() {
  std::string out;
#if defined(FLETCH_CAN_CAPTURE)
  // Makes a second call, such as the destructor's, return empty.
  if (!file_) return out;
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  saved_ = -1;
  std::rewind(file_);
  out.resize(kMaxBytes);
  // Trims to the bytes read: 120 written give 120.
  out.resize(std::fread(out.data(), 1, out.size(), file_));
  std::fclose(file_);
  file_ = nullptr;
#endif
  return out;
}

}  // namespace fletch
