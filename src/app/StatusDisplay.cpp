#include <string>

#include "app/Orvitel.h"
#include "clock/ClockOffset.h"
#include "core/Cp1251.h"
#include "gps/GpsStatusText.h"

namespace orvitel {

// The labels only read the reader's state; nothing else of the form changes.
void TOrvitel::Timer1Timer() {
  // Converted once: the tick runs ten times a second all day.
  static const std::string kStopped = Cp1251("Поток остановлен.");
  static const std::string kNoStatus = Cp1251("Статуа нет, поток остановлен.");
  static const std::string kFresh = Cp1251("Есть точные данные: ");
  static const std::string kStale = Cp1251("Точных данных нет. Есть старые, либо неверные: ");
  const long double offset = ZoneOffsetDays(FPlatform.GetTimeZoneBiases().BiasInEffect());
  if (!FComThread) {
    Captions.Label1 = kStopped;
    Captions.Label2 = kNoStatus;
    Captions.Label1Shows.reset();
    return;
  }
  long double speed = 0;
  long double course = 0;
  TDateTime gpsTime = 0;
  const bool fresh = FComThread->GetData(speed, course, gpsTime);
  const TDateTime localGpsTime = static_cast<TDateTime>(gpsTime + offset);
  const FormCaptions::FixShown shows{fresh, localGpsTime, speed, course};
  if (Captions.Label1Shows != shows) {
    Captions.Label1 = (fresh ? kFresh : kStale) + DateTimeToStr(localGpsTime, FRegional) + "; " +
                      FloatToStr(speed, FRegional) + "; " + FloatToStr(course, FRegional);
    Captions.Label1Shows = shows;
  }
  const std::string& status = GpsStatusText(FComThread->FStatus.load(), StatusWording::Window);
  if (!status.empty()) Captions.Label2 = status;
}

}  // namespace orvitel
