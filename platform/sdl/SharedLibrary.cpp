#include "platform/sdl/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace fletch {

namespace {

// dlerror() starts with the file's name, which our own message gives already.
std::string loaderReason(const std::string& file) {
  const char* said = dlerror();
  std::string why = said ? said : "the system's loader gave no reason";
  if (why.compare(0, file.size() + 2, file + ": ") == 0) why.erase(0, file.size() + 2);
  return why;
}

}  // namespace

SharedLibrary::SharedLibrary(std::string file) : file_(std::move(file)) {
  // Called from the game's own code, so the executable's run path is searched as well.
  handle_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) error_ = "cannot load " + file_ + ": " + loaderReason(file_);
}

void* SharedLibrary::address(const char* name) {
  if (!handle_) return nullptr;
  dlerror();
  void* found = dlsym(handle_, name);
  if (!found) {
    error_ = file_ + " has no function " + name;
    return nullptr;
  }
  return found;
}

}  // namespace fletch
