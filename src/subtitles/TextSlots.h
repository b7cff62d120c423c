#pragma once
// The template slots: one per camera, whose videos are named CAM1.. and
// whose live texts go to the same numbered subtitle of the capture program.

#include <array>
#include <string>

namespace orvitel {

inline constexpr int kTextSlots = 8;  // slots 1..kTextSlots
// The highest slot as the digit that names it in a video name or a command.
inline constexpr char kLastSlotDigit = static_cast<char>('0' + kTextSlots);
static_assert(kTextSlots <= 9, "a slot is named by one digit");

// A text for each slot, indexed by its number; [0] unused.
using SlotTexts = std::array<std::string, kTextSlots + 1>;

}  // namespace orvitel
