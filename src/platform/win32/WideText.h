#pragma once
// Our text is code page 1251 whatever the user's ANSI code page is, so
// anything put on screen is converted to UTF-16 from 1251 explicitly.

#include <string>

namespace orvitel {

std::wstring WideFromCp1251(const std::string& text);

}  // namespace orvitel
