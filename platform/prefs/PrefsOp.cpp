/*
 * Builds updates of the store and plays them against a map of integers. The factories refuse a bad
 * bit or price when an update is made, and applyTo relies on that: it shifts and subtracts without
 * checking again. applyTo reads the current value first, then changes the map in place.
 */
#include "platform/prefs/PrefsOp.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace fletch {

namespace {

void checkBit(int bit) {
  if (bit < 0 || bit > 31)
    throw std::invalid_argument("bit " + std::to_string(bit) + " is outside 0 to 31");
}

// Shifted as unsigned so that bit 31 is well defined; it gives 0x80000000, and a stored value
// holding it is negative.
uint32_t maskOf(int bit) {
  return uint32_t(1) << unsigned(bit);
}

// Looks up with find, since operator[] would insert the key, and a refused purchase must leave the
// map as it was.
int32_t read(const PrefsValues& values, const std::string& key) {
  auto it = values.find(key);
  return it == values.end() ? 0 : it->second;
}

}  // namespace

PrefsOp PrefsOp::set(std::string key, int32_t value) {
  return {Kind::Set, std::move(key), value, {}, 0, 0};
}

PrefsOp PrefsOp::add(std::string key, int32_t amount) {
  return {Kind::Add, std::move(key), amount, {}, 0, 0};
}

PrefsOp PrefsOp::max(std::string key, int32_t value) {
  return {Kind::Max, std::move(key), value, {}, 0, 0};
}

PrefsOp PrefsOp::setBit(std::string key, int bit) {
  checkBit(bit);
  return {Kind::SetBit, std::move(key), 0, {}, bit, 0};
}

PrefsOp PrefsOp::purchase(std::string coinsKey, int32_t price, std::string bitsKey, int bit,
                          uint64_t ticket) {
  checkBit(bit);
  if (price < 0) throw std::invalid_argument("price " + std::to_string(price) + " is negative");
  return {Kind::Purchase, std::move(coinsKey), price, std::move(bitsKey), bit, ticket};
}

PrefsOp::Outcome PrefsOp::applyTo(PrefsValues& values) const {
  int32_t now = read(values, key);
  switch (kind) {
    case Kind::Set:
      values[key] = value;
      break;
    case Kind::Add: {
      // Held at the limits: a wrapped total would turn a fortune into a debt.
      int64_t sum = int64_t(now) + value;
      // Summed in 64 bits, the total cannot overflow before the clamp: 2147483647 plus 1 stays
      // 2147483647.
      values[key] = int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
      break;
    }
    case Kind::Max:
      // An absent key takes part as 0, so a candidate of -3 stores 0.
      values[key] = std::max(now, value);
      break;
    case Kind::SetBit:
      values[key] = int32_t(uint32_t(now) | maskOf(bit));
      break;
    case Kind::Purchase: {
      uint32_t owned = uint32_t(read(values, bitsKey));
      // Tested before the price: an owner short of coins gets AlreadyOwned. Both tests precede the
      // first write.
      if (owned & maskOf(bit)) return Outcome::AlreadyOwned;
      if (now < value) return Outcome::TooFewCoins;
      values[key] = now - value;
      values[bitsKey] = int32_t(owned | maskOf(bit));
      break;
    }
  }
  return Outcome::Done;
}

}  // namespace fletch
