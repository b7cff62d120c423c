#pragma once
// orvitel-track export: day files as a GPX track or as CSV.

namespace orvitel::tools {

// argv[0] is "export"; returns the exit status.
int Export(int argc, char** argv);

}  // namespace orvitel::tools
