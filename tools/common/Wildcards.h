#pragma once
// Wildcards in a tool's arguments, expanded as Windows programs expand them
// (a Windows shell leaves that to the program).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"

namespace orvitel::tools {

// '*' is any run of characters, '?' one character; letters A-Z match in
// either case. As on Windows, a name without a dot also matches as if it
// ended in one, so "*.*" is every name.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// The names in a folder, nullopt when it cannot be read.
using FolderLister = std::function<std::optional<std::vector<std::string>>(const std::string&)>;

// Each argument with a wildcard in its last part becomes the names it
// matches in that folder, in name order, behind the folder as typed. One that
// matches nothing stays as typed, so that the tool says no such file is
// there; so does one with a wildcard in a folder's part.
std::vector<std::string> ExpandWildcards(const std::vector<CommandArgument>& arguments,
                                         const FolderLister& list);

}  // namespace orvitel::tools
