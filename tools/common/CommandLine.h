#pragma once
// A Windows command line split into arguments as the C run-time splits it,
// told apart by whether each has a wildcard outside quotes.

#include <string>
#include <string_view>
#include <vector>

namespace orvitel::tools {

struct CommandArgument {
  std::string Text;
  // A '*' or '?' outside quotes: the argument names the files it matches.
  bool HasWildcard = false;
};

// The arguments after the program's name. The text is UTF-8 (or any encoding
// whose bytes below 0x80 are ASCII): the rules look at spaces, tabs, quotes
// and backslashes only.
std::vector<CommandArgument> SplitCommandLine(std::string_view line);

}  // namespace orvitel::tools
