#include "track/GpsDataType.h"
