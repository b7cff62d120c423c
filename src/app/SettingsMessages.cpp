#include "app/OrvitelSettings.h"
#include "core/Cp1251.h"

namespace orvitel {
namespace {

constexpr char kPortNotSetMessage[] = "COM port is not set. exiting";

std::string NotANumberLine(const SettingsMessage& message) {
  return Cp1251("Ошибка: неверное значение ") + message.Key + " '" + message.Value +
         Cp1251("', используется ") + message.Taken;
}

}  // namespace

// The lines the program has always written stay as they were; the line that
// names the key and the value taken was added beside them.
std::vector<std::string> SettingsLogLines(const SettingsMessage& message) {
  switch (message.Kind) {
    case SettingsProblem::PortNotSet:
      return {kPortNotSetMessage};
    case SettingsProblem::NotANumber:
      if (message.Key == "MinSpeed")
        return {Cp1251("Ошибка: '") + message.Retried + "' is not a valid floating point value",
                NotANumberLine(message)};
      return {NotANumberLine(message)};
    case SettingsProblem::BadRmcTalkers:
      return {Cp1251("Ошибка: неверный список RmcTalkers '") + message.Value +
              Cp1251("', используется ") + message.Taken};
    case SettingsProblem::BadSrtEncoding:
      return {Cp1251("Ошибка: '") + message.Value +
              "' is not a valid SrtEncoding (cp1251 or utf-8), " + message.Taken + " is used"};
    case SettingsProblem::BadSubtitleFormats:
      return {Cp1251("Ошибка: неверный список SubtitleFormats '") + message.Value +
              Cp1251("' (srt, vtt, ass, gpx, csv через запятую), используется ") + message.Taken};
  }
  return {};
}

}  // namespace orvitel
