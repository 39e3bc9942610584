/*
 * Checks the text form by writing TSample components, reading text back and comparing whole
 * strings, so a change in spacing, property order or line ends shows up. Round trips write, read
 * and write again and expect the same text, while a table of malformed inputs pins the exact error
 * messages. The last two tests cover what lies beneath: component names and ownership, the class
 * registry, and Assign on a plain TPersistent.
 */
#include "vek/platform/textform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "vek/platform/registry.h"
#include "vek/testing/extended_literal.h"
#include "vek/testing/sample_component.h"

namespace vek::platform {
namespace {

using vek::testing::operator""_x;

using ::testing::HasSubstr;
using testing::RegisterSampleComponent;
using testing::TSample;

class TextForm : public ::testing::Test {
 protected:
  // The reader looks TSample up by name, so registration must come first; it runs before each
  // TextForm test and so has to bear repeating.
  void SetUp() override { RegisterSampleComponent(); }
};

TEST_F(TextForm, DefaultsAreNotStored) {
  TSample s(nullptr);
  s.SetName("Sample1");
  // Count is written even at 0, so it has no declared default that could keep it out.
  EXPECT_EQ(ComponentToText(s), "object Sample1: TSample\r\n  Count = 0\r\nend\r\n");
}

TEST_F(TextForm, WritesEveryKindInDeclaredOrder) {
  TComponent owner(nullptr);
  // No delete is needed: owner frees s, and s frees child, when owner leaves scope.
  auto* s = new TSample(&owner);
  s->SetName("S");
  s->SetTag(-3);
  s->SetCount(42);
  s->SetActive(false);
  s->SetMode(testing::smThird);
  s->SetMark('\'');
  // The tab (9) and \xe9 (233) fall outside 32 to 126, so they leave the quotes as #9 and #233;
  // the apostrophe stays inside and is doubled.
  s->SetCaption("it's\tdone\xe9");
  s->SetRatio(1.5_x);
  s->GetFont()->SetSize(12);
  s->OnPing = [](TObject*) {};  // an event is not stored, assigned or not
  auto* child = new TSample(s);
  child->SetName("Child");
  EXPECT_EQ(ComponentToText(*s),
            "object S: TSample\r\n"
            "  Tag = -3\r\n"
            "  Count = 42\r\n"
            "  Active = False\r\n"
            "  Mode = smThird\r\n"
            "  Mark = ''''\r\n"
            "  Caption = 'it''s'#9'done'#233\r\n"
            "  Ratio = 1.5\r\n"
            "  Font.Size = 12\r\n"
            "  object Child: TSample\r\n"
            "    Count = 0\r\n"
            "  end\r\n"
            "end\r\n");
}

TEST_F(TextForm, RoundTripsThroughTheSettersInStoredOrder) {
  TSample s(nullptr);
  s.SetName("S");
  s.SetCount(-7);
  // The explicit length 3 keeps the tail whole, since a plain literal would end at its NUL. With
  // 150 x's before it the value has 153 bytes, well past the 64 at which strings are split.
  s.SetCaption(std::string(150, 'x') + std::string("\0\x01'", 3));
  s.SetRatio(0.1_x);
  s.GetFont()->SetFace("DejaVu Sans");
  s.SetMode(testing::smSecond);
  auto* child = new TSample(&s);
  child->SetName("Inner");
  child->SetCount(5);
  std::string text = ComponentToText(s);
  EXPECT_THAT(text, HasSubstr("' +\r\n"));  // long strings are split

  std::unique_ptr<TComponent> back = TextToComponent(text);
  auto* r = dynamic_cast<TSample*>(back.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetName(), "S");
  EXPECT_EQ(r->GetCount(), -7);
  EXPECT_EQ(r->GetCaption(), s.GetCaption());
  EXPECT_EQ(r->GetRatio(), 0.1_x);
  EXPECT_EQ(r->GetMode(), testing::smSecond);
  EXPECT_EQ(r->GetFont()->GetFace(), "DejaVu Sans");
  // The setters run in the order of the text, Mode before Caption, although the test set Caption
  // first, and Loaded follows them. Ratio and the font face are read back too but leave no entry.
  EXPECT_EQ(r->Log(), (std::vector<std::string>{"Count", "Mode", "Caption", "Loaded"}));
  ASSERT_EQ(r->ComponentCount(), 1);
  auto* inner = dynamic_cast<TSample*>(r->FindComponent("inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetCount(), 5);
  EXPECT_EQ(ComponentToText(*r), text);
}

TEST_F(TextForm, ReadsIntoAnExistingInstanceAndLineEndsOfEitherKind) {
  TSample s(nullptr);
  // The string continues on the next line after '+', and #10 adds a line feed, giving "ab\n".
  ReadComponentText("object X: TSample\n  Caption = 'a' +\n 'b'#10\n  Active = False\nend\n", s);
  EXPECT_EQ(s.GetName(), "X");
  EXPECT_EQ(s.GetCaption(), "ab\n");
  EXPECT_FALSE(s.GetActive());
}

TEST_F(TextForm, MalformedTextNamesTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "line 1: 'object' expected"},
      {"object A: TNoSuchClass\nend\n", "line 1: class TNoSuchClass not found"},
      {"object A: TSample\n  Count = 'x'\nend\n",
       "line 2: Error reading A.Count: integer value expected"},
      {"object A: TSample\n\n  Nope = 1\nend\n",
       "line 3: Error reading A.Nope: Property Nope does not exist"},
      {"object A: TSample\n  Mode = smFourth\nend\n",
       "line 2: Error reading A.Mode: invalid property value smFourth"},
      {"object A: TSample\n  Caption = 'open\nend\n", "line 2: unterminated string"},
      {"object A: TSample\n  Count = 1\n", "line 3: 'end' expected"},
      {"object A: TSample\nend\nend\n", "line 3: text after the final 'end'"},
      {"object 1A: TSample\nend\n", "line 1: class name expected"},
      {"object A: TSample\n  object B: TSample\n  end\n  object B: TSample\n  end\nend\n",
       "line 4: A component named B already exists"},
      {"object A: TSample\n  Count = 99999999999999999999\nend\n",
       "line 2: Error reading A.Count: integer value expected"},
      {"object A: TSample\n  Caption = #300\nend\n", "line 2: invalid character code in string"},
      {"object A: TSample\n  Mode = 256\nend\n",
       "line 2: Error reading A.Mode: invalid property value 256"},
      {"object A: TSample\n  Mode = -1\nend\n",
       "line 2: Error reading A.Mode: invalid property value -1"},
      {"object A: TSample\n  OnPing = Ping\nend\n",
       "line 2: Error reading A.OnPing: an event handler cannot be read from text"},
  };
  for (const Case& c : cases) {
    try {
      TextToComponent(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
}

// A setter may store an ordinal that has no identifier; it is written as a number and must read
// back, so that write, read and write give the same text.
TEST_F(TextForm, EnumerationValuesWithoutAnIdentifierReadBack) {
  // 1 has an identifier and is written with it; 3 is the first ordinal past smThird and 255 the
  // largest accepted, so both are written as digits.
  const struct {
    int mode;
    const char* line;
  } cases[] = {{1, "  Mode = smSecond\r\n"}, {3, "  Mode = 3\r\n"}, {255, "  Mode = 255\r\n"}};
  for (const auto& c : cases) {
    TSample s(nullptr);
    s.SetName("S");
    s.SetMode(static_cast<testing::TSampleMode>(c.mode));
    const std::string text = ComponentToText(s);
    EXPECT_THAT(text, HasSubstr(c.line));
    std::unique_ptr<TComponent> back = TextToComponent(text);
    EXPECT_EQ(static_cast<int>(dynamic_cast<TSample&>(*back).GetMode()), c.mode);
    EXPECT_EQ(ComponentToText(*back), text);
  }
  // A number is accepted even where an identifier exists: 2 reads as smThird.
  TSample s(nullptr);
  ReadComponentText("object S: TSample\n  Mode = 2\nend\n", s);
  EXPECT_EQ(s.GetMode(), testing::smThird);
}

TEST_F(TextForm, DeepNestingIsRefused) {
  std::string text;
  // Objects and ends balance at 100 each, so a missing or surplus 'end' cannot be what raises the
  // error.
  for (int i = 0; i < 100; ++i) text += "object TSample\n";
  for (int i = 0; i < 100; ++i) text += "end\n";
  EXPECT_THROW(TextToComponent(text), EReadError);
}

TEST(Components, OwnershipNamesAndRegistry) {
  auto* owner = new TComponent(nullptr);
  auto* a = new TComponent(owner);
  a->SetName("Alpha");
  auto* b = new TComponent(owner);
  EXPECT_THROW(b->SetName("ALPHA"), EComponentError);
  EXPECT_THROW(b->SetName("9x"), EComponentError);
  b->SetName("Beta");
  EXPECT_EQ(owner->FindComponent("alpha"), a);
  EXPECT_EQ(owner->ComponentCount(), 2);
  // b has to go before owner, whose deletion frees whatever it still owns.
  delete b;  // leaves its owner's list
  EXPECT_EQ(owner->ComponentCount(), 1);
  delete owner;  // frees Alpha too (checked by the sanitizer build)

  RegisterComponents("Page Z", {&TComponent::StaticClassInfo()});
  // Registering a class again on the same page must not list it twice.
  RegisterComponents("Page Z", {&TComponent::StaticClassInfo()});
  ASSERT_EQ(ClassesOnPage("Page Z").size(), 1u);
  EXPECT_EQ(FindClass("tcomponent"), &TComponent::StaticClassInfo());
  EXPECT_TRUE(ClassesOnPage("No page").empty());
}

TEST(Persistent, AssignWithoutSupportRaises) {
  TPersistent a, b;
  try {
    a.Assign(&b);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TPersistent to a TPersistent");
  }
}

}  // namespace
}  // namespace vek::platform
