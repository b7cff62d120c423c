#pragma once
// The small pieces of text a day report is made of: escaped HTML, file links,
// times and figures. Numbers always with a '.' decimal point, so both targets
// write the same page whatever the locale.

#include <cstdint>
#include <string>

namespace orvitel::tools {

// Text for an HTML element or a quoted attribute.
std::string EscapeHtml(const std::string& text);
std::string Base64(const std::string& bytes);

// The href that reaches target (a path as the user gave it) from a page
// written to pagePath (empty: standard output). An absolute target becomes a
// file URL; a relative one is taken from the page's folder when that folder
// is a relative path too, and as it is otherwise.
std::string LinkFromPage(const std::string& target, const std::string& pagePath);

// The file name of a path, after the system's separators and after '/',
// which the Windows build takes as a separator too.
std::string FileNameOf(const std::string& path);

// "hh:mm:ss" and "yyyy-mm-dd" of a local time in milliseconds.
std::string ClockText(int64_t ms);
std::string DateText(int64_t ms);
// "h:mm:ss" of a length of time.
std::string DurationText(int64_t ms);
// "850 m", "12.4 km".
std::string DistanceText(double metres);

}  // namespace orvitel::tools
