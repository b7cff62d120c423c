#include "gps/RmcTalkers.h"

namespace orvitel {
namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

RmcTalkers::RmcTalkers(const std::vector<std::string>& ids) : FPairs() {
  for (const std::string& id : ids) {
    if (id == kAnyTalker) FAny = true;
    if (id.size() == 2) FPairs += id;
  }
}

std::string RmcTalkers::Listed() const {
  if (FAny) return kAnyTalker;
  std::string text;
  for (std::size_t i = 0; i + 1 < FPairs.size(); i += 2) {
    if (!text.empty()) text += ',';
    text += FPairs.substr(i, 2);
  }
  return text;
}

std::optional<std::vector<std::string>> ParseRmcTalkers(const std::string& text) {
  std::vector<std::string> talkers;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string entry =
        Trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    const bool id = entry.size() == 2 && entry[0] >= 'A' && entry[0] <= 'Z' && entry[1] >= 'A' &&
                    entry[1] <= 'Z';
    if (!id && entry != kAnyTalker) return std::nullopt;
    talkers.push_back(entry);
    if (comma == std::string::npos) return talkers;
    start = comma + 1;
  }
}

}  // namespace orvitel
