#pragma once

#include <cstddef>
#include <string>

namespace orvitel {

// At most this many bytes of a payload reach the log.
inline constexpr std::size_t kLoggedPayloadLimit = 512;

// A payload from another window as it may appear in one log line: control
// bytes shown as \r, \n, \t or \xNN, so that a peer cannot start lines of
// its own, and anything past the limit replaced by a note of the full size.
std::string LoggedPayload(const std::string& payload);

}  // namespace orvitel
