#include "vek/dstruct/assocarray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vek/platform/exception.h"

namespace Dstruct {
namespace {

using vek::platform::TStringStream;
using vek::platform::varInteger;
using vek::platform::varNull;
using vek::platform::varString;

std::string Entries(const TAssocArray& a) {
  std::string s;
  for (int32_t i = 1; i <= a.NumEntries(); ++i) {
    s += a.GetKeys(i);
    s += '=';
    s += a.GetValues(i).AsString();
    s += ';';
  }
  return s;
}

TEST(AssocArray, Defaults) {
  TAssocArray a(nullptr);
  EXPECT_EQ(a.NumEntries(), 0);
  EXPECT_EQ(a.GetGranularity(), 1024);
  EXPECT_EQ(a.Capacity(), 1024);
  EXPECT_TRUE(a.GetIgnoreCase());
  EXPECT_EQ(a.GetDataID(), "");
  EXPECT_TRUE(a.Resolve("x").IsNull());
  // Out of range: an empty byte string, not Null.
  EXPECT_EQ(a.GetValues(0).VarType(), varString);
  EXPECT_EQ(a.GetValues(0).AsString(), "");
  EXPECT_EQ(a.GetKeys(1), "");
}

TEST(AssocArray, AddResolveAndCase) {
  TAssocArray a(nullptr);
  a.Add("Name", Variant(1));
  a.Add("NAME", Variant(2));
  EXPECT_EQ(Entries(a), "name=2;");
  EXPECT_EQ(a.Resolve("nAmE"), Variant(2));
  TAssocArray b(nullptr);
  b.SetIgnoreCase(false);
  b.Add("Name", Variant(1));
  b.Add("NAME", Variant(2));
  EXPECT_EQ(Entries(b), "Name=1;NAME=2;");
  EXPECT_TRUE(b.Resolve("name").IsNull());
  // Keys set directly keep their case and still match without regard to it.
  a.SetKeys(1, "MiXed");
  a.SetKeys(5, "ignored");
  a.SetValues(9, Variant(3));
  EXPECT_EQ(a.Resolve("mixed"), Variant(2));
  EXPECT_EQ(Entries(a), "MiXed=2;");
}

TEST(AssocArray, GrowthRemoveAndClear) {
  TAssocArray a(nullptr);
  for (int i = 0; i < 1025; ++i) a.Add(std::string("k").append(std::to_string(i)), Variant(i));
  EXPECT_EQ(a.Capacity(), 2049);
  EXPECT_EQ(a.Resolve("k1024"), Variant(1024));
  a.Clear();
  EXPECT_EQ(a.NumEntries(), 0);
  EXPECT_EQ(a.Capacity(), 1024);
  a.Add("a", Variant(1));
  a.Add("b", Variant(2));
  a.Add("c", Variant(3));
  EXPECT_TRUE(a.Remove("A"));
  EXPECT_EQ(Entries(a), "c=3;b=2;");
  EXPECT_FALSE(a.Remove("a"));
  EXPECT_TRUE(a.Remove("b"));
  EXPECT_EQ(Entries(a), "c=3;");
  // A granularity below 1 grows by one slot at a time.
  TAssocArray g(nullptr);
  g.SetGranularity(-4);
  g.Clear();
  g.Add("x", Variant(1));
  g.Add("y", Variant(2));
  EXPECT_EQ(Entries(g), "x=1;y=2;");
}

TEST(AssocArray, AttributeText) {
  struct Case {
    std::string text;
    int32_t count;
    std::string entries;
  };
  const Case cases[] = {
      {"a=\"x y\" b=7 c=", 3, "a=x y;b=7;c=;"},
      {"no pairs here", 0, ""},
      {"open=\"never closed", 1, "open=;"},
      {"  Sp  =   \"  kept  \"tail=  9  ", 2, "sp=  kept  ;tail=9;"},
      {"x=1 x=2", 2, "x=2;"},
      {"q=\"\" r = s", 2, "q=;r=s;"},
  };
  for (const Case& c : cases) {
    TAssocArray a(nullptr);
    EXPECT_EQ(a.AddXMLAttributes(c.text), c.count) << c.text;
    EXPECT_EQ(Entries(a), c.entries) << c.text;
    for (int32_t i = 1; i <= a.NumEntries(); ++i) EXPECT_EQ(a.GetValues(i).VarType(), varString);
  }
}

// The pairs of an attribute text go in as Add puts them, also into a table that holds entries
// already: keys set as written (SetKeys) meet the case rule, the first of two equal keys takes
// the value, and growth by a small granularity keeps every entry.
TEST(AssocArray, AttributeTextAddsAsAddDoes) {
  struct Pair {
    std::string name, value;
  };
  const struct {
    const char* text;
    std::vector<Pair> pairs;
  } cases[] = {
      {"a=1 B=2 c=3 A=4 b=\"x y\" dup=5 Dup=6",
       {{"a", "1"}, {"B", "2"}, {"c", "3"}, {"A", "4"}, {"b", "x y"}, {"dup", "5"}, {"Dup", "6"}}},
      {"Old=9 OLD=8 old=7 new=", {{"Old", "9"}, {"OLD", "8"}, {"old", "7"}, {"new", ""}}},
      {"k0=0 k1=1 k2=2 k3=3 k4=4 k5=5 k6=6 k7=7 k8=8 k9=9",
       {{"k0", "0"},
        {"k1", "1"},
        {"k2", "2"},
        {"k3", "3"},
        {"k4", "4"},
        {"k5", "5"},
        {"k6", "6"},
        {"k7", "7"},
        {"k8", "8"},
        {"k9", "9"}}},
  };
  for (const bool ignore_case : {true, false}) {
    for (const auto& c : cases) {
      TAssocArray got(nullptr), want(nullptr);
      for (TAssocArray* a : {&got, &want}) {
        a->SetIgnoreCase(ignore_case);
        a->SetGranularity(3);
        a->Add("x", Variant("first"));
        a->Add("old", Variant("kept"));
        a->Add("y", Variant("second"));
        a->SetKeys(2, "OLD");  // a key as written, not folded
        a->SetKeys(3, "Old");  // a second entry of the same key without regard to case
      }
      for (const Pair& p : c.pairs) want.Add(p.name, Variant(p.value));
      EXPECT_EQ(got.AddXMLAttributes(c.text), static_cast<int32_t>(c.pairs.size())) << c.text;
      EXPECT_EQ(Entries(got), Entries(want)) << c.text << " ignore case " << ignore_case;
      EXPECT_EQ(got.Capacity(), want.Capacity()) << c.text;
    }
  }
}

TEST(AssocArray, WritesTheStreamFormat) {
  TAssocArray a(nullptr);
  a.Add("n", Variant(5));
  a.Add("s", Variant("abc"));
  a.Add("z", Variant::Null());
  a.SetDataID("ignored");
  TStringStream out;
  a.WriteToXMLStream(out, true, "MyData");
  EXPECT_EQ(out.DataString(),
            "<?xml version=\"1.0\"?>\r\n"
            "\r\n"
            "<!-- TAssocArray / VEK Component Suite -->\r\n"
            "<assocarray sig=\"VEKCSuite\" vers=\"1.0\" id=\"MyData\">\r\n"
            "<numentries>3</numentries>\r\n"
            "<assoc ix=\"1\" key=\"n\" value=\"5\" type=\"3\" />\r\n"
            "<assoc ix=\"2\" key=\"s\" value=\"abc\" type=\"256\" />\r\n"
            "<assoc ix=\"3\" key=\"z\" value=\"0\" type=\"1\" />\r\n"
            "</assocarray>\r\n");
  TStringStream bare;
  a.WriteToXMLStream(bare, false, "");
  EXPECT_EQ(bare.DataString().substr(0, 4), "\r\n<!");
}

TEST(AssocArray, RoundTripsEveryTypeAndFindsBlocksById) {
  TAssocArray a(nullptr);
  a.Add("int", Variant(-5));
  a.Add("small", Variant(int16_t{300}));
  a.Add("byte", Variant(uint8_t{9}));
  a.Add("single", Variant(0.3f));
  a.Add("double", Variant(-1.0 / 3));
  a.Add("cur", Variant::FromCurrency(-987654321));
  a.Add("date", Variant::FromDate(45000.75));
  a.Add("yes", Variant(true));
  a.Add("no", Variant(false));
  a.Add("text", Variant(" spaced  text "));
  a.Add("null", Variant::Null());
  a.Add("empty", Variant());
  TStringStream s("leading junk\n");
  s.SetPosition(s.GetSize());
  TAssocArray other(nullptr);
  other.Add("q", Variant(1));
  other.WriteToXMLStream(s, false, "first");
  a.WriteToXMLStream(s, true, "x");
  s.WriteString("trailing");

  s.SetPosition(0);
  TAssocArray b(nullptr);
  ASSERT_TRUE(b.ReadFromXMLStream(s, "X"));
  EXPECT_EQ(b.GetDataID(), "x");
  ASSERT_EQ(b.NumEntries(), a.NumEntries());
  for (int32_t i = 1; i <= a.NumEntries(); ++i) {
    EXPECT_EQ(b.GetKeys(i), a.GetKeys(i));
    EXPECT_EQ(b.GetValues(i), a.GetValues(i)) << a.GetKeys(i);
  }
  // Left right behind the closing tag's '>'.
  EXPECT_EQ(s.ReadString(100), "\r\ntrailing");

  s.SetPosition(0);
  TAssocArray c(nullptr);
  ASSERT_TRUE(c.ReadFromXMLStream(s, ""));
  EXPECT_EQ(Entries(c), "q=1;");
  s.SetPosition(0);
  EXPECT_FALSE(c.ReadFromXMLStream(s, "none"));
  EXPECT_EQ(c.GetDataID(), "");
  EXPECT_EQ(Entries(c), "q=1;");
}

TEST(AssocArray, ReadingDamagedBlocks) {
  const std::string head = "<assocarray sig=\"VEKCSuite\" id=\" t \">\n";
  struct Case {
    std::string body;
    bool result;
    std::string entries;
  };
  const Case cases[] = {
      // Cut off before the closing tag: what was read stays, the result is false.
      {"<numentries>2</numentries><assoc ix=\"1\" key=\"a\" value=\"1\" type=\"3\" />", false,
       "a=1;=;"},
      // Elements may share a line or be split; unknown ones are skipped.
      {"<numentries>1</numentries>\n<other>x</other><assoc ix=\"1\"\n key=\"K\" value=\"v\" "
       "type=\"256\" /></assocarray>",
       true, "K=v;"},
      // Entry numbers outside 1 … numentries are ignored; missing ones stay empty.
      {"<numentries>2</numentries><assoc ix=\"0\" key=\"a\" value=\"1\" type=\"3\" />"
       "<assoc ix=\"3\" key=\"b\" value=\"1\" type=\"3\" />"
       "<assoc ix=\"2\" key=\"c\" value=\"1\" type=\"3\" /></assocarray>",
       true, "=;c=1;"},
      // A negative count reads as 0; a huge one is refused.
      {"<numentries>-5</numentries></assocarray>", true, ""},
      {"<numentries>99999999</numentries></assocarray>", false, ""},
      // Type codes without a text form keep the text.
      {"<numentries>1</numentries><assoc ix=\"1\" key=\"w\" value=\"12\" type=\"257\" />"
       "</assocarray>",
       true, "w=12;"},
  };
  for (const Case& c : cases) {
    TStringStream s(head + c.body);
    TAssocArray a(nullptr);
    EXPECT_EQ(a.ReadFromXMLStream(s, "T"), c.result) << c.body;
    EXPECT_EQ(Entries(a), c.entries) << c.body;
  }
  // The start line needs the signature and, when asked for, the identifier.
  for (const std::string text :
       {"<assocarray id=\"t\">\n</assocarray>", "<assocarray sig=\"VEKCSuite\">\n</assocarray>",
        "<strarray sig=\"VEKCSuite\" id=\"t\">\n</strarray>"}) {
    TStringStream s(text);
    TAssocArray a(nullptr);
    EXPECT_FALSE(a.ReadFromXMLStream(s, "t")) << text;
  }
}

// A code beyond 16 bits has no text form of its own, whatever its low 16 bits say: the value
// stays the text, as a byte string.
TEST(AssocArray, TypeCodesBeyondSixteenBitsKeepTheText) {
  for (const char* code : {"65539", "65536", "65547", "65792", "-65533", "-1"}) {
    TStringStream s(
        std::string("<assocarray sig=\"VEKCSuite\" id=\"t\">\n<numentries>1</numentries>"
                    "<assoc ix=\"1\" key=\"k\" value=\"7x\" type=\"") +
        code + "\" /></assocarray>");
    TAssocArray a(nullptr);
    ASSERT_TRUE(a.ReadFromXMLStream(s, "t")) << code;
    EXPECT_EQ(a.GetValues(1).VarType(), varString) << code;
    EXPECT_EQ(a.GetValues(1).AsString(), "7x") << code;
  }
}

TEST(AssocArray, ValueThatDoesNotConvertRaisesAfterApplyingWhatCameBefore) {
  TStringStream s(
      "<assocarray sig=\"vekcsuite\" id=\"\">\n<numentries>2</numentries>"
      "<assoc ix=\"1\" key=\"a\" value=\"1\" type=\"3\" />"
      "<assoc ix=\"2\" key=\"b\" value=\"one\" type=\"3\" /></assocarray>");
  TAssocArray a(nullptr);
  try {
    a.ReadFromXMLStream(s, "");
    ADD_FAILURE() << "no error";
  } catch (const vek::platform::EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("'one'"), std::string::npos);
  }
  EXPECT_EQ(a.GetValues(1), Variant(1));
  EXPECT_EQ(a.NumEntries(), 2);
}

}  // namespace
}  // namespace Dstruct
