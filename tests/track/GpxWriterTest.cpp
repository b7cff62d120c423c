#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ExportFixture.h"
#include "track/GpxWriter.h"

namespace orvitel {
namespace {

using testing::May17;
using testing::Point;
using testing::WithExtras;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string Gpx(const std::vector<TGpsDataType>& records) {
  std::ostringstream out;
  WriteGpx(out, records);
  return out.str();
}

// The number of points in each segment, in order.
std::vector<int> SegmentSizes(const std::string& gpx) {
  std::vector<int> sizes;
  std::istringstream lines(gpx);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<trkseg>") != std::string::npos) sizes.push_back(0);
    if (line.find("<trkpt ") != std::string::npos) {
      EXPECT_FALSE(sizes.empty()) << "a point outside a segment";
      if (!sizes.empty()) ++sizes.back();
    }
  }
  return sizes;
}

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"Orvitel\"\n"
    "  xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
    "  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
    "  xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\"\n"
    "  xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
    "http://www.topografix.com/GPX/1/1/gpx.xsd "
    "http://www.garmin.com/xmlschemas/TrackPointExtension/v2 "
    "http://www.garmin.com/xmlschemas/TrackPointExtensionv2.xsd\">\n"
    "  <trk>\n";

TEST(GpxWriter, WritesTheTrackPointsOfADrive) {
  const std::vector<TGpsDataType> drive = {
      Point(May17(10, 45, 1), GeoPosition{55.7558, 37.6173}, 36, 271),
      Point(May17(10, 45, 2), std::nullopt, 40, 272),  // no position: no point
      Point(May17(10, 45, 3, 250), GeoPosition{-33.86882, -151.2093}, 12.3, 359.6),
      Point(0, GeoPosition{0, 1e-9}, kNaN, kNaN),  // no fix time, speed or course
  };
  EXPECT_EQ(Gpx(drive), kHead +
                            "    <trkseg>\n"
                            "      <trkpt lat=\"55.755800000\" lon=\"37.617300000\">\n"
                            "        <time>2024-05-17T10:45:01Z</time>\n"
                            "        <extensions>\n"
                            "          <gpxtpx:TrackPointExtension>\n"
                            "            <gpxtpx:speed>10</gpxtpx:speed>\n"
                            "            <gpxtpx:course>271</gpxtpx:course>\n"
                            "          </gpxtpx:TrackPointExtension>\n"
                            "        </extensions>\n"
                            "      </trkpt>\n"
                            "      <trkpt lat=\"-33.868820000\" lon=\"-151.209300000\">\n"
                            "        <time>2024-05-17T10:45:03.250Z</time>\n"
                            "        <extensions>\n"
                            "          <gpxtpx:TrackPointExtension>\n"
                            "            <gpxtpx:speed>3.416667</gpxtpx:speed>\n"
                            "            <gpxtpx:course>359.6</gpxtpx:course>\n"
                            "          </gpxtpx:TrackPointExtension>\n"
                            "        </extensions>\n"
                            "      </trkpt>\n"
                            "      <trkpt lat=\"0.000000000\" lon=\"0.000000001\">\n"
                            "      </trkpt>\n"
                            "    </trkseg>\n"
                            "  </trk>\n"
                            "</gpx>\n");
}

// Altitude, satellites and HDOP in GPX 1.1's own elements and their schema's
// order; a point whose record holds none of them is written as before.
TEST(GpxWriter, ReceiverExtrasGoInTheirElementsInSchemaOrder) {
  const TGpsDataType plain = Point(May17(10, 45, 1), GeoPosition{55.7558, 37.6173});
  TGpsDataType notHeld = plain;
  notHeld.Sample.Altitude = 151.5;  // not in the record's bytes: not written
  const std::vector<TGpsDataType> drive = {
      WithExtras(plain, 9, 0.88, 151.5, 2),
      WithExtras(plain, 11, 1.25, -12.375, 1),
      WithExtras(plain, {}, {}, 0, {}),
      WithExtras(plain, {}, {}, {}, {}),
      notHeld,
  };
  const std::string point = "      <trkpt lat=\"55.755800000\" lon=\"37.617300000\">\n";
  const std::string time = "        <time>2024-05-17T10:45:01Z</time>\n";
  const std::string extensions =
      "        <extensions>\n"
      "          <gpxtpx:TrackPointExtension>\n"
      "            <gpxtpx:speed>0</gpxtpx:speed>\n"
      "            <gpxtpx:course>0</gpxtpx:course>\n"
      "          </gpxtpx:TrackPointExtension>\n"
      "        </extensions>\n"
      "      </trkpt>\n";
  EXPECT_EQ(Gpx(drive), kHead + "    <trkseg>\n" + point + "        <ele>151.5</ele>\n" + time +
                            "        <fix>dgps</fix>\n        <sat>9</sat>\n"
                            "        <hdop>0.88</hdop>\n" +
                            extensions + point + "        <ele>-12.375</ele>\n" + time +
                            "        <sat>11</sat>\n        <hdop>1.25</hdop>\n" + extensions +
                            point + "        <ele>0</ele>\n" + time + extensions + point + time +
                            extensions + point + time + extensions +
                            "    </trkseg>\n  </trk>\n</gpx>\n");
}

TEST(GpxWriter, NoPointsLeaveAnEmptyTrack) {
  EXPECT_EQ(Gpx({}), kHead + "  </trk>\n</gpx>\n");
  EXPECT_EQ(Gpx({Point(May17(10, 0, 0), std::nullopt)}), kHead + "  </trk>\n</gpx>\n");
}

TEST(GpxWriter, APauseOfMoreThanTenSecondsOrATimeGoingBackStartsASegment) {
  struct Row {
    const char* legend;
    std::vector<double> seconds;  // GPS time of each point after 10:00; < 0: no position
    std::vector<int> segments;
  };
  constexpr double kNoPosition = -1;
  const Row rows[] = {
      {"a second apart", {0, 1, 2, 3}, {4}},
      {"exactly ten seconds", {0, 10, 20}, {3}},
      {"a millisecond more", {0, 10.001, 11}, {1, 2}},
      {"the same second twice", {0, 1, 1, 2}, {4}},
      {"time goes back", {5, 6, 4, 5}, {2, 2}},
      {"two pauses", {0, 30, 31, 100}, {1, 2, 1}},
      {"a record without position does not bridge a pause", {0, kNoPosition, 5, 20}, {2, 1}},
  };
  for (const Row& row : rows) {
    std::vector<TGpsDataType> drive;
    for (double s : row.seconds) {
      const int ms = static_cast<int>(s * 1000 + 0.5);
      drive.push_back(Point(May17(10, 0, ms / 1000, ms % 1000),
                            s < 0 ? std::nullopt : std::optional(GeoPosition{55, 37})));
    }
    EXPECT_EQ(SegmentSizes(Gpx(drive)), row.segments) << row.legend;
  }
}

TEST(GpxWriter, PointsWithoutAUsableTimeKeepTheirPlaceWithoutTime) {
  const TDateTime kYear10000 = 2958466.0;
  for (double gps : {0.0, -1.0, kNaN, std::numeric_limits<double>::infinity(), kYear10000}) {
    const std::string gpx =
        Gpx({Point(May17(10, 0, 0), GeoPosition{55, 37}), Point(gps, GeoPosition{55.1, 37.1}),
             Point(May17(10, 0, 5), GeoPosition{55.2, 37.2})});
    EXPECT_EQ(SegmentSizes(gpx), std::vector<int>{3}) << gps;
    EXPECT_EQ(gpx.find("<time>", gpx.find("lat=\"55.100000000\"")),
              gpx.find("<time>2024-05-17T10:00:05Z</time>"))
        << gps;
  }
  // The last moment before the year 10000 is still a time.
  EXPECT_NE(Gpx({Point(kYear10000 - 1.0 / 86400000, GeoPosition{1, 1})})
                .find("<time>9999-12-31T23:59:59.999Z</time>"),
            std::string::npos);
}

TEST(GpxWriter, SpeedInMetresPerSecondAndCourseWithinACircle) {
  struct Row {
    double speed;
    double heading;
    const char* extension;  // nullptr: no extensions element
  };
  const Row rows[] = {
      {0, 0, "<gpxtpx:speed>0</gpxtpx:speed>\n            <gpxtpx:course>0</gpxtpx:course>"},
      {100, 360,
       "<gpxtpx:speed>27.777778</gpxtpx:speed>\n"
       "            <gpxtpx:course>0</gpxtpx:course>"},
      {-1, -90, "<gpxtpx:course>270</gpxtpx:course>"},
      {7.2, 725, "<gpxtpx:speed>2</gpxtpx:speed>\n            <gpxtpx:course>5</gpxtpx:course>"},
      {kNaN, 359.9999999, "<gpxtpx:course>0</gpxtpx:course>"},
      {3.6, kNaN, "<gpxtpx:speed>1</gpxtpx:speed>\n          </gpxtpx"},
      {std::numeric_limits<double>::infinity(), kNaN, nullptr},
  };
  for (const Row& row : rows) {
    const std::string gpx =
        Gpx({Point(May17(10, 0, 0), GeoPosition{1, 2}, row.speed, row.heading)});
    if (row.extension == nullptr)
      EXPECT_EQ(gpx.find("<extensions>"), std::string::npos) << row.speed << " " << row.heading;
    else
      EXPECT_NE(gpx.find(row.extension), std::string::npos)
          << row.speed << " " << row.heading << "\n"
          << gpx;
  }
}

}  // namespace
}  // namespace orvitel
