#include "platform/core/JsonErrors.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace fletch {

namespace {

using nlohmann::json;

// The library's own tree builder, with a depth limit and the byte offset of a failure kept
// (its out-of-range error for 1e999 carries no position of its own).
class LimitedSax {
 public:
  explicit LimitedSax(json& root) : dom_(root, false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) {
    return dom_.number_float(v, s);
  }
  bool string(json::string_t& v) { return dom_.string(v); }
  bool binary(json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
  bool key(json::string_t& v) { return dom_.key(v); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    failed_ = true;
    offset_ = position;
    std::string what = e.what();
    // The library's text repeats the byte position; keep only its explanation.
    if (auto p = what.find("error while parsing"); p != std::string::npos)
      what = what.substr(p);
    else if (auto q = what.find("] "); q != std::string::npos)
      what = what.substr(q + 2);
    what_ = what;
    return false;
  }

  bool failed() const { return failed_; }
  size_t offset() const { return offset_; }
  const std::string& what() const { return what_; }

 private:
  bool deeper() {
    if (++depth_ <= kMaxJsonDepth) return true;
    failed_ = true;
    what_ = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  int depth_ = 0;
  bool failed_ = false;
  size_t offset_ = std::string::npos;  // unknown until an error says
  std::string what_;
};

}  // namespace

std::optional<json> parseJson(std::string_view text, JsonProblem* problem) {
  json root;
  LimitedSax sax(root);
  // A refused level stops the parser without a position; count what it read by hand.
  bool ok = json::sax_parse(text.begin(), text.end(), &sax);
  if (ok && !sax.failed()) return root;
  size_t end = sax.offset();
  if (end == std::string::npos) {
    // Stopped by the depth limit: the place is the bracket past the limit.
    int depth = 0;
    bool inString = false, escaped = false;
    for (end = 0; end < text.size(); ++end) {
      char c = text[end];
      if (inString) {
        if (escaped)
          escaped = false;
        else if (c == '\\')
          escaped = true;
        else if (c == '"')
          inString = false;
      } else if (c == '"') {
        inString = true;
      } else if (c == '[' || c == '{') {
        if (++depth > kMaxJsonDepth) break;
      } else if (c == ']' || c == '}') {
        --depth;
      }
    }
    ++end;
  }
  if (problem) {
    problem->line = 1;
    problem->column = 1;
    end = end == 0 ? 0 : std::min(end - 1, text.size());
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++problem->line;
        problem->column = 1;
      } else {
        ++problem->column;
      }
    }
    problem->what = "malformed JSON: " + (sax.what().empty() ? "unexpected input" : sax.what());
  }
  return std::nullopt;
}

namespace {

// Length of the well-formed UTF-8 character at the start of `s`, or 0 when it is not one
// (a stray continuation byte, a cut or overlong sequence, a surrogate, past U+10FFFF).
size_t utf8Length(std::string_view s) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = byte(0);
  size_t n = c < 0x80             ? 1
             : (c & 0xE0) == 0xC0 ? 2
             : (c & 0xF0) == 0xE0 ? 3
             : (c & 0xF8) == 0xF0 ? 4
                                  : 0;
  if (n == 0 || n > s.size()) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  if (n == 1) return 1;
  uint32_t code = c & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) code = code << 6 | (byte(i) & 0x3F);
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string shortQuote(std::string_view text, size_t max) {
  size_t cut = std::min(text.size(), max);
  // Do not split a UTF-8 character: back up over continuation bytes.
  if (cut < text.size())
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  // Outside text must not end the line, forge another, drive the terminal or cut the
  // message: quotes, backslashes, control characters (C1 ones too) and bytes that are not
  // UTF-8 are written as escapes.
  std::string out = "\"";
  for (size_t i = 0; i < cut;) {
    size_t n = utf8Length(text.substr(i, cut - i));
    unsigned char c = static_cast<unsigned char>(text[i]);
    uint32_t c1 = n == 2 ? uint32_t((c & 0x1F) << 6 | (text[i + 1] & 0x3F)) : 0;
    if (n == 1 && (c == '"' || c == '\\')) {
      out += '\\';
      out += char(c);
    } else if (n == 1 && (c == '\n' || c == '\r' || c == '\t')) {
      out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
    } else if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F))) {
      out += fmt::format("\\x{:02x}", c);
    } else if (c1 >= 0x80 && c1 <= 0x9F) {
      out += fmt::format("\\u{:04x}", c1);
    } else {
      out.append(text.substr(i, n));
    }
    i += n == 0 ? 1 : n;
  }
  if (cut == text.size()) return out + "\"";
  return out + "...\" (" + std::to_string(text.size()) + " bytes)";
}

std::string quotePath(std::string_view path) {
  return shortQuote(path, kPathQuoteBytes);
}

json parseJsonOrThrow(const std::string& text, const std::string& file) {
  JsonProblem p;
  auto j = parseJson(text, &p);
  if (!j)
    throw std::runtime_error(file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) +
                             ": " + p.what);
  return std::move(*j);
}

}  // namespace fletch
