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
  GpsSample sample;
  const bool fresh = FComThread->GetData(sample);
  const TDateTime localGpsTime = static_cast<TDateTime>(sample.GpsTime + offset);
  const FormCaptions::FixShown shows{fresh, localGpsTime, sample.Speed, sample.Course};
  if (Captions.Label1Shows != shows) {
    Captions.Label1 = (fresh ? kFresh : kStale) + DateTimeToStr(localGpsTime, FRegional) + "; " +
                      FloatToStr(sample.Speed, FRegional) + "; " +
                      FloatToStr(sample.Course, FRegional);
    Captions.Label1Shows = shows;
  }
  const std::string& status = GpsStatusText(FComThread->FStatus.load(), StatusWording::Window);
  if (!status.empty()) Captions.Label2 = status;
}

}  // namespace orvitel
