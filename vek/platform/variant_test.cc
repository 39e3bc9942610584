/*
 * Checks variants mainly through their text: one table pins the text of every type code and reads
 * it back, random bit patterns do the same for floats, and two more cover freer input and text
 * that must raise. The comparisons rely on operator==, which demands the same type code as well as
 * the same payload, so a right number in the wrong type fails.
 */
#include "vek/platform/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "vek/platform/datetime.h"
#include "vek/platform/exception.h"

namespace vek::platform {
namespace {

TEST(Variant, TypeCodesAndCopies) {
  struct Case {
    Variant v;
    TVarType type;
  };
  // The expected codes are literal numbers rather than the var constants, so a changed constant
  // shows up here.
  const Case cases[] = {
      {Variant(), 0},
      {Variant::Null(), 1},
      {Variant(int16_t{-3}), 2},
      {Variant(7), 3},
      {Variant(1.5f), 4},
      {Variant(2.5), 5},
      {Variant::FromCurrency(125000), 6},
      {Variant::FromDate(45000.5), 7},
      {Variant(true), 11},
      {Variant(uint8_t{200}), 17},
      {Variant("abc"), 256},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VarType(c.v), c.type);
    Variant copy = c.v;
    EXPECT_EQ(copy, c.v);
    EXPECT_EQ(VarIsNull(copy), c.type == varNull);
  }
  // Both hold the payload 7; only the type code separates them.
  EXPECT_FALSE(Variant(7) == Variant(int16_t{7}));
  EXPECT_FALSE(Variant("") == Variant());
}

TEST(Variant, TextFormsAndTheirReadingBack) {
  struct Case {
    Variant v;
    std::string text;
  };
  // The lowest Integer is written as a difference because 2147483648 does not fit an int, and a
  // wider literal would not select the int32_t constructor.
  const Case cases[] = {
      {Variant(), ""},
      {Variant::Null(), ""},
      {Variant(int16_t{-32768}), "-32768"},
      {Variant(-2147483647 - 1), "-2147483648"},
      {Variant(uint8_t{255}), "255"},
      {Variant(0.1f), "0.1"},
      {Variant(0.1), "0.1"},
      {Variant(1e20), "1e+20"},
      {Variant(-std::numeric_limits<double>::infinity()), "-INF"},
      {Variant(std::nan("")), "NAN"},
      {Variant::FromCurrency(-125000), "-12.5"},
      {Variant::FromCurrency(1), "0.0001"},
      {Variant::FromCurrency(std::numeric_limits<int64_t>::min()), "-922337203685477.5808"},
      {Variant::FromCurrency(std::numeric_limits<int64_t>::max()), "922337203685477.5807"},
      {Variant::FromDate(EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 42)),
       "02/29/2024 13:05:09.042"},
      {Variant::FromDate(1e12), "1e+12"},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant(std::string("a\0\"<b", 5)), std::string("a\0\"<b", 5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VarToStr(c.v), c.text);
    // The variant's own code must be passed, since the text does not reveal the type: "0.1" stands
    // for both a Single and a Double here, with different payloads.
    EXPECT_EQ(VarFromStr(c.text, c.v.VarType()), c.v) << c.text;
  }
}

TEST(Variant, FloatsReadBackExactly) {
  // The fixed seed gives the same sequence on every run, so a failure can be repeated.
  std::mt19937_64 gen(1);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = gen();
    double d;
    // Copying raw bits reaches subnormals, infinities and NaNs as well as ordinary numbers. A NaN
    // passes because operator== treats any two NaNs of one type as equal.
    std::memcpy(&d, &bits, 8);
    float f;
    uint32_t fbits = static_cast<uint32_t>(bits >> 7);
    std::memcpy(&f, &fbits, 4);
    Variant vd(d), vf(f);
    ASSERT_EQ(VarFromStr(VarToStr(vd), varDouble), vd) << VarToStr(vd);
    ASSERT_EQ(VarFromStr(VarToStr(vf), varSingle), vf) << VarToStr(vf);
  }
}

TEST(Variant, ReaderConversions) {
  struct Case {
    std::string text;
    TVarType type;
    Variant want;
  };
  // 70000 - 65536 leaves 4464 in 16 bits. The date row fixes day 1 at 12/31/1899.
  const Case cases[] = {
      {"70000", varSmallint, Variant(int16_t{4464})},  // kept in 16 bits
      {"-1", varByte, Variant(uint8_t{255})},          // kept in 8 bits
      {" 12", varInteger, Variant(12)},
      {"TRUE", varBoolean, Variant(true)},
      {"yes", varBoolean, Variant(false)},
      {"ignored", varEmpty, Variant()},
      {"ignored", varNull, Variant::Null()},
      {"3.14159", varCurrency, Variant::FromCurrency(31416)},  // rounded to 4 decimals
      {"+7", varCurrency, Variant::FromCurrency(70000)},
      {"12/31/1899", varDate, Variant::FromDate(1)},
      {"45000.25", varDate, Variant::FromDate(45000.25)},
      {"257", 257, Variant("257")},  // a code without a text form keeps the text
  };
  for (const Case& c : cases) EXPECT_EQ(VarFromStr(c.text, c.type), c.want) << c.text;
}

TEST(Variant, BadTextRaisesAConversionErrorNamingIt) {
  // "1e39" would fit a Double but not a Single. The long currency amount is 2^63 units, one more
  // than the positive side holds, though its negative is valid.
  const std::pair<std::string, TVarType> cases[] = {
      {"12x", varInteger},
      {"", varSmallint},
      {"1.2.3", varDouble},
      {"1e39", varSingle},
      {"abc", varCurrency},
      {"1e3", varCurrency},
      {"922337203685477.5808", varCurrency},
      {"13/45/2020", varDate},
      {"zz", varByte},
  };
  for (const auto& [text, type] : cases) {
    try {
      VarFromStr(text, type);
      ADD_FAILURE() << text << " converted";
    } catch (const EConvertError& e) {
      // The quotes are part of the search, so the message must hold the whole text between them.
      EXPECT_NE(std::string(e.what()).find("'" + text + "'"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace vek::platform
