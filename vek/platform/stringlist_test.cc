/*
 * Tests TStringList by comparing its lines, read out by LinesOf, with expected vectors after each
 * group of calls. The cases cover splitting and joining text, editing by index, sorted lists with
 * each duplicate setting, name=value lines, and loading and saving through files and streams.
 */
#include "vek/platform/stringlist.h"

#include <gtest/gtest.h>

#include "vek/platform/filestream.h"
#include "vek/testing/tempdir.h"

namespace vek::platform {
namespace {

std::vector<std::string> LinesOf(const TStringList& l) {
  std::vector<std::string> v;
  for (int32_t i = 0; i < l.Count(); ++i) v.push_back(l[i]);
  return v;
}

TEST(StringList, TextSplitsAtEveryLineEndAndJoinsWithCrLf) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc\r\n\r\nd", {"a", "b", "c", "", "d"}},
      {"\n\n", {"", ""}},
      {"\n\r", {"", ""}},  // LF CR is two line ends
      {std::string("x\0y\tz", 5), {std::string("x\0y\tz", 5)}},
  };
  for (const Case& c : cases) {
    TStringList l;
    l.SetText(c.text);
    EXPECT_EQ(LinesOf(l), c.lines) << c.text;
    std::string joined;
    // The expected text is built from the lines, not from the input, because GetText ends each
    // line with CR LF: "a" comes back as "a\r\n".
    for (const auto& s : c.lines) joined += s + "\r\n";
    EXPECT_EQ(l.GetText(), joined);
  }
}

TEST(StringList, EditingAndIndexErrors) {
  TStringList l{"one", "two"};
  EXPECT_EQ(l.Add("Three"), 2);
  l.Insert(0, "zero");
  l.Delete(2);
  l.Put(0, "nil");
  l.Exchange(0, 1);
  // From zero, one, two, Three the steps give zero, one, Three, then nil, one, Three, then one,
  // nil, Three; moving index 2 to 0 puts Three first.
  l.Move(2, 0);
  EXPECT_EQ(LinesOf(l), (std::vector<std::string>{"Three", "one", "nil"}));
  EXPECT_EQ(l.IndexOf("THREE"), 0);
  EXPECT_EQ(l.IndexOf("four"), -1);
  for (int32_t bad : {-1, 3}) {
    EXPECT_THROW(l.Get(bad), EListError);
    EXPECT_THROW(l.Delete(bad), EListError);
  }
  // With three lines, 3 would be a valid place to insert, so 4 is the first bad index.
  EXPECT_THROW(l.Insert(4, "x"), EListError);
  l.Clear();
  EXPECT_EQ(l.Count(), 0);
}

TEST(StringList, SortedListsKeepOrderAndHandleDuplicates) {
  TStringList l{"pear", "Apple", "fig"};
  l.SetSorted(true);
  EXPECT_EQ(LinesOf(l), (std::vector<std::string>{"Apple", "fig", "pear"}));
  EXPECT_EQ(l.Add("banana"), 1);
  EXPECT_EQ(l.Add("APPLE"), -1);  // dupIgnore
  int32_t at = -1;
  EXPECT_TRUE(l.Find("FIG", at));
  EXPECT_EQ(at, 2);
  EXPECT_FALSE(l.Find("cherry", at));
  // "cherry" is absent; 2 is where it would go, between "banana" and "fig".
  EXPECT_EQ(at, 2);
  l.Duplicates = dupAccept;
  // "apple" equals "Apple" when case is ignored, so it goes behind it, at 1.
  EXPECT_EQ(l.Add("apple"), 1);
  l.Duplicates = dupError;
  EXPECT_THROW(l.Add("Fig"), EListError);
  EXPECT_THROW(l.Insert(0, "a"), EListError);
  l.SetCaseSensitive(true);
  // Sorting by exact bytes leaves the lines as they were, as "A" is below "a".
  EXPECT_EQ(LinesOf(l), (std::vector<std::string>{"Apple", "apple", "banana", "fig", "pear"}));
}

TEST(StringList, NamesAndValues) {
  TStringList l{"Path=/usr", "x", "Mode=a=b"};
  EXPECT_EQ(l.Values("path"), "/usr");
  EXPECT_EQ(l.Values("mode"), "a=b");
  // "x" has no "=", so it is not found as a name.
  EXPECT_EQ(l.Values("x"), "");
  EXPECT_EQ(l.Names(1), "");
  l.SetValue("Mode", "c");
  l.SetValue("New", "1");
  // An empty value deletes the line, which moves "x" to the front.
  l.SetValue("Path", "");
  EXPECT_EQ(LinesOf(l), (std::vector<std::string>{"x", "Mode=c", "New=1"}));
}

TEST(StringList, FilesAndStreamsRoundTrip) {
  vek::testing::TempDir dir;
  TStringList l{"alpha", "", "gamma"};
  std::string name = dir.File("l.txt");
  l.SaveToFile(name);
  // The empty middle line is written as a bare CR LF and so survives loading.
  EXPECT_EQ(vek::testing::TempDir::Read(name), "alpha\r\n\r\ngamma\r\n");
  TStringList back;
  back.LoadFromFile(name);
  EXPECT_EQ(LinesOf(back), LinesOf(l));
  EXPECT_THROW(back.LoadFromFile(dir.File("none.txt")), EFOpenError);

  TStringStream s("skip|a\nb");
  // Position 5 is just past "skip|".
  s.SetPosition(5);  // loads from the stream's position
  back.LoadFromStream(s);
  EXPECT_EQ(LinesOf(back), (std::vector<std::string>{"a", "b"}));
  TStringList copy;
  copy.Assign(&back);
  EXPECT_EQ(LinesOf(copy), LinesOf(back));
}

}  // namespace
}  // namespace vek::platform
