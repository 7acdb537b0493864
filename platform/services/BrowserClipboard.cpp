#include "platform/services/BrowserClipboard.h"

#include <emscripten.h>

#include "platform/core/JsonErrors.h"
#include "platform/core/Log.h"

namespace fletch {

namespace {
// Returns 1 when a way to copy was found (the asynchronous one reports its failure itself).
// clang-format off
EM_JS(int, pageCopy, (const char* utf8), {
  var text = UTF8ToString(utf8);
  var fallback = function () {
    var area = document.createElement("textarea");
    area.value = text;
    area.setAttribute("readonly", "");
    area.style.position = "fixed";
    area.style.opacity = "0";
    document.body.appendChild(area);
    area.select();
    var done = false;
    try { done = document.execCommand("copy"); } catch (e) { done = false; }
    document.body.removeChild(area);
    if (!done) console.warn("fletch: warning: the browser would not copy to the clipboard");
    return done;
  };
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(text).catch(function () { fallback(); });
    return 1;
  }
  return fallback() ? 1 : 0;
});
// clang-format on
}  // namespace

void BrowserClipboard::copy(const std::string& text) {
  log_.info("Copied to the clipboard: " + shortQuote(text, 200));
  if (!pageCopy(text.c_str())) log_.error("cannot copy to the clipboard: the browser refused");
}

}  // namespace fletch
