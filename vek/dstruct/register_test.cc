/*
 * Checks Register through the platform's registry and its text form. One test looks up the page
 * and compares the positions of the four classes; the other writes a form with four components as
 * text, reads it back and compares properties. Both call Register themselves, so neither depends
 * on the other having run.
 */
#include "vek/dstruct/register.h"

#include <gtest/gtest.h>

#include <memory>

#include "vek/dstruct/assocarray.h"
#include "vek/dstruct/bitfld.h"
#include "vek/dstruct/fifo.h"
#include "vek/dstruct/rlencoder.h"
#include "vek/platform/registry.h"
#include "vek/platform/textform.h"

namespace Dstruct {
namespace {

using vek::platform::ComponentToText;
using vek::platform::TComponent;
using vek::platform::TextToComponent;

TEST(DstructRegister, FourClassesInOrderOnVekBase) {
  Register();
  std::vector<std::string> names;
  for (const auto* c : vek::platform::ClassesOnPage("VEK-Base")) names.push_back(c->ClassName);
  // Gives the index of the first match, or names.size() when n is absent.
  auto at = [&names](const std::string& n) {
    return std::find(names.begin(), names.end(), n) - names.begin();
  };
  // With the three steps of one below, this bound covers all four names: if TAssocArray is at 3,
  // the others must be at 2, 1 and 0. Only relative places count, so other classes may share the
  // page.
  ASSERT_LT(at("TAssocArray"), static_cast<long>(names.size()));
  EXPECT_EQ(at("TBitFld"), at("TRLEncoder") + 1);
  EXPECT_EQ(at("TFifo"), at("TBitFld") + 1);
  EXPECT_EQ(at("TAssocArray"), at("TFifo") + 1);
}

TEST(DstructRegister, ComponentsStreamTheirPublishedProperties) {
  Register();
  vek::platform::RegisterClass(TComponent::StaticClassInfo());  // the form holding them
  TComponent form(nullptr);
  form.SetName("Form1");
  auto* rle = new TRLEncoder(&form);
  rle->SetName("RLE1");
  rle->SetBufLeng(512);
  auto* bits = new TBitFld(&form);
  bits->SetName("Bits1");
  auto* fifo = new TFifo(&form);
  fifo->SetName("Fifo1");
  fifo->SetSize(64);
  auto* assoc = new TAssocArray(&form);
  assoc->SetName("Assoc1");
  assoc->SetIgnoreCase(false);
  assoc->SetGranularity(16);

  // Properties without a default are stored even at their start values.
  EXPECT_EQ(ComponentToText(*bits), "object Bits1: TBitFld\r\n  Size = 1000\r\nend\r\n");
  EXPECT_EQ(ComponentToText(*assoc),
            "object Assoc1: TAssocArray\r\n  DataID = ''\r\n  IgnoreCase = False\r\n"
            "  Granularity = 16\r\nend\r\n");

  std::unique_ptr<TComponent> copy = TextToComponent(ComponentToText(form));
  auto* r = dynamic_cast<TRLEncoder*>(copy->FindComponent("RLE1"));
  auto* f = dynamic_cast<TFifo*>(copy->FindComponent("Fifo1"));
  auto* a = dynamic_cast<TAssocArray*>(copy->FindComponent("Assoc1"));
  // A missing component or one of another class gives null, so this must stop the test before the
  // pointers are used.
  ASSERT_TRUE(r && f && a && copy->FindComponent("Bits1"));
  // A new encoder starts at 256, so 512 shows that the value came through the text.
  EXPECT_EQ(r->BufLeng(), 512);
  EXPECT_EQ(f->Size(), 64);
  EXPECT_FALSE(a->GetIgnoreCase());
  EXPECT_EQ(a->GetGranularity(), 16);
}

}  // namespace
}  // namespace Dstruct
