#include "gps/ComPortThread.h"

// Placeholder until the reader is written: never reads, never fresh.
namespace orvitel {

TComPortThread::TComPortThread(bool, const std::string&, int32_t, IPlatform&) {}
TComPortThread::~TComPortThread() = default;
void TComPortThread::Resume() {}
bool TComPortThread::GetData(long double& speed, long double& course, TDateTime& gpsTime) {
  speed = 0;
  course = 0;
  gpsTime = 0;
  return false;
}

}  // namespace orvitel
