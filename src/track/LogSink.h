#pragma once
// Where the libraries' log lines go, and the levels they are written at. The
// LogLevel setting keeps the lines whose level is at most its value.

#include <cstdint>
#include <functional>
#include <string>

namespace orvitel {

// Receives a log message and its level.
using LogSink = std::function<void(const std::string& message, int32_t level)>;

inline constexpr int32_t kLogErrors = 1;    // failures, warnings, start and finish
inline constexpr int32_t kLogReports = 5;   // the settings in force, subtitle and clock reports
inline constexpr int32_t kLogCommands = 8;  // the commands a peer sends

}  // namespace orvitel
