#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gps/SentenceTable.h"

namespace orvitel::testing {
namespace {

// An owner with two kinds of sentence, as the reader will have once a second
// sentence is parsed: each parser writes down what it was given.
class TwoKinds {
 public:
  TwoKinds()
      : Table({
            {{RmcTalkers({"GP"}), kRmcType}, &TwoKinds::Rmc},
            {{RmcTalkers({"GN", "GP"}), kRmcType}, &TwoKinds::AnyRmc},
            {{RmcTalkers({"GP"}), "GGA"}, &TwoKinds::Gga},
        }) {}

  std::string Taken(const std::string& sentence) {
    Last = "none";
    Table.Dispatch(*this, sentence);
    return Last;
  }

 private:
  void Rmc(const std::string& s) { Last = "rmc " + s; }
  void AnyRmc(const std::string& s) { Last = "any rmc " + s; }
  void Gga(const std::string& s) { Last = "gga " + s; }

  std::string Last;
  SentenceTable<TwoKinds> Table;
};

TEST(SentenceTable, TheFirstRowWhoseTalkerAndTypeOpenTheSentenceTakesIt) {
  struct Case {
    std::string Sentence;
    std::string Taken;
  };
  const Case cases[] = {
      {"$GPRMC,1*00", "rmc $GPRMC,1*00"},  // the first of two rows that match
      {"$GPRMC,", "rmc $GPRMC,"},
      {"$GNRMC,1*00", "any rmc $GNRMC,1*00"},
      {"$GPGGA,1*00", "gga $GPGGA,1*00"},
      {"$GNGGA,1*00", "none"},  // the GGA row takes GP only
      {"$GLRMC,1*00", "none"},
      {"$GPGSV,1*00", "none"},
      {"$GPRMC", "none"},  // no comma after the type
      {"$GPRMCX,1", "none"},
      {"$GPRM,", "none"},
      {"$gprmc,1*00", "none"},
      {"$GPrmc,1*00", "none"},
      {"GPRMC,1*00", "none"},
      {"!GPRMC,1*00", "none"},
      {"", "none"},
      {"$", "none"},
  };
  TwoKinds owner;
  for (const Case& c : cases) EXPECT_EQ(owner.Taken(c.Sentence), c.Taken) << c.Sentence;
}

TEST(SentenceTable, NoRowsTakeNothing) {
  struct Owner {
    void Parse(const std::string&) { ++Calls; }
    int Calls = 0;
  } owner;
  const SentenceTable<Owner> empty({});
  EXPECT_FALSE(empty.Dispatch(owner, "$GPRMC,1*00"));
  const SentenceTable<Owner> one({{{RmcTalkers(), kRmcType}, &Owner::Parse}});
  EXPECT_TRUE(one.Dispatch(owner, "$GPRMC,1*00"));
  EXPECT_FALSE(one.Dispatch(owner, "$GNRMC,1*00"));
  EXPECT_EQ(owner.Calls, 1);
}

}  // namespace
}  // namespace orvitel::testing
