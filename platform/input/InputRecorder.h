// Writes the input events a run feeds in, with their frame numbers, in the replay format of
// InputReplay, so that `--input` can play the session back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/input/InputReplay.h"

namespace fletch {

class InputRecorder {
 public:
  // Creates (or replaces) the file; false with `error` set when it cannot.
  bool open(const std::filesystem::path& path, std::string* error);
  // Appends one event; each line is flushed so that a killed run keeps what it played.
  void record(uint64_t frame, const InputReplay::Event& event);
  bool isOpen() const { return out_.is_open(); }
  // False once a write failed (a full disk, say).
  bool good() const { return !out_.is_open() || out_.good(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::ofstream out_;
};

}  // namespace fletch
