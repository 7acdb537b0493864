/*
 * Turns one JSON value into an int, a float or an index into a list of names, throwing FieldError
 * when it does not fit. The codecs and the enum setter in Fields.h assign what these readers
 * return, so a refused value never reaches its member.
 */
#include "platform/core/Fields.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace fletch {

int readFieldInt(const nlohmann::json& j) {
  if (!j.is_number_integer()) throw FieldError("expected a whole number");
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  // An unsigned value is compared as unsigned: 18446744073709551615 read as int64_t would turn
  // into -1 and pass.
  if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(hi)
                             : j.get<int64_t>() < lo || j.get<int64_t>() > hi)
    throw FieldError("expected a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not " + j.dump());
  return int(j.get<int64_t>());
}

float readFieldFloat(const nlohmann::json& j) {
  if (!j.is_number()) throw FieldError("expected a number");
  double v = j.get<double>();
  // The test is negated so that NaN, for which <= is false, is refused too.
  if (!(std::fabs(v) <= double(FLT_MAX)))
    throw FieldError("expected a number from -3.4e38 to 3.4e38, not " + j.dump());
  return float(v);
}

int readFieldEnum(const nlohmann::json& j, const std::vector<std::string>& names) {
  std::string all;
  for (auto& n : names) all += (all.empty() ? "" : ", ") + n;
  if (j.is_number_integer()) {
    bool inRange = j.is_number_unsigned()
                       ? j.get<uint64_t>() < names.size()
                       : j.get<int64_t>() >= 0 && j.get<int64_t>() < int64_t(names.size());
    if (inRange) return int(j.get<int64_t>());
    throw FieldError("expected one of " + all + " (or 0 to " + std::to_string(names.size() - 1) +
                     "), not " + j.dump());
  }
  // Names must match exactly, case included; the first of two equal names wins.
  if (j.is_string())
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == j.get<std::string>()) return int(i);
  throw FieldError("expected one of " + all);
}

}  // namespace fletch
