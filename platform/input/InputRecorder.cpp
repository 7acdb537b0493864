#include "platform/input/InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "platform/core/JsonErrors.h"

namespace fletch {

bool InputRecorder::open(const std::filesystem::path& path, std::string* error) {
  path_ = path;
  out_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!out_) {
    if (error)
      *error = quotePath(path.string()) + ": cannot write the file: " + std::strerror(errno);
    return false;
  }
  out_ << "# fletch input events; frame 0 is the first frame of the run\n";
  out_.flush();
  return true;
}

void InputRecorder::record(uint64_t frame, const InputReplay::Event& event) {
  // Does nothing until open() has succeeded.
  if (!out_.is_open()) return;
  out_ << InputReplay::format({frame, event}) << '\n';
  out_.flush();
}

}  // namespace fletch
