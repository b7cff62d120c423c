#include <string>

#include "app/Orvitel.h"
#include "clock/ClockOffset.h"
#include "core/Cp1251.h"
#include "gps/GpsStatus.h"

namespace orvitel {
namespace {

std::string StatusText(int32_t status) {
  switch (status) {
    case gsStarting:
      return Cp1251("Внутреняя работа/открытие Com порта");
    case gsBadPort:
      return Cp1251("Некорректный Com порт");
    case gsNoData:
      return Cp1251("Нет данных в Com порту");
    case gsNoFix:
      return Cp1251("GPS не захватил спутники");
    case gsFixOk:
      return Cp1251("Nmea ОК");  // Cyrillic О and К
    case gsBadData:
      return Cp1251("Некорректные данные в COM порту");
    default:
      return {};
  }
}

}  // namespace

// The labels only read the reader's state; nothing else of the form changes.
void TOrvitel::Timer1Timer() {
  const TimeZoneBiases zone = FPlatform.GetTimeZoneBiases();
  const long double offset = ZoneOffsetDays(zone.Bias, zone.DaylightBias);
  if (!FComThread) {
    Label1 = Cp1251("Поток остановлен.");
    Label2 = Cp1251("Статуа нет, поток остановлен.");
    return;
  }
  long double speed = 0;
  long double course = 0;
  TDateTime gpsTime = 0;
  const bool fresh = FComThread->GetData(speed, course, gpsTime);
  const TDateTime localGpsTime = static_cast<TDateTime>(gpsTime + offset);
  Label1 = (fresh ? Cp1251("Есть точные данные: ")
                  : Cp1251("Точных данных нет. Есть старые, либо неверные: ")) +
           DateTimeToStr(localGpsTime, FRegional) + "; " + FloatToStr(speed, FRegional) + "; " +
           FloatToStr(course, FRegional);
  const std::string status = StatusText(FComThread->FStatus.load());
  if (!status.empty()) Label2 = status;
}

}  // namespace orvitel
