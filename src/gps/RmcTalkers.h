#pragma once
// Which talkers' sentences the reader takes: "$GP" from a GPS-only receiver,
// "$GN" from one that combines several constellations. Named after the
// setting that lists them; "*" there takes every talker.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvitel {

class RmcTalkers {
 public:
  RmcTalkers() = default;  // GP only
  // Two-letter IDs, or kAnyTalker; an entry of another length never matches.
  explicit RmcTalkers(const std::vector<std::string>& ids);

  // The sentence starts "$" and an accepted talker ID.
  bool SentBy(std::string_view sentence) const {
    if (sentence.size() < 3 || sentence[0] != '$') return false;
    if (FAny) return IsTalkerLetter(sentence[1]) && IsTalkerLetter(sentence[2]);
    for (std::size_t i = 0; i + 1 < FPairs.size(); i += 2)
      if (sentence[1] == FPairs[i] && sentence[2] == FPairs[i + 1]) return true;
    return false;
  }

  // The IDs as the setting writes them: "GP", "GN,GP" or "*".
  std::string Listed() const;

 private:
  static bool IsTalkerLetter(char c) { return c >= 'A' && c <= 'Z'; }

  bool FAny = false;
  // The IDs one after another: short enough to need no allocation, and
  // looked at for every sentence.
  std::string FPairs = "GP";
};

inline constexpr char kAnyTalker[] = "*";

// "GN,GP" as a list of two-letter talker IDs; nullopt unless every entry is
// two upper-case letters or "*" (blanks around an entry allowed).
std::optional<std::vector<std::string>> ParseRmcTalkers(const std::string& text);

}  // namespace orvitel
