#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/Numbers.h"

namespace orvitel {
namespace {

struct IntRow {
  const char* text;
  bool ok;
  int32_t value;
};

TEST(TryStrToInt, DecimalAndHexadecimalWithinThirtyTwoBits) {
  const IntRow rows[] = {
      {"12", true, 12},
      {" 12", true, 12},
      {"   -7", true, -7},
      {"+5", true, 5},
      {"$1F", true, 31},
      {"$ff", true, 255},
      {"0x1f", true, 31},
      {"0X5", true, 5},
      {"-$10", true, -16},
      {"-0x10", true, -16},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"$7FFFFFFF", true, 2147483647},
      {"-$80000000", true, INT32_MIN},
      // Overflow fails rather than wrapping.
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"0x80000000", false, 0},
      {"$FFFFFFFF", false, 0},
      {"$100000000", false, 0},
      // Not numbers.
      {"", false, 0},
      {" ", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"1 ", false, 0},
      {"\t1", false, 0},
      {"abc", false, 0},
      {"12abc", false, 0},
      {"1.5", false, 0},
      {"$1G", false, 0},
      {"- 5", false, 0},
      {"+-5", false, 0},
      {"True", false, 0},
  };
  for (const IntRow& row : rows) {
    int32_t value = 12345;
    EXPECT_EQ(TryStrToInt(row.text, value), row.ok) << '"' << row.text << '"';
    EXPECT_EQ(value, row.ok ? row.value : 12345) << '"' << row.text << '"';
    EXPECT_EQ(StrToIntDef(row.text, -99), row.ok ? row.value : -99) << '"' << row.text << '"';
  }
}

TEST(IniIntegerValue, ZeroXPrefixOrPlainInteger) {
  const IntRow rows[] = {
      {"0x5", true, 5},   {"0X1F", true, 31}, {"0x7FFFFFFF", true, 2147483647},
      {"10", true, 10},   {"-1", true, -1},   {" 8", true, 8},
      {"$A", true, 10},   {"0x", false, 0},   {"0x-5", false, 0},
      {"0x 5", false, 0}, {"0x$5", false, 0}, {"0x80000000", false, 0},
      {"abc", false, 0},  {"", false, 0},     {"True", false, 0},
  };
  for (const IntRow& row : rows)
    EXPECT_EQ(IniIntegerValue(row.text, 10), row.ok ? row.value : 10) << '"' << row.text << '"';
}

struct FloatRow {
  const char* text;
  char separator;
  bool ok;
  long double value;
};

TEST(TryStrToFloat, LocaleSeparatorSignExponentAndBlanks) {
  const FloatRow rows[] = {
      {"2", '.', true, 2},         {"2.5", '.', true, 2.5L},
      {"2,5", ',', true, 2.5L},    {"2.5", ',', false, 0},
      {"2,5", '.', false, 0},      {"1,2.3", ',', false, 0},
      {"1.2.3", '.', false, 0},    {"  -2.5  ", '.', true, -2.5L},
      {"+0.25", '.', true, 0.25L}, {"5.", '.', true, 5},
      {".5", '.', true, 0.5L},     {",5", ',', true, 0.5L},
      {".", '.', false, 0},        {"1e3", '.', true, 1000},
      {"1E+3", '.', true, 1000},   {"25e-1", '.', true, 2.5L},
      {"2,5E1", ',', true, 25},    {"1e", '.', false, 0},
      {"1e+", '.', false, 0},      {"e3", '.', false, 0},
      {"1 000", '.', false, 0},    {"1,000.5", '.', false, 0},
      {"", '.', false, 0},         {"   ", '.', false, 0},
      {"\t2", '.', false, 0},      {"2\t", '.', false, 0},
      {"- 2", '.', false, 0},      {"--2", '.', false, 0},
      {"0x10", '.', false, 0},     {"NaN", '.', false, 0},
      {"INF", '.', false, 0},      {"-Infinity", '.', false, 0},
      {"1e99999", '.', false, 0},
  };
  for (const FloatRow& row : rows) {
    long double value = 77;
    EXPECT_EQ(TryStrToFloat(row.text, value, row.separator), row.ok)
        << '"' << row.text << "\" with '" << row.separator << "'";
    EXPECT_EQ(value, row.ok ? row.value : 77) << '"' << row.text << '"';
  }
}

TEST(TryStrToFloat, ReadsInExtendedPrecision) {
  long double value = 0;
  ASSERT_TRUE(TryStrToFloat("1.852", value, '.'));
  EXPECT_EQ(value, 1.852L);
  EXPECT_NE(value, static_cast<long double>(1.852));
}

TEST(TryStrToFloat, LongMantissasAndLargeExponentsStayClose) {
  struct Row {
    const char* text;
    long double expected;
  };
  const Row rows[] = {
      {"12345678901234567890123", 1.2345678901234567890123e22L},
      {"0.000000000000000000000000000000000001852", 1.852e-36L},
      {"1852e-40", 1.852e-37L},
      {"6.02214076e+300", 6.02214076e300L},
  };
  for (const Row& row : rows) {
    long double value = 0;
    ASSERT_TRUE(TryStrToFloat(row.text, value, '.')) << row.text;
    EXPECT_NEAR(static_cast<double>(value / row.expected), 1.0, 1e-17) << row.text;
  }
  long double tiny = 5;
  ASSERT_TRUE(TryStrToFloat("1e-99999", tiny, '.'));
  EXPECT_EQ(tiny, 0);
}

TEST(StrToFloat, FailureNamesTheTextItWasGiven) {
  EXPECT_EQ(StrToFloat(" 2,5 ", ','), 2.5L);
  try {
    StrToFloat("1,2.3", ',');
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'1,2.3' is not a valid floating point value");
  }
  EXPECT_THROW(StrToFloat("", '.'), EConvertError);
}

TEST(IntToStr, DecimalWithoutGrouping) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(1500), "1500");
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
}

}  // namespace
}  // namespace orvitel
