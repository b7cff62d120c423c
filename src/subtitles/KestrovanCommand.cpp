#include "subtitles/KestrovanCommand.h"

#include "subtitles/TextSlots.h"

namespace orvitel {
namespace {

// One command form: a fixed prefix, one digit in [lowest, highest], "=", the value.
struct CommandForm {
  std::string_view Prefix;
  char Lowest;
  char Highest;
  KestrovanCommand::Kind Kind;
};

constexpr CommandForm kForms[] = {
    {"QustomText", '0', '9', KestrovanCommand::Kind::SetCustomText},
    {"Text", '1', kLastSlotDigit, KestrovanCommand::Kind::ReplaceTemplate},
};

}  // namespace

KestrovanCommand ParseKestrovanCommand(std::string_view payload) {
  for (const CommandForm& form : kForms) {
    const size_t digitAt = form.Prefix.size();
    const size_t equalsAt = digitAt + 1;
    if (payload.size() <= equalsAt) continue;
    if (payload.substr(0, digitAt) != form.Prefix) continue;
    if (payload[equalsAt] != '=') continue;
    const char digit = payload[digitAt];
    if (digit < form.Lowest || digit > form.Highest) continue;
    return {form.Kind, digit - '0', payload.substr(equalsAt + 1)};
  }
  return {};
}

}  // namespace orvitel
