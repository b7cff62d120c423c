#pragma once
// One GPS sample and the custom texts in force when it was taken: the live
// record of the running program and the unit of the daily track files.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"

namespace orvitel {

struct TCustomText {
  std::string Text;
  int32_t Index = 0;
};

class TGpsDataType {
 public:
  TDateTime LocalTime = 0;
  TDateTime GpsTime = 0;
  double Speed = 0;
  double Heading = 0;
  uint8_t Status = 0;
  double TzBias = 0;
  std::array<uint8_t, 10> Extra1{};  // reserved: carried through files untouched
  std::array<uint8_t, 10> Extra2{};
  std::vector<TCustomText> CustomTexts;

  // The text of the first entry with this index, or nullptr.
  const std::string* FindCustomText(int32_t index) const;
  std::string* FindCustomText(int32_t index);
};

}  // namespace orvitel
