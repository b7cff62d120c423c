/*
 * Looks a receiver status up in a table of texts converted on the first call and kept for the
 * program's run, so the returned references stay valid.
 */
#include "gps/GpsStatusText.h"

#include <iterator>

#include "core/Cp1251.h"
#include "gps/GpsStatus.h"

namespace orvitel {

const std::string& GpsStatusText(int32_t status, StatusWording wording) {
  // Indexed by the TGpsStatus value, so the order must follow that enum.
  static const std::string kTexts[] = {
      Cp1251("Внутреняя работа/открытие Com порта"),
      Cp1251("Некорректный Com порт"),
      Cp1251("Нет данных в Com порту"),
      Cp1251("GPS не захватил спутники"),
      std::string(),  // worded below
      Cp1251("Некорректные данные в COM порту"),
  };
  static const std::string kFixOkWindow = Cp1251("Nmea ОК");  // Cyrillic О and К
  static const std::string kFixOkSubtitle = Cp1251("GPS: ОК");
  static const std::string kNone;
  // Must precede the table lookup, where entry 4 is empty.
  if (status == gsFixOk) return wording == StatusWording::Window ? kFixOkWindow : kFixOkSubtitle;
  if (status < 0 || status >= static_cast<int32_t>(std::size(kTexts))) return kNone;
  return kTexts[status];
}

}  // namespace orvitel
