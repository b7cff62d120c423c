/*
 * Gives a test its own directory, removed with all its contents when the object goes, and reads
 * and writes whole files in binary so that bytes stay unchanged.
 */
#include "TempDir.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Paths.h"

namespace orvitel::testing {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The counter tells apart directories made by one process even at the same clock reading; the
  // stamp helps separate different runs.
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  std::filesystem::path base = std::filesystem::temp_directory_path();
  std::filesystem::path dir =
      base / ("orvitel-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  FPath = dir.string();
}

TempDir::~TempDir() {
  std::error_code error;
  // The error_code overload reports a failed removal without throwing, as an exception leaving a
  // destructor would end the program.
  std::filesystem::remove_all(FPath, error);
}

std::string TempDir::File(const std::string& name) const { return FPath + kPathDelimiter + name; }

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  WriteWholeFile(File(name), bytes);
}

std::string TempDir::Read(const std::string& name) const { return ReadWholeFile(File(name)); }

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace orvitel::testing
