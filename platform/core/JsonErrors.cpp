#include "platform/core/JsonErrors.h"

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

std::string shortQuote(std::string_view text, size_t max) {
  if (text.size() <= max) return "\"" + std::string(text) + "\"";
  size_t cut = max;
  // Do not split a UTF-8 character: back up over continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(text.substr(0, cut)) + "...\" (" + std::to_string(text.size()) +
         " bytes)";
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
