// Command payloads against the two-row table read position by position:
//   "QustomText" 0-9 "=" value   (12 characters at least)
//   "Text" 1-8 "=" value         (6 characters at least)
#include <cstdint>
#include <string>
#include <string_view>

#include "Check.h"
#include "subtitles/KestrovanCommand.h"

namespace orvitel::fuzz {
namespace {

KestrovanCommand Reference(std::string_view p) {
  using Kind = KestrovanCommand::Kind;
  if (p.size() >= 12 && p.substr(0, 10) == "QustomText" && p[11] == '=' && p[10] >= '0' &&
      p[10] <= '9')
    return {Kind::SetCustomText, p[10] - '0', p.substr(12)};
  if (p.size() >= 6 && p.substr(0, 4) == "Text" && p[5] == '=' && p[4] >= '1' && p[4] <= '8')
    return {Kind::ReplaceTemplate, p[4] - '0', p.substr(6)};
  return {};
}

}  // namespace
}  // namespace orvitel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string payload(reinterpret_cast<const char*>(data), size);
  const orvitel::KestrovanCommand got = orvitel::ParseKestrovanCommand(payload);
  const orvitel::KestrovanCommand expected = orvitel::fuzz::Reference(payload);
  orvitel::fuzz::Require(got.kind == expected.kind, "the command's kind");
  orvitel::fuzz::Require(got.Index == expected.Index, "the command's number");
  orvitel::fuzz::Require(got.Value == expected.Value, "the command's value, every byte of it");
  return 0;
}
