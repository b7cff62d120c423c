#include "subtitles/CueLines.h"

namespace orvitel {

void ForEachCueLine(std::string_view text, const std::function<void(std::string_view)>& sink) {
  while (true) {
    const size_t end = text.find_first_of("\r\n");
    sink(text.substr(0, end));
    if (end == std::string_view::npos) return;
    const size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    text.remove_prefix(next);
  }
}

}  // namespace orvitel
