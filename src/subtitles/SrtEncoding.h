#pragma once
// How an SRT file holds its text. The program's text is code page 1251
// throughout; some players read subtitles only as UTF-8, so the file may be
// written in UTF-8 instead, with a byte-order mark that tells them so.

#include <optional>
#include <string>
#include <string_view>

namespace orvitel {

enum class SrtEncoding { Cp1251, Utf8 };

// The setting's spelling: "cp1251" or "utf-8".
const char* SrtEncodingName(SrtEncoding encoding);
// The encoding a spelling names, whatever the case of its letters.
std::optional<SrtEncoding> SrtEncodingFromName(std::string_view name);

// What the file begins with: nothing, or the UTF-8 byte-order mark.
std::string_view SrtPreamble(SrtEncoding encoding);
// Appends text of code page 1251 in the file's encoding.
void AppendSrtText(std::string& out, std::string_view cp1251, SrtEncoding encoding);

}  // namespace orvitel
