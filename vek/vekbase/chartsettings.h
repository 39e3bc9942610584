// Settings objects a chart owns as nested published properties: TDTLabel (how date and time
// labels of an axis are formatted) and TCrossHair (position and look of one crosshair). Each
// calls OnChange, with itself as Sender, when a setter notifies. A new object has every field
// zero.
#ifndef VEK_VEKBASE_CHARTSETTINGS_H_
#define VEK_VEKBASE_CHARTSETTINGS_H_

#include <cstdint>

#include "vek/platform/object.h"
#include "vek/platform/properties.h"
#include "vek/vekbase/types.h"

namespace Vekbase {

using vek::platform::TNotifyEvent;
using vek::platform::TPersistent;

class TDTLabel : public TPersistent {
 public:
  TTimeFormat TimeFormat() const { return FTimeFormat; }
  char DateSeparator() const { return FDateSeparator; }
  char TimeSeparator() const { return FTimeSeparator; }
  TYearLength YearLength() const { return FYearLength; }
  bool MonthName() const { return FMonthName; }
  TDateOrder DateOrder() const { return FDateOrder; }
  TDateForTime DateForTime() const { return FDateForTime; }

  // Store and notify on every call.
  void SetTimeFormat(TTimeFormat tf);
  void SetDAteOrder(TDateOrder dord);
  // Store and notify only when the value differs from the stored one.
  void SetDateSeparator(char ds);
  void SetTimeSeparator(char ts);
  void SetYearLength(TYearLength yl);
  void SetDateForTime(TDateForTime dft);
  void SetMonthName(bool mn);
  // Calls OnChange(this) when assigned.
  void Changed();

  TNotifyEvent OnChange;

  const vek::platform::TClassInfo* ClassInfo() const override;
  static const vek::platform::TClassInfo& StaticClassInfo();

 private:
  TTimeFormat FTimeFormat = tfHHMMSS;
  char FDateSeparator = 0;
  char FTimeSeparator = 0;
  TYearLength FYearLength = ylNone;
  bool FMonthName = false;
  TDateOrder FDateOrder = doMMDDYY;
  TDateForTime FDateForTime = dtNone;
};

class TCrossHair : public TPersistent {
 public:
  double PosX() const { return FPosX; }
  double PosY() const { return FPosY; }
  int32_t Color() const { return FColor; }
  TCrossHMode Mode() const { return FMode; }
  // The pen style's ordinal (0 solid).
  uint8_t LineType() const { return FLineType; }
  int32_t LineWid() const { return FLineWid; }
  int32_t Layer() const { return FLayer; }

  // Every setter stores and notifies, even when the value is unchanged.
  void SetCrossHPosX(double x);
  void SetCrossHPosY(double y);
  void SetCrossHColor(int32_t c);
  void SetCrossHMode(TCrossHMode m);
  void SetCrossHLineType(uint8_t lt);
  void SetCrossHLineWid(int32_t w);
  void SetCrossHLayer(int32_t l);
  void Changed();

  TNotifyEvent OnChange;

  const vek::platform::TClassInfo* ClassInfo() const override;
  static const vek::platform::TClassInfo& StaticClassInfo();

 private:
  double FPosX = 0;
  double FPosY = 0;
  int32_t FColor = 0;
  TCrossHMode FMode = chOff;
  uint8_t FLineType = 0;
  int32_t FLineWid = 0;
  int32_t FLayer = 0;
};

}  // namespace Vekbase

#endif  // VEK_VEKBASE_CHARTSETTINGS_H_
