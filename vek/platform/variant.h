// Variant: a value of one of a few simple types, tagged with its OLE Automation type code (and
// 256 for a byte string). Copying copies the value; Null and Empty are values of their own.
//
// Text form: every variant has one text (VarToStr), and VarFromStr reads that text back to the
// same value for the same type code:
//   Empty, Null        ""
//   Smallint, Integer, Byte   decimal ("-12")
//   Single, Double     the shortest decimal that reads back exactly ("0.1", "1e+20"),
//                      "INF", "-INF", "NAN"
//   Currency           the amount with up to four decimals, no trailing zeros ("-12.5")
//   Date               "mm/dd/yyyy hh:nn:ss.zzz" through the host date conversion; a value
//                      outside the calendar as its number
//   Boolean            "True" / "False"
//   String             the bytes themselves
#ifndef VEK_PLATFORM_VARIANT_H_
#define VEK_PLATFORM_VARIANT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "vek/platform/types.h"

namespace vek::platform {

using TVarType = uint16_t;

inline constexpr TVarType varEmpty = 0;
inline constexpr TVarType varNull = 1;
inline constexpr TVarType varSmallint = 2;
inline constexpr TVarType varInteger = 3;
inline constexpr TVarType varSingle = 4;
inline constexpr TVarType varDouble = 5;
inline constexpr TVarType varCurrency = 6;
inline constexpr TVarType varDate = 7;
inline constexpr TVarType varBoolean = 11;
inline constexpr TVarType varByte = 17;
inline constexpr TVarType varString = 256;

class Variant {
 public:
  // Empty (unassigned).
  Variant() = default;
  Variant(int16_t v) : type_(varSmallint), int_(v) {}
  Variant(int32_t v) : type_(varInteger), int_(v) {}
  Variant(uint8_t v) : type_(varByte), int_(v) {}
  Variant(float v) : type_(varSingle), float_(v) {}
  Variant(double v) : type_(varDouble), float_(v) {}
  Variant(bool v) : type_(varBoolean), int_(v ? 1 : 0) {}
  Variant(std::string v) : type_(varString), str_(std::move(v)) {}
  Variant(std::string_view v) : type_(varString), str_(v) {}
  Variant(const char* v) : type_(varString), str_(v) {}

  static Variant Null();
  // A currency amount given as amount x 10,000.
  static Variant FromCurrency(int64_t Scaled);
  static Variant FromDate(TDateTime Value);

  TVarType VarType() const { return type_; }
  bool IsNull() const { return type_ == varNull; }
  bool IsEmpty() const { return type_ == varEmpty; }

  // The payload of the integer types, Boolean (0/1) and Currency (amount x 10,000); 0 else.
  int64_t AsInt64() const { return IsIntegral() ? int_ : 0; }
  // The payload of Single, Double and Date; the integer types converted (Currency / 10,000).
  double AsDouble() const;
  bool AsBoolean() const { return type_ == varBoolean ? int_ != 0 : false; }
  // The bytes of a String; the text form (VarToStr) of any other type.
  std::string AsString() const;

  // Same type and same payload (NaN payloads compare equal to themselves).
  bool operator==(const Variant& other) const;

 private:
  bool IsIntegral() const;

  TVarType type_ = varEmpty;
  int64_t int_ = 0;
  double float_ = 0;
  std::string str_;
};

inline bool VarIsNull(const Variant& v) { return v.IsNull(); }
inline TVarType VarType(const Variant& v) { return v.VarType(); }

// The text form (see above).
std::string VarToStr(const Variant& v);

// The variant of type `type` that `text` denotes, read as the text form above: integers by
// StrToInt (kept in 16 or 8 bits for Smallint and Byte), floats by StrToFloat (to single
// precision for Single), currency as a decimal amount (rounded to four decimals), dates by
// StrToDateTime (or a number), Boolean true exactly for "true" in any letter case, String as
// it stands; Empty and Null ignore the text. Text that does not convert raises EConvertError
// naming it. Type codes without a text form give the text as a String variant.
Variant VarFromStr(std::string_view text, TVarType type);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_VARIANT_H_
