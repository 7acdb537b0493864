// One update of the preferences store, as plain data: what to do, to which keys, with what.
// The game never writes back a total it worked out from its own copy of the store (another
// game sharing the folder may have changed it meanwhile); it says "add 375" or "at least 7",
// and the storage applies that to the value stored now, in one atomic step. Any storage (the
// file, a browser's database) applies a queue of these the same way, through applyTo.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace fletch {

// The store's values: 32-bit integers under string keys; an absent key reads as 0.
using PrefsValues = std::map<std::string, int32_t>;

struct PrefsOp {
  enum class Kind : uint8_t {
    Set,       // key = value
    Add,       // key += value, held at the 32-bit limits
    Max,       // key = the larger of key and value
    SetBit,    // key |= 1 << bit
    Purchase,  // only if key >= value and bit is clear in bitsKey: key -= value, bitsKey |= 1 <<
               // bit
  };
  // What applying it did. Only a purchase can be refused; a refused one changes nothing.
  enum class Outcome : uint8_t { Done, TooFewCoins, AlreadyOwned };

  Kind kind = Kind::Set;
  std::string key;      // the value changed (a purchase: the coins it is paid from)
  int32_t value = 0;    // Set: the new value; Add: the amount; Max: the candidate; Purchase: price
  std::string bitsKey;  // Purchase: the bit set of things owned
  int bit = 0;          // SetBit, Purchase: 0 to 31
  uint64_t ticket = 0;  // Purchase: how its caller asks for its outcome (Prefs hands them out)

  static PrefsOp set(std::string key, int32_t value);
  static PrefsOp add(std::string key, int32_t amount);
  static PrefsOp max(std::string key, int32_t value);
  // Throws std::invalid_argument for a bit outside 0 to 31.
  static PrefsOp setBit(std::string key, int bit);
  // Throws std::invalid_argument for a negative price or a bit outside 0 to 31.
  static PrefsOp purchase(std::string coinsKey, int32_t price, std::string bitsKey, int bit,
                          uint64_t ticket);

  // Applies the update to `values` (an absent key counts as 0) and says what it did.
  Outcome applyTo(PrefsValues& values) const;
};

}  // namespace fletch
