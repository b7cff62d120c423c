#include "track/GpsDataType.h"

namespace orvitel {

const std::string* TGpsDataType::FindCustomText(int32_t index) const {
  for (const TCustomText& entry : CustomTexts)
    if (entry.Index == index) return &entry.Text;
  return nullptr;
}

std::string* TGpsDataType::FindCustomText(int32_t index) {
  for (TCustomText& entry : CustomTexts)
    if (entry.Index == index) return &entry.Text;
  return nullptr;
}

}  // namespace orvitel
