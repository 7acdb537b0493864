#include "platform/prefs/IndexedDbStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/prefs/PrefsFile.h"

namespace fletch {

namespace {

using json = nlohmann::json;

// The page's store (app/web/page.js, fletch.store): its state, its last result and the values
// it read before the game started. Strings come back malloc'ed.
// clang-format off
EM_JS(int, pageStoreState, (), {
  var s = fletch.store.state;
  return s === 'running' ? 1 : s === 'stored' ? 2 : s === 'failed' ? 3 : 0;
});
// 0 picks the values, 1 the problem, anything else the last result. lengthBytesUTF8 leaves out the
// terminator, hence the extra byte. The caller owns the buffer; take() copies and frees it.
EM_JS(char*, pageStoreText, (int what), {
  var s = fletch.store;
  var text = what === 0 ? JSON.stringify(s.values) : what === 1 ? s.problem : s.result;
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(void, pageStoreCommit, (const char* ops), { fletch.store.commit(UTF8ToString(ops)); });
EM_JS(void, pageStoreTaken, (), { fletch.store.state = 'idle'; });
// clang-format on

std::string take(char* text) {
  std::string s = text ? text : "";
  std::free(text);
  return s;
}

// The integers of a JSON object; anything else in it is left out.
PrefsValues valuesOf(const json& j) {
  PrefsValues out;
  if (!j.is_object()) return out;
  for (const auto& [key, value] : j.items())
    if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
        value.get<int64_t>() <= std::numeric_limits<int32_t>::max())
      out[key] = value.get<int32_t>();
  return out;
}

// Every kind carries all its fields, used or not, because opOf reads them with at(), which throws
// on a missing key.
json toJsonOp(const PrefsOp& op) {
  return {{"kind", int(op.kind)},  {"key", op.key}, {"value", op.value},
          {"bitsKey", op.bitsKey}, {"bit", op.bit}, {"ticket", op.ticket}};
}

// An update from its JSON; throws for one that is not of the form toJson writes.
PrefsOp opOf(const json& j) {
  int kind = j.at("kind").get<int>();
  // Checked before the cast to Kind. Purchase serves as the upper bound, so a kind added after it
  // would be refused here.
  if (kind < 0 || kind > int(PrefsOp::Kind::Purchase))
    throw std::invalid_argument("unknown update");
  std::string key = j.at("key").get<std::string>();
  int32_t value = j.at("value").get<int32_t>();
  std::string bitsKey = j.at("bitsKey").get<std::string>();
  int bit = j.at("bit").get<int>();
  switch (PrefsOp::Kind(kind)) {
    case PrefsOp::Kind::Set:
      return PrefsOp::set(key, value);
    case PrefsOp::Kind::Add:
      return PrefsOp::add(key, value);
    case PrefsOp::Kind::Max:
      return PrefsOp::max(key, value);
    case PrefsOp::Kind::SetBit:
      return PrefsOp::setBit(key, bit);
    case PrefsOp::Kind::Purchase:
      return PrefsOp::purchase(key, value, bitsKey, bit, j.at("ticket").get<uint64_t>());
  }
  throw std::invalid_argument("unknown update");
}

}  // namespace

std::string IndexedDbStorage::where() const {
  return "IndexedDB fletch/prefs";
}

std::optional<PrefsValues> IndexedDbStorage::read(std::string* problem) {
  std::string why = take(pageStoreText(1));
  if (!why.empty()) {
    if (problem) *problem = "cannot be opened (" + why + ")";
    return std::nullopt;
  }
  // Parsing without exceptions turns bad text into a discarded value, which valuesOf reads as
  // empty. An empty store returns nullopt with no problem set, so Prefs starts empty without a
  // warning.
  PrefsValues values = valuesOf(json::parse(take(pageStoreText(0)), nullptr, false));
  if (values.empty()) return std::nullopt;
  return values;
}

PrefsStorage::Commit IndexedDbStorage::commit(const std::vector<PrefsOp>& ops,
                                              std::chrono::milliseconds) {
  Commit c;
  if (inFlight_ > 0) {
    int state = pageStoreState();
    if (state == 1) return c;  // Busy: the transaction is under way
    size_t batch = inFlight_;
    inFlight_ = 0;
    std::string result = take(pageStoreText(2));
    pageStoreTaken();
    if (state != 2) {
      c.status = Commit::Status::Failed;
      c.error = "the IndexedDB transaction failed: " + result;
      return c;
    }
    json j = json::parse(result, nullptr, false);
    c.status = Commit::Status::Stored;
    c.applied = std::min(batch, ops.size());
    c.values = valuesOf(j.is_object() ? j.value("values", json::object()) : json::object());
    if (j.is_object() && j.contains("outcomes") && j["outcomes"].is_array())
      for (const json& o : j["outcomes"])
        c.outcomes.push_back(o.is_number_integer() ? PrefsOp::Outcome(o.get<int>())
                                                   : PrefsOp::Outcome::Done);
    return c;
  }
  if (ops.empty()) {
    // Nothing to write: what the page last saw stored. A store the page could not open is
    // said here once, as a broken file is when it is put aside.
    c.status = Commit::Status::Stored;
    c.values = valuesOf(json::parse(take(pageStoreText(0)), nullptr, false));
    std::string why = take(pageStoreText(1));
    if (!why.empty())
      c.warning = "preferences store " + where() + " cannot be opened (" + why + ")";
    return c;
  }
  inFlight_ = ops.size();
  pageStoreCommit(toJson(ops).c_str());
  return c;
}

std::string IndexedDbStorage::toJson(const std::vector<PrefsOp>& ops) {
  json out = json::array();
  for (const PrefsOp& op : ops) out.push_back(toJsonOp(op));
  return out.dump();
}

std::string IndexedDbStorage::applyBatch(std::string_view request) {
  // The values at most the desktop's file, and the updates of a few frames.
  if (request.size() > 2 * PrefsFile::kMaxBytes)
    return json{{"error", "the store's request is larger than the store may be"}}.dump();
  json in = json::parse(request, nullptr, false);
  if (!in.is_object() || !in.contains("ops") || !in["ops"].is_array())
    return json{{"error", "the store's request is not a batch of updates"}}.dump();
  PrefsValues values = valuesOf(in.value("values", json::object()));
  PrefsValues before = values;
  json outcomes = json::array();
  try {
    for (const json& j : in["ops"]) outcomes.push_back(int(opOf(j).applyTo(values)));
  } catch (const std::exception& e) {
    return json{{"error", std::string("a bad update in the store's batch: ") + e.what()}}.dump();
  }
  json changed = json::object(), all = json::object();
  for (const auto& [key, value] : values) {
    all[key] = value;
    auto it = before.find(key);
    if (it == before.end() || it->second != value) changed[key] = value;
  }
  return json{{"changed", changed}, {"values", all}, {"outcomes", outcomes}}.dump();
}

}  // namespace fletch

// The page's transaction hands its batch here (see app/web/page.js): `size` bytes at
// `request` in the heap, written by the page (never a call's argument string, which lives on
// the small stack). The text it returns is freed by the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* fletch_store_apply(const char* request, size_t size) {
  static std::string answer;
  answer = fletch::IndexedDbStorage::applyBatch(request ? std::string_view(request, size)
                                                        : std::string_view());
  return answer.c_str();
}

// The most bytes the page's values may take as JSON: the desktop's limit on its file.
extern "C" EMSCRIPTEN_KEEPALIVE int fletch_store_limit() {
  return int(fletch::PrefsFile::kMaxBytes);
}
