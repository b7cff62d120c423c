#include "subtitles/LoggedPayload.h"

#include <cstdio>

#include "core/Cp1251.h"

namespace orvitel {

std::string LoggedPayload(const std::string& payload) {
  std::string line;
  const std::size_t shown =
      payload.size() < kLoggedPayloadLimit ? payload.size() : kLoggedPayloadLimit;
  line.reserve(shown + 32);
  for (std::size_t i = 0; i < shown; ++i) {
    const unsigned char c = static_cast<unsigned char>(payload[i]);
    if (c == '\r') {
      line += "\\r";
    } else if (c == '\n') {
      line += "\\n";
    } else if (c == '\t') {
      line += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      line += hex;
    } else {
      line += static_cast<char>(c);
    }
  }
  if (shown < payload.size())
    line += Cp1251("... (обрезано, всего ") + std::to_string(payload.size()) + Cp1251(" байт)");
  return line;
}

}  // namespace orvitel
