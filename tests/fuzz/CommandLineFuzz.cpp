// The program's own command-line splitting: arguments never hold a quote,
// and joining them again, quoted or bare, splits back to the same list.
#include <cstdint>
#include <string>
#include <vector>

#include "Check.h"
#include "platform/win32/CommandLine.h"

namespace orvitel::fuzz {
namespace {

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Every argument in quotes: nothing inside can split it.
std::string JoinQuoted(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& a : arguments) line += (line.empty() ? "\"" : " \"") + a + "\"";
  return line;
}

// Quotes only where an argument is empty or holds a separator, and then only
// around the separators, as people write "C:\My Videos"\x.avi.
std::string JoinSparingly(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& a : arguments) {
    if (!line.empty()) line += '\t';
    if (a.empty()) line += "\"\"";
    for (char c : a) line += IsSeparator(c) ? std::string("\"") + c + "\"" : std::string(1, c);
  }
  return line;
}

}  // namespace
}  // namespace orvitel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvitel::fuzz;
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> arguments = orvitel::SplitCommandLine(line);
  size_t kept = 0;
  for (const std::string& a : arguments) {
    Require(a.find('"') == std::string::npos, "quotes are dropped");
    kept += a.size();
  }
  Require(kept <= line.size(), "arguments come from the line's characters");
  Require(orvitel::SplitCommandLine(JoinQuoted(arguments)) == arguments,
          "quoted arguments split back as they were");
  Require(orvitel::SplitCommandLine(JoinSparingly(arguments)) == arguments,
          "sparingly quoted arguments split back as they were");
  return 0;
}
