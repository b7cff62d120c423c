#pragma once
// Why a video's name does not give its camera and start time, in words a
// user can act on.

#include <string>

namespace orvitel::tools {

// The part of a file name (no directories) that does not decode as
// CAM<n>_YYMMDD_HHMMSS_mmm.<ext>; empty for a name that decodes.
std::string VideoNameProblem(const std::string& name);

}  // namespace orvitel::tools
