#pragma once
// The program's own reading of its command line, independent of the C
// run-time's: arguments are separated by blanks and control characters, a
// double quote opens or closes a quoted stretch (blanks inside it belong to
// the argument) and the quotes themselves are dropped. A backslash has no
// special meaning, so a Windows path ending in one survives unchanged.

#include <string>
#include <vector>

namespace orvitel {

// Every argument of the line, the program name included as element 0.
std::vector<std::string> SplitCommandLine(const std::string& line);

}  // namespace orvitel
