/*
 * Stores the settings of a chart's date labels and crosshair, and publishes them as streamable
 * properties. Each setter goes through Update, which writes the field and then calls the object's
 * Changed, and Changed passes the object to OnChange if a handler is assigned. The property lists
 * name the same getters and setters that code calls, so both routes follow the same notification
 * rules.
 */
#include "vek/vekbase/chartsettings.h"

namespace Vekbase {

using vek::platform::TClassInfo;
using vek::platform::TPropertyList;

namespace {
// Stores `v` in `field` and notifies, or, with `only_if_changed`, does nothing for an equal
// value.
template <class Owner, class T>
void Update(Owner& o, T& field, T v, bool only_if_changed) {
  // For a setter that passes true, assigning '/' to a separator that already holds '/' ends here,
  // without a write or a notification.
  if (only_if_changed && field == v) return;
  field = v;
  // The field is written first, so a handler that reads the getter sees the new value.
  o.Changed();
}

// Names for the LineType ordinals, by position: 0 is psSolid, 2 is psDot, 6 is psInsideFrame.
// Reordering the list would change which number a stored name stands for.
const std::vector<std::string>& PenStyleNames() {
  static const std::vector<std::string> n{"psSolid",      "psDash",  "psDot",        "psDashDot",
                                          "psDashDotDot", "psClear", "psInsideFrame"};
  return n;
}
}  // namespace

void TDTLabel::SetTimeFormat(TTimeFormat tf) { Update(*this, FTimeFormat, tf, false); }
void TDTLabel::SetDAteOrder(TDateOrder dord) { Update(*this, FDateOrder, dord, false); }
void TDTLabel::SetDateSeparator(char ds) { Update(*this, FDateSeparator, ds, true); }
void TDTLabel::SetTimeSeparator(char ts) { Update(*this, FTimeSeparator, ts, true); }
void TDTLabel::SetYearLength(TYearLength yl) { Update(*this, FYearLength, yl, true); }
void TDTLabel::SetDateForTime(TDateForTime dft) { Update(*this, FDateForTime, dft, true); }
void TDTLabel::SetMonthName(bool mn) { Update(*this, FMonthName, mn, true); }
void TDTLabel::Changed() {
  // The handler is optional: without one, a setter just stores its value.
  if (OnChange) OnChange(this);
}

// No property has a declared default, so every one is always stored.
const TClassInfo& TDTLabel::StaticClassInfo() {
  // Built on the first call and kept until the program ends. The order of the registrations is the
  // order of the lines in the text form, from TimeFormat to DateForTime.
  static const TClassInfo info = TClassInfo::Build<TDTLabel>(
      "TDTLabel", &TPersistent::StaticClassInfo(), [](TPropertyList<TDTLabel>& p) {
        p.Enumeration<TTimeFormat>("TimeFormat", &TDTLabel::TimeFormat, &TDTLabel::SetTimeFormat,
                                   TTimeFormatNames());
        p.Char("DateSeparator", &TDTLabel::DateSeparator, &TDTLabel::SetDateSeparator);
        p.Char("TimeSeparator", &TDTLabel::TimeSeparator, &TDTLabel::SetTimeSeparator);
        p.Enumeration<TYearLength>("YearLength", &TDTLabel::YearLength, &TDTLabel::SetYearLength,
                                   TYearLengthNames());
        p.Boolean("MonthName", &TDTLabel::MonthName, &TDTLabel::SetMonthName);
        // The string "DateOrder" is the name in streamed text; the different spelling of the
        // setter does not affect it.
        p.Enumeration<TDateOrder>("DateOrder", &TDTLabel::DateOrder, &TDTLabel::SetDAteOrder,
                                  TDateOrderNames());
        p.Enumeration<TDateForTime>("DateForTime", &TDTLabel::DateForTime,
                                    &TDTLabel::SetDateForTime, TDateForTimeNames());
      });
  return info;
}
// Virtual access to the same static object, so code holding a base pointer reaches this class's
// properties.
const TClassInfo* TDTLabel::ClassInfo() const { return &StaticClassInfo(); }

void TCrossHair::SetCrossHPosX(double x) { Update(*this, FPosX, x, false); }
void TCrossHair::SetCrossHPosY(double y) { Update(*this, FPosY, y, false); }
void TCrossHair::SetCrossHColor(int32_t c) { Update(*this, FColor, c, false); }
void TCrossHair::SetCrossHMode(TCrossHMode m) { Update(*this, FMode, m, false); }
void TCrossHair::SetCrossHLineType(uint8_t lt) { Update(*this, FLineType, lt, false); }
void TCrossHair::SetCrossHLineWid(int32_t w) { Update(*this, FLineWid, w, false); }
void TCrossHair::SetCrossHLayer(int32_t l) { Update(*this, FLayer, l, false); }
void TCrossHair::Changed() {
  if (OnChange) OnChange(this);
}

const TClassInfo& TCrossHair::StaticClassInfo() {
  static const TClassInfo info = TClassInfo::Build<TCrossHair>(
      "TCrossHair", &TPersistent::StaticClassInfo(), [](TPropertyList<TCrossHair>& p) {
        // Both coordinates are written even at zero, as in "CrossHair.PosY = 0.0".
        p.Float("PosX", &TCrossHair::PosX, &TCrossHair::SetCrossHPosX).AlwaysStored();
        p.Float("PosY", &TCrossHair::PosY, &TCrossHair::SetCrossHPosY).AlwaysStored();
        p.Integer("Color", &TCrossHair::Color, &TCrossHair::SetCrossHColor);
        p.Integer("Layer", &TCrossHair::Layer, &TCrossHair::SetCrossHLayer);
        p.Enumeration<TCrossHMode>("Mode", &TCrossHair::Mode, &TCrossHair::SetCrossHMode,
                                   TCrossHModeNames());
        // The field is a plain byte, so the pen style names are supplied here to have a value of 2
        // written as psDot.
        p.Enumeration<uint8_t>("LineType", &TCrossHair::LineType, &TCrossHair::SetCrossHLineType,
                               PenStyleNames());
        p.Integer("LineWid", &TCrossHair::LineWid, &TCrossHair::SetCrossHLineWid);
      });
  return info;
}
const TClassInfo* TCrossHair::ClassInfo() const { return &StaticClassInfo(); }

}  // namespace Vekbase
