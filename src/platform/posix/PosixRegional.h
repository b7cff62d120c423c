#pragma once
// The user's regional settings from the process locale (LC_TIME, LC_NUMERIC),
// as set by setlocale(LC_ALL, "") at start.

#include <string>

#include "core/RegionalSettings.h"

namespace orvitel {

RegionalSettings PosixRegionalSettings();

// A strftime format as a picture of the Windows letters; conversions without
// a picture letter are left out, literal letters are quoted.
std::string PictureFromStrftime(const std::string& format);

}  // namespace orvitel
