// Fuzz target: the reader of the preferences file. Any text must either parse into 32-bit
// values (naming any keys it left out) or be refused with a reason, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string problem;
  auto values = fletch::PrefsFile::parse(
      std::string_view(reinterpret_cast<const char*>(data), size), &problem);
  // Refused text always says why, and so do keys left out of a sound object.
  if (!values && problem.empty()) std::abort();
  if (values && !problem.empty() && problem.find("32-bit integer") == std::string::npos)
    std::abort();
  return 0;
}
