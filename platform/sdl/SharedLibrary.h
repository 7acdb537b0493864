// A shared library opened by the system's loader while the game runs, and the functions found
// in it. It is never closed: the sound mixer's thread and the libraries' own exit handlers may
// run its code until the process ends.
#pragma once

#include <string>

namespace fletch {

class SharedLibrary {
 public:
  // Opens `file`, a name the system's loader looks up in its usual places (the library path,
  // the executable's run path, the system's folders): "libSDL2_mixer-2.0.so.0". On failure
  // isOpen() is false and error() says why.
  explicit SharedLibrary(std::string file);

  bool isOpen() const { return handle_ != nullptr; }
  // Sets `slot` to the function `name` of the library; false (with error() naming the library
  // and the function) when it has none. `Function` is the function's own type from its header.
  template <class Function>
  bool find(const char* name, Function*& slot) {
    slot = reinterpret_cast<Function*>(address(name));
    return slot != nullptr;
  }
  // Why the library or the last function asked for could not be had, or "".
  const std::string& error() const { return error_; }
  const std::string& file() const { return file_; }

 private:
  void* address(const char* name);

  std::string file_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace fletch
