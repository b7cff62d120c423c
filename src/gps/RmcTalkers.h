#pragma once
// Which talkers' sentences the reader takes: "$GP" from a GPS-only receiver,
// "$GN" from one that combines several constellations. Named after the
// setting that lists them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvitel {

class RmcTalkers {
 public:
  RmcTalkers() = default;  // GP only
  // Two-letter IDs; an entry of another length never matches.
  explicit RmcTalkers(const std::vector<std::string>& ids);

  // The sentence starts "$" and an accepted talker ID.
  bool SentBy(std::string_view sentence) const {
    if (sentence.size() < 3 || sentence[0] != '$') return false;
    for (std::size_t i = 0; i + 1 < FPairs.size(); i += 2)
      if (sentence[1] == FPairs[i] && sentence[2] == FPairs[i + 1]) return true;
    return false;
  }

 private:
  // The IDs one after another: short enough to need no allocation, and
  // looked at for every sentence.
  std::string FPairs = "GP";
};

// "GN,GP" as a list of two-letter talker IDs; nullopt unless every entry is
// two upper-case letters (blanks around an entry allowed).
std::optional<std::vector<std::string>> ParseRmcTalkers(const std::string& text);

}  // namespace orvitel
