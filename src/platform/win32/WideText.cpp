/*
 * Measures the UTF-16 length with one MultiByteToWideChar call, then fills a string of exactly
 * that size with a second.
 */
#include "platform/win32/WideText.h"

#include <windows.h>

#include <climits>

namespace orvitel {

namespace {
constexpr UINT kCodePage1251 = 1251;
}

std::wstring WideFromCp1251(const std::string& text) {
  if (text.empty() || text.size() > INT_MAX) return std::wstring();
  const int length = static_cast<int>(text.size());
  // Passing the length explicitly keeps a terminator out of the count, so the result needs no
  // trimming.
  const int wideLength = MultiByteToWideChar(kCodePage1251, 0, text.data(), length, nullptr, 0);
  if (wideLength <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  MultiByteToWideChar(kCodePage1251, 0, text.data(), length, wide.data(), wideLength);
  return wide;
}

}  // namespace orvitel
