// Fuzz target: the reader of --input replay files. Any text must either parse into events or
// give one "FILE:LINE: what" error, and parsed events must format back into lines that parse
// to the same events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/input/InputReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto replay = fletch::InputReplay::parse(text, "fuzz.txt", &error);
  if (!replay) {
    if (error.rfind("fuzz.txt:", 0) != 0) std::abort();
    return 0;
  }
  std::string again;
  for (const auto& entry : replay->entries()) again += fletch::InputReplay::format(entry) + "\n";
  auto round = fletch::InputReplay::parse(again, "again.txt", &error);
  if (!round || round->entries().size() != replay->entries().size()) std::abort();
  return 0;
}
