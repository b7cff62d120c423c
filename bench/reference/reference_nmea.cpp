// The yardstick of the parsing benchmark: a minimal NMEA decoder in plain C
// style, fed one byte at a time. It frames sentences from "$" to CR LF,
// checks the checksum of $GPRMC, takes time, date, status, speed and course,
// and prints the same lines as orvitel-nmea for each $GPRMC.
//   reference_nmea [FILE]

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Counts the stored characters from "$" through CR; LF is never stored. A sentence that needs more
// is dropped whole.
const int kMaxSentence = 82;

struct Decoder {
  char line[kMaxSentence + 1];
  int length = -1;  // -1: waiting for "$"
  // Bytes fed so far. A printed RMC line therefore carries the position just past its LF.
  unsigned long long offset = 0;
  unsigned long long parsed = 0;
  unsigned long long complete = 0;
  int status = 2;
};

// Accepts upper-case digits only; -1 marks anything else, so a lower-case checksum fails.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int TwoDigits(const char* p) {
  if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return -1;
  return (p[0] - '0') * 10 + (p[1] - '0');
}

// Days from 1970-01-01 of a civil date.
long DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day last: 1970-01-01 becomes year 1969, era
  // 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

// Inverse of DaysFromCivil. Here mp counts months from March = 0, so 10 and 11 are January and
// February, which belong to the next civil year.
void CivilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe) + static_cast<int>(era * 400) + (m <= 2);
}

void Rmc(Decoder& s) {
  char* text = s.line;
  const int n = s.length;
  // Counted before any check, so parsed minus complete is the number of $GPRMC sentences rejected
  // below.
  ++s.parsed;
  if (n < 11 || text[n - 3] != '*') return;
  const int high = Hex(text[n - 2]), low = Hex(text[n - 1]);
  if (high < 0 || low < 0) return;
  unsigned char sum = 0;
  // XOR of everything strictly between "$" and "*".
  for (int i = 1; i < n - 3; ++i) sum ^= static_cast<unsigned char>(text[i]);
  if (sum != high * 16 + low) return;
  text[n - 3] = '\0';
  // Fields between commas; the last one, before "*", does not count.
  const char* field[20] = {};
  int fields = 0;
  for (char* p = text; fields < 20;) {
    char* comma = std::strchr(p, ',');
    if (!comma) break;
    *comma = '\0';
    field[fields++] = p;
    p = comma + 1;
  }
  // Field 0 is "$GPRMC", 1 the time, 2 the status, 7 the speed, 8 the course and 9 the date as
  // ddmmyy. Ten fields need ten commas, so the date must be followed by one.
  if (fields < 10 || std::strlen(field[9]) != 6) return;
  const bool valid = std::strcmp(field[2], "A") == 0;
  const int day = TwoDigits(field[9]), month = TwoDigits(field[9] + 2),
            year = TwoDigits(field[9] + 4);
  if (std::strlen(field[1]) < 6) return;
  const int hour = TwoDigits(field[1]), minute = TwoDigits(field[1] + 2),
            second = TwoDigits(field[1] + 4);
  // The -1 of TwoDigits fails these ranges too. The day has no upper limit here.
  if (day < 1 || month < 1 || month > 12 || year < 0 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59)
    return;
  // Knots to km/h: "022.4" gives 41.4848. An empty field gives 0.
  const double speed = std::strtod(field[7], nullptr) * 1.852;
  const double course = std::strtod(field[8], nullptr);
  ++s.complete;
  s.status = valid ? 4 : 3;
  int y, m, d;
  // The round trip carries surplus days into the next month: 310424 is printed as 2024-05-01.
  CivilFromDays(DaysFromCivil(2000 + year, month, day), y, m, d);
  std::printf("RMC %llu %d %d %04d-%02d-%02dT%02d:%02d:%02d %.6f %.6f\n", s.offset, s.status,
              valid ? 1 : 0, y, m, d, hour, minute, second, speed, course);
}

void Feed(Decoder& s, char c) {
  ++s.offset;
  // A "$" restarts framing even inside a sentence, so a cut-off sentence does not spoil the next
  // one.
  if (c == '$') {
    s.line[0] = c;
    s.length = 1;
  } else if (s.length < 0) {
  } else if (c == '\n') {
    if (s.length > 0 && s.line[s.length - 1] == '\r') {
      s.line[--s.length] = '\0';
      if (std::strncmp(s.line, "$GPRMC,", 7) == 0) Rmc(s);
    }
    s.length = -1;
  } else if (s.length == kMaxSentence) {
    s.length = -1;
  } else {
    s.line[s.length++] = c;
  }
}

}  // namespace

int main(int argc, char** argv) {
  FILE* in = argc > 1 ? std::fopen(argv[1], "rb") : stdin;
  if (!in) return 2;
  Decoder s;
  char chunk[4096];
  std::size_t n;
  // The decoder keeps its state between chunks, so a sentence may straddle two reads.
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
    for (std::size_t i = 0; i < n; ++i) Feed(s, chunk[i]);
  std::printf("END %llu %llu %llu\n", s.offset, s.parsed, s.complete);
  return 0;
}
