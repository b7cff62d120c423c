#pragma once
// The commands another window may send us as WM_COPYDATA of kind 2:
//   "QustomText" N "=" value   N 0..9   sets custom text N of the live record
//   "Text" N "=" value         N 1..8   replaces template slot N
// Comparisons are byte for byte and case-sensitive; the value may be empty
// and is taken as it comes, zero bytes included. Anything else is no command.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvitel {

// The kinds of WM_COPYDATA we send and take (the message's dwData).
inline constexpr uintptr_t kCopyDataText = 1;
inline constexpr uintptr_t kCopyDataCommand = 2;

struct KestrovanCommand {
  enum class Kind { None, SetCustomText, ReplaceTemplate };
  Kind kind = Kind::None;
  int32_t Index = 0;
  // Part of the payload, which must outlive it: a value of any size is not
  // copied before its user has decided how much of it to keep.
  std::string_view Value;
};

KestrovanCommand ParseKestrovanCommand(std::string_view payload);

}  // namespace orvitel
