#pragma once
// Which framed sentences are taken, and by which parser. A row names the
// talkers and the three-letter sentence type it takes; a sentence is taken
// by the first row whose address opens it: "$", one of the row's talkers,
// the type and a comma, exactly (upper case, comma included). A sentence no
// row takes is the owner's to report as dropped.
//
// A new sentence is a row in its owner's table and a parser beside the
// others; the framing does not change.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gps/RmcTalkers.h"

namespace orvitel {

inline constexpr std::string_view kRmcType = "RMC";
inline constexpr std::string_view kGgaType = "GGA";
inline constexpr std::string_view kGnsType = "GNS";

struct SentenceAddress {
  RmcTalkers Talkers;
  std::string_view Type;  // three upper-case letters

  bool Opens(std::string_view sentence) const {
    constexpr std::size_t kTypeAt = 3;
    return sentence.size() > kTypeAt + Type.size() && Talkers.SentBy(sentence) &&
           sentence.compare(kTypeAt, Type.size(), Type) == 0 &&
           sentence[kTypeAt + Type.size()] == ',';
  }
};

// Owner is the class whose member functions parse the sentences taken.
template <class Owner>
class SentenceTable {
 public:
  using Parser = void (Owner::*)(const std::string& sentence);
  struct Row {
    SentenceAddress Address;
    Parser Parse;
  };

  explicit SentenceTable(std::vector<Row> rows) : FRows(std::move(rows)) {}

  // Hands the sentence to the parser of the first row that takes it; false
  // when no row does.
  bool Dispatch(Owner& owner, const std::string& sentence) const {
    for (const Row& row : FRows) {
      if (row.Address.Opens(sentence)) {
        (owner.*row.Parse)(sentence);
        return true;
      }
    }
    return false;
  }

 private:
  std::vector<Row> FRows;
};

}  // namespace orvitel
