#pragma once
// A cue's text split into its lines, for the formats that mark a line break
// their own way: a text may hold CR LF, LF or CR between its lines.

#include <functional>
#include <string_view>

namespace orvitel {

// Hands each line of the text to the sink in turn, without its break; a text
// without a break is one line, an empty text one empty line.
void ForEachCueLine(std::string_view text, const std::function<void(std::string_view)>& sink);

}  // namespace orvitel
