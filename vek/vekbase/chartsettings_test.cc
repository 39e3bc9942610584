/*
 * Checks the starting values, the notification rules and the text form of the two settings
 * objects. Handlers count their calls in a local variable, which shows which setters compare
 * before storing. THolder carries both objects through a round trip: it is registered, written as
 * text and built again from that text.
 */
#include "vek/vekbase/chartsettings.h"

#include <gtest/gtest.h>

#include "vek/platform/registry.h"
#include "vek/platform/textform.h"

namespace Vekbase {
namespace {

using vek::platform::TComponent;

TEST(TDTLabel, NewObjectIsAllZero) {
  TDTLabel l;
  EXPECT_EQ(l.TimeFormat(), tfHHMMSS);
  EXPECT_EQ(l.DateOrder(), doMMDDYY);
  EXPECT_EQ(l.DateForTime(), dtNone);
  EXPECT_EQ(l.YearLength(), ylNone);
  EXPECT_EQ(l.DateSeparator(), 0);
  EXPECT_EQ(l.TimeSeparator(), 0);
  EXPECT_FALSE(l.MonthName());
  TCrossHair c;
  EXPECT_EQ(c.Mode(), chOff);
  EXPECT_EQ(c.LineWid(), 0);
  EXPECT_EQ(c.Color(), 0);
}

// Goes through the setters in three stages with a running count: equal values on the two that
// notify regardless, equal values on the five that compare, then new values on those five.
TEST(TDTLabel, WhichSettersNotifyOnAnEqualValue) {
  TDTLabel l;
  int calls = 0;
  l.OnChange = [&](vek::platform::TObject* sender) {
    // The sender has to be the label itself, not a copy or an owner.
    EXPECT_EQ(sender, &l);
    ++calls;
  };
  l.SetTimeFormat(tfHHMMSS);  // equal, still notifies
  l.SetDAteOrder(doMMDDYY);
  EXPECT_EQ(calls, 2);
  l.SetDateSeparator(0);  // equal: nothing
  l.SetTimeSeparator(0);
  l.SetYearLength(ylNone);
  l.SetDateForTime(dtNone);
  l.SetMonthName(false);
  // The count stays at 2 because the five calls above repeat the starting values.
  EXPECT_EQ(calls, 2);
  l.SetDateSeparator('.');
  l.SetTimeSeparator(':');
  l.SetYearLength(ylYYYY);
  l.SetDateForTime(dtAllTicks);
  l.SetMonthName(true);
  // 2 from before plus one for each of the five changed values.
  EXPECT_EQ(calls, 7);
  EXPECT_EQ(l.DateSeparator(), '.');
  l.OnChange = nullptr;
  l.SetTimeFormat(tfAMPM);  // no handler: just stores
  EXPECT_EQ(l.TimeFormat(), tfAMPM);
}

TEST(TCrossHair, EverySetterNotifies) {
  TCrossHair c;
  int calls = 0;
  c.OnChange = [&](vek::platform::TObject*) { ++calls; };
  c.SetCrossHPosX(0);
  c.SetCrossHPosY(0);
  c.SetCrossHColor(0);
  c.SetCrossHMode(chOff);
  c.SetCrossHLineType(0);
  c.SetCrossHLineWid(0);
  c.SetCrossHLayer(0);
  // Each of the seven calls repeats the value a new crosshair already has, so a setter that
  // compared first would lower the count.
  EXPECT_EQ(calls, 7);
}

// A chart-like holder that publishes both settings objects as nested properties.
class THolder : public TComponent {
 public:
  explicit THolder(TComponent* owner) : TComponent(owner) {}
  // The holder owns both objects as members and hands out plain pointers, which are valid as long
  // as the holder lives.
  TDTLabel* GetLabel() { return &label_; }
  TCrossHair* GetCross() { return &cross_; }
  const vek::platform::TClassInfo* ClassInfo() const override { return &StaticClassInfo(); }
  static const vek::platform::TClassInfo& StaticClassInfo() {
    static const auto info = vek::platform::TClassInfo::Build<THolder>(
        "THolder", &TComponent::StaticClassInfo(), [](vek::platform::TPropertyList<THolder>& p) {
          // Registered with a getter and no setter: reading text fills the existing member through
          // its pointer and does not replace the object.
          p.Object("DTLabel", &THolder::GetLabel);
          p.Object("CrossHair", &THolder::GetCross);
        });
    return info;
  }

 private:
  TDTLabel label_;
  TCrossHair cross_;
};

TEST(ChartSettings, StreamAsNestedPropertiesAllStored) {
  // The text names its class as THolder, and registration lets TextToComponent turn that name back
  // into an object.
  vek::platform::RegisterClass(THolder::StaticClassInfo());
  THolder h(nullptr);
  h.SetName("Chart1");
  h.GetLabel()->SetDateSeparator('/');
  h.GetLabel()->SetDAteOrder(doYYMMDD);
  h.GetCross()->SetCrossHPosX(2.5);
  h.GetCross()->SetCrossHMode(chBoth);
  h.GetCross()->SetCrossHLineType(2);
  std::string text = vek::platform::ComponentToText(h);
  // Fields left untouched are expected as well, such as the zero separator as #0. Lines follow the
  // registration order, so Layer comes before Mode, and the LineType of 2 appears as psDot.
  EXPECT_EQ(text,
            "object Chart1: THolder\r\n"
            "  DTLabel.TimeFormat = tfHHMMSS\r\n"
            "  DTLabel.DateSeparator = '/'\r\n"
            "  DTLabel.TimeSeparator = #0\r\n"
            "  DTLabel.YearLength = ylNone\r\n"
            "  DTLabel.MonthName = False\r\n"
            "  DTLabel.DateOrder = doYYMMDD\r\n"
            "  DTLabel.DateForTime = dtNone\r\n"
            "  CrossHair.PosX = 2.5\r\n"
            "  CrossHair.PosY = 0.0\r\n"
            "  CrossHair.Color = 0\r\n"
            "  CrossHair.Layer = 0\r\n"
            "  CrossHair.Mode = chBoth\r\n"
            "  CrossHair.LineType = psDot\r\n"
            "  CrossHair.LineWid = 0\r\n"
            "end\r\n");
  auto back = vek::platform::TextToComponent(text);
  auto* r = dynamic_cast<THolder*>(back.get());
  // Stops the test if the text produced nothing or another class, before r is dereferenced.
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetLabel()->DateSeparator(), '/');
  EXPECT_EQ(r->GetLabel()->DateOrder(), doYYMMDD);
  EXPECT_EQ(r->GetCross()->PosX(), 2.5);
  EXPECT_EQ(r->GetCross()->LineType(), 2);
}

TEST(SharedDeclarations, OrdinalsAndSizes) {
  // Pins ordinals at compile time: an enumerator inserted ahead of one of these shifts its number
  // and breaks the build.
  static_assert(maRotZOnly == 14 && fsEngraved == 5 && lgSpanish == 3 && strg == 6);
  static_assert(sizeof(TMouseActMode) == 1 && sizeof(TFrameStyle) == 1);
  // Ties the name list to the ordinals; at() throws if the list is too short to have entry 5.
  EXPECT_EQ(TFrameStyleNames().at(fsEngraved), "fsEngraved");
}

}  // namespace
}  // namespace Vekbase
