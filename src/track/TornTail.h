#pragma once
// The torn end of a day file. A power cut or a killed process can leave a
// record half written, or a tail of zeros where the file system had already
// made the file longer; records appended after such bytes can never be read.
// Whatever follows the last record that loads is moved to a side file beside
// the day file, never deleted, so that appends go on after whole records.

#include <cstdint>
#include <string>

namespace orvitel {

class TBinaryFile;

// The end of the last record that loads, reading the file from `from` (where
// a record begins) up to `size`. `size` when every record there loads.
int64_t EndOfLoadableRecords(const std::string& path, int64_t from, int64_t size);

// Copies the open day file's bytes from `from` to `size` into a new side file
// "<day file>.torn-<n>", n being the first number that names no file yet,
// then cuts the day file back to `from`. Returns the side file's name.
// Throws EInOutError; the day file is then as it was.
std::string MoveTornTail(TBinaryFile& file, int64_t from, int64_t size);

}  // namespace orvitel
