/*
 * Validates and stores a label's settings and signals when its drawn text is out of date. The
 * setters first compare with the stored value, so repeating one leaves version_ as it was; a real
 * change raises it, which tells a holder of older glyphs that they no longer match. Bad widths and
 * sizes throw before anything is stored.
 */
#include "platform/render/TextLabel.h"

#include <atomic>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/ScriptError.h"
#include "platform/core/VisibleChanges.h"

namespace fletch {

FLETCH_REGISTER(TextLabel);

namespace {
// Atomic, so labels built on different threads still get different numbers; the first label gets
// 1.
std::atomic<uint64_t> nextLabelId{1};
}  // namespace

TextLabel::TextLabel() : id_(nextLabelId++) {}

void TextLabel::declareFields(Fields& f) {
  f.add("text", text_);
  f.add("fontSize", fontSize_);
  f.add("color", color_);
  f.add("align", align_, {"left", "center", "right"});
  f.add("order", order_);
  f.addSetter<float>("maxWidth", [this](const float& w) {
    // NaN fails every comparison, so !(w >= 0) catches it where w < 0 would not.
    if (!(w >= 0) || !std::isfinite(w)) throw FieldError("expected a width of 0 or more");
    maxWidth_ = w;
  });
}

void TextLabel::setMaxWidth(float worldUnits) {
  if (!(worldUnits >= 0) || !std::isfinite(worldUnits))
    throw ScriptError("maximum width must be zero or more, not " + std::to_string(worldUnits));
  if (worldUnits == maxWidth_) return;
  maxWidth_ = worldUnits;
  ++version_;
}

void TextLabel::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ++version_;
  VisibleChanges::mark();
}

void TextLabel::setFontSize(float worldUnits) {
  if (!(worldUnits >= 0) || !std::isfinite(worldUnits))
    throw ScriptError("font size must be zero or more, not " + std::to_string(worldUnits));
  if (worldUnits == fontSize_) return;
  fontSize_ = worldUnits;
  ++version_;
  VisibleChanges::mark();
}

void TextLabel::setAlign(TextAlign align) {
  if (align == align_) return;
  align_ = align;
  ++version_;
  VisibleChanges::mark();
}

}  // namespace fletch
