#include <cstdarg>
#include <string>

#include "ToolPlatform.h"

namespace orvitel::tools {

void WriteFormatted(std::FILE* stream, const char* format, ...) {
  std::va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length > 0) {
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(length));
    WriteText(stream, text);
  }
  va_end(again);
}

}  // namespace orvitel::tools
