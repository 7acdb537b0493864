/*
 * Turns an argument's index in OperationArgument into words; the names must keep the variant's
 * order.
 */
#include "platform/core/Operations.h"

namespace fletch {

const char* Operations::describe(size_t argumentKind) {
  static const char* names[] = {"no argument", "true or false", "a whole number", "a number",
                                "a string"};
  return argumentKind < std::size(names) ? names[argumentKind] : "an unknown argument";
}

}  // namespace fletch
