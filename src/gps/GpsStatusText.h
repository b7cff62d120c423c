#pragma once

#include <cstdint>
#include <string>

namespace orvitel {

// The status window and the subtitles word a working fix differently; every
// other status reads the same in both.
enum class StatusWording { Window, Subtitle };

// The words for a receiver status (code page 1251); empty for a value that
// is no status.
const std::string& GpsStatusText(int32_t status, StatusWording wording);

}  // namespace orvitel
