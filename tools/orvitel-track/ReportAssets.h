#pragma once
// The style and the script of the day report, written into every page.

namespace orvitel::tools {

extern const char kReportStyle[];
extern const char kReportScript[];

}  // namespace orvitel::tools
