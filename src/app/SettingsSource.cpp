#include "app/SettingsSource.h"

#include <memory>

#include "core/Cp1251.h"
#include "core/FileSystem.h"
#include "core/IniText.h"

namespace orvitel {
namespace {

ProfileLookup TextLookup(std::string text) {
  auto owned = std::make_shared<const std::string>(std::move(text));
  return [owned](const char* section, const char* key, const std::string& def) {
    return ProfileStringFromText(*owned, section, key, def);
  };
}

}  // namespace

SettingsSource OpenSettingsSource(IFormPlatform& platform, const std::string& path) {
  SettingsSource source;
  source.Lookup = [&platform, path](const char* section, const char* key, const std::string& def) {
    return platform.ReadProfileString(path, section, key, def);
  };
  // Only a regular file is read, and only its first megabyte: a pipe or a
  // device in its place would block the start or never end.
  const PathInfo info = PathInfoOf(path);
  if (info.Kind == PathKind::None) return source;
  if (info.Kind != PathKind::File) {
    source.Problem = Cp1251("Файл настроек ") + path +
                     Cp1251(" не является обычным файлом, используются значения по умолчанию");
    source.Lookup = [](const char*, const char*, const std::string& def) { return def; };
    return source;
  }
  const bool large = info.Size > static_cast<int64_t>(kLargestSettingsFile);
  if (large)
    source.Problem = Cp1251("Файл настроек ") + path + Cp1251(" больше ") +
                     std::to_string(kLargestSettingsFile) +
                     Cp1251(" байт, прочитано только начало");
  std::string bytes;
  if (!ReadFilePrefix(path, kLargestSettingsFile, bytes)) {
    if (large) source.Lookup = TextLookup(std::string());
    return source;
  }
  source.Encoding = IniEncodingOf(bytes);
  // The system's reader takes a file without a mark as code page 1251.
  if (large || *source.Encoding == IniEncoding::Utf8Unmarked)
    source.Lookup = TextLookup(IniTextForReading(bytes, *source.Encoding));
  return source;
}

std::string IniEncodingLogName(IniEncoding encoding) {
  switch (encoding) {
    case IniEncoding::Cp1251:
      return "cp1251";
    case IniEncoding::Utf8Marked:
      return Cp1251("UTF-8 с BOM");
    case IniEncoding::Utf8Unmarked:
      return Cp1251("UTF-8 без BOM");
    case IniEncoding::Utf16Marked:
      return "UTF-16";
  }
  return {};
}

}  // namespace orvitel
