#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ExportFixture.h"
#include "track/CsvWriter.h"

namespace orvitel {
namespace {

using testing::May17;
using testing::Point;
using testing::WithExtras;

std::string Csv(const std::vector<TGpsDataType>& records) {
  std::ostringstream out;
  WriteCsv(out, records);
  return out.str();
}

TEST(CsvWriter, WritesEveryRecordWithOrWithoutPosition) {
  TGpsDataType noFix = Point(0, std::nullopt, 0, 0);
  noFix.LocalTime = May17(13, 44, 59, 900);
  noFix.Sample.Status = 1;
  TGpsDataType odd = Point(May17(10, 45, 4), GeoPosition{0, -0.5},
                           std::numeric_limits<double>::quiet_NaN(), -12.25);
  odd.LocalTime = std::numeric_limits<double>::infinity();
  const std::vector<TGpsDataType> drive = {
      noFix,
      Point(May17(10, 45, 1), GeoPosition{55.7558, 37.6173}, 36, 271),
      Point(May17(10, 45, 2, 500), std::nullopt, 40.5, 360),
      odd,
  };
  EXPECT_EQ(
      Csv(drive),
      "local_time,gps_time,latitude,longitude,speed_kmh,course,status\r\n"
      "2024-05-17T13:44:59.900,,,,0,0,1\r\n"
      "2024-05-17T13:45:01.000,2024-05-17T10:45:01.000Z,55.755800000,37.617300000,36,271,4\r\n"
      "2024-05-17T13:45:02.500,2024-05-17T10:45:02.500Z,,,40.5,360,4\r\n"
      ",2024-05-17T10:45:04.000Z,0.000000000,-0.500000000,,-12.25,4\r\n");
}

// Four columns more, only when a record holds the receiver's extras; a
// record without them then has them empty.
TEST(CsvWriter, ReceiverExtrasAddColumnsOnlyWhenARecordHoldsThem) {
  const TGpsDataType plain = Point(May17(10, 45, 1), std::nullopt, 36, 271);
  TGpsDataType notHeld = plain;
  notHeld.Sample.Satellites = 9;
  const std::string line = "2024-05-17T13:45:01.000,2024-05-17T10:45:01.000Z,,,36,271,4";
  EXPECT_EQ(Csv({plain, notHeld}),
            "local_time,gps_time,latitude,longitude,speed_kmh,course,status\r\n" + line + "\r\n" +
                line + "\r\n");
  EXPECT_EQ(Csv({plain, WithExtras(plain, 9, 0.88, -12.5, 2), WithExtras(plain, 11, {}, {}, {})}),
            "local_time,gps_time,latitude,longitude,speed_kmh,course,status,"
            "satellites,hdop,altitude_m,fix_quality\r\n" +
                line + ",,,,\r\n" + line + ",9,0.88,-12.5,2\r\n" + line + ",11,,,\r\n");
}

TEST(CsvWriter, NoRecordsLeaveTheHeader) {
  EXPECT_EQ(Csv({}), "local_time,gps_time,latitude,longitude,speed_kmh,course,status\r\n");
}

}  // namespace
}  // namespace orvitel
