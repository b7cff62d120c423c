#include "gps/ReaderNote.h"

#include <cstdio>

namespace orvitel {

std::string NoteDate(TDateTime day) {
  const CivilDateTime c = DecodeDateTime(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.Year, c.Month, c.Day);
  return text;
}

}  // namespace orvitel
