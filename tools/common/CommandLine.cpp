#include "CommandLine.h"

// The rules every Windows program's start-up code applies, and so what users
// rely on when they type a path:
//   - the program's name runs to the first space or tab, or is quoted; its
//     backslashes are plain characters;
//   - arguments are separated by spaces and tabs outside quotes;
//   - 2n backslashes before a quote are n backslashes, and the quote opens
//     or closes quoting; 2n+1 are n backslashes and a literal quote;
//     backslashes before anything else are themselves;
//   - inside quotes, "" is a literal quote and quoting goes on;
//   - "" alone is an empty argument.

namespace orvitel::tools {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipProgramName(std::string_view line) {
  size_t i = 0;
  bool quoted = false;
  for (; i < line.size(); ++i) {
    if (line[i] == '"')
      quoted = !quoted;
    else if (!quoted && IsBlank(line[i]))
      break;
  }
  return i;
}

}  // namespace

std::vector<CommandArgument> SplitCommandLine(std::string_view line) {
  std::vector<CommandArgument> arguments;
  size_t i = SkipProgramName(line);
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    CommandArgument argument;
    bool quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
      const char c = line[i];
      if (c == '\\') {
        size_t slashes = 0;
        while (i < line.size() && line[i] == '\\') ++slashes, ++i;
        if (i < line.size() && line[i] == '"') {
          argument.Text.append(slashes / 2, '\\');
          if (slashes % 2 == 1) {
            argument.Text += '"';
            ++i;
          }
          // An even count leaves the quote to the next turn.
        } else {
          argument.Text.append(slashes, '\\');
        }
        continue;
      }
      if (c == '"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          argument.Text += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
        continue;
      }
      if (!quoted && (c == '*' || c == '?')) argument.HasWildcard = true;
      argument.Text += c;
      ++i;
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

}  // namespace orvitel::tools
