// Updates of the store as data: what each kind does to the values it is applied to.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "platform/prefs/PrefsOp.h"

namespace fletch::test {
namespace {

// Applies one operation at a time to a small map of names to integers and compares both the
// outcome and the whole map afterwards, so a refused purchase also has to leave the values
// untouched. Arguments that could not be valid for any map are refused earlier, with an exception
// when the operation is built.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(PrefsOp, EachKindAppliedToTheValuesStored) {
  using O = PrefsOp::Outcome;
  struct Case {
    const char* what;
    // A name that is absent counts as 0: max with -2 stores 0, and setting bit 3 stores 8.
    PrefsValues before;
    // A purchase takes the price and sets the bit together: with C 1000 and W 1, a price of 600
    // and bit 2 leave 400 and 1 | 4 = 5.
    PrefsOp op;
    PrefsValues after;
    O outcome;
  } cases[] = {
      {"set over", {{"C", 5}}, PrefsOp::set("C", -3), {{"C", -3}}, O::Done},
      {"add to absent", {}, PrefsOp::add("C", 375), {{"C", 375}}, O::Done},
      {"add", {{"C", 1000}}, PrefsOp::add("C", 250), {{"C", 1250}}, O::Done},
      {"add held at the top", {{"C", kMax - 1}}, PrefsOp::add("C", 5), {{"C", kMax}}, O::Done},
      {"add held at the bottom", {{"C", kMin + 1}}, PrefsOp::add("C", -5), {{"C", kMin}}, O::Done},
      {"max raises", {{"B", 3}}, PrefsOp::max("B", 7), {{"B", 7}}, O::Done},
      {"max keeps a larger one", {{"B", 9}}, PrefsOp::max("B", 7), {{"B", 9}}, O::Done},
      {"max on absent", {}, PrefsOp::max("B", -2), {{"B", 0}}, O::Done},
      {"bit on absent", {}, PrefsOp::setBit("W", 3), {{"W", 8}}, O::Done},
      {"bit kept", {{"W", 8}}, PrefsOp::setBit("W", 3), {{"W", 8}}, O::Done},
      {"top bit", {{"W", 1}}, PrefsOp::setBit("W", 31), {{"W", kMin + 1}}, O::Done},
      {"bought",
       {{"C", 1000}, {"W", 1}},
       PrefsOp::purchase("C", 600, "W", 2, 1),
       {{"C", 400}, {"W", 5}},
       O::Done},
      {"bought with the last coin",
       {{"C", 600}},
       PrefsOp::purchase("C", 600, "W", 0, 1),
       {{"C", 0}, {"W", 1}},
       O::Done},
      {"a coin short",
       {{"C", 599}, {"W", 1}},
       PrefsOp::purchase("C", 600, "W", 2, 1),
       {{"C", 599}, {"W", 1}},
       O::TooFewCoins},
      {"no coins at all", {}, PrefsOp::purchase("C", 1, "W", 2, 1), {}, O::TooFewCoins},
      {"owned",
       {{"C", 1000}, {"W", 4}},
       PrefsOp::purchase("C", 600, "W", 2, 1),
       {{"C", 1000}, {"W", 4}},
       O::AlreadyOwned},
      {"owned and too few coins: owned is the reason",
       {{"C", 0}, {"W", 4}},
       PrefsOp::purchase("C", 600, "W", 2, 1),
       {{"C", 0}, {"W", 4}},
       O::AlreadyOwned},
      {"free", {}, PrefsOp::purchase("C", 0, "W", 4, 1), {{"C", 0}, {"W", 16}}, O::Done},
  };
  for (auto& c : cases) {
    // Works on a copy, so the table keeps its starting values.
    PrefsValues values = c.before;
    EXPECT_EQ(c.op.applyTo(values), c.outcome) << c.what;
    EXPECT_EQ(values, c.after) << c.what;
  }
}

TEST(PrefsOp, ABitOutsideTheValueOrANegativePriceIsRefused) {
  // Bits run from 0 to 31. Bit 31 is the sign bit, which is why the table expects kMin + 1 when it
  // joins a stored 1.
  EXPECT_THROW(PrefsOp::setBit("W", 32), std::invalid_argument);
  EXPECT_THROW(PrefsOp::setBit("W", -1), std::invalid_argument);
  EXPECT_THROW(PrefsOp::purchase("C", 10, "W", 32, 1), std::invalid_argument);
  // A negative price would pay the buyer.
  EXPECT_THROW(PrefsOp::purchase("C", -10, "W", 1, 1), std::invalid_argument);
}

}  // namespace
}  // namespace fletch::test
