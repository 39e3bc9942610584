// Bytes 128–255 in searched texts: every routine that compares pattern, name, stop-text, tag or
// list bytes with input bytes finds such a byte where it stands and nowhere else. Case folding
// changes A–Z only, so 0xC4 and 0xE4 (and any two bytes 0x20 apart above 127) stay different.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vek/dstruct/assocarray.h"
#include "vek/dstruct/strtable.h"
#include "vek/platform/filesearch.h"
#include "vek/platform/stream.h"
#include "vek/platform/strutil.h"
#include "vek/platform/textfile.h"
#include "vek/streams/extract.h"
#include "vek/streams/primitives.h"
#include "vek/streams/replace.h"
#include "vek/streams/search.h"
#include "vek/streams/tags.h"
#include "vek/stringl/basic.h"
#include "vek/stringl/grep.h"
#include "vek/stringl/parse.h"
#include "vek/testing/streams.h"
#include "vek/testing/tempdir.h"

namespace Streams {
namespace {

using vek::platform::TMemoryStream;
using vek::platform::TStream;
using vek::platform::UpperCase;

// A stream over `bytes`: with a read window (memory-speed paths) or without (Read paths).
std::unique_ptr<TStream> Open(const std::string& bytes, bool windowed) {
  // The caller owns the stream, and both kinds give it the same bytes, so answers that differ
  // between the two come from the reading path and not from the input.
  if (windowed) return std::make_unique<vek::platform::TStringStream>(bytes);
  return std::make_unique<vek::testing::PlainStream>(bytes);
}

TMemoryStream Memory(const std::string& bytes) {
  TMemoryStream m;
  WriteStringStream(m, bytes);
  // ExtractFromStream and the other readers start at the current position, so the stream is handed
  // over standing at its first byte, not where the write left it.
  m.SetPosition(0);
  return m;
}

// Whether the program's "find"-like line (`find`) succeeds on `input`.
bool Extracts(const std::string& find, const std::string& input, bool windowed) {
  // The find line's result becomes visible through the output: "insert y" runs when iffound holds
  // and is skipped to "endif" otherwise, so the output is "y" or empty.
  auto in = Open(input, windowed);
  TMemoryStream out;
  vek::platform::TStringList program;
  for (const std::string& line :
       {find, std::string("iffound"), std::string("insert y"), std::string("endif")})
    program.Add(line);
  ExtractFromStream(*in, out, program);
  return StreamAsString(out) == "y";
}

// Callers put "ab" before the word, and match positions count from 1, so a hit on the word itself
// starts at 3. The start is asked for after a successful match, since && stops at a failed one.
bool GrepFinds(const std::string& pattern, const std::string& subject, bool ignore_case) {
  Stringl::TGrep g(nullptr);
  g.SetIgnoreCase(ignore_case);
  g.SetRegExp(pattern);
  return g.MatchString(subject) && g.MatchStart() == 3;
}

// One search routine: true when it finds the word `pat` (case as the routine compares: folding
// routines are given it in upper case) in an input built around the word `in`. Routines that
// read a stream are run on streams with and without a read window.
struct Routine {
  // Printed with the byte and the window flag when a check fails, as the checks share one loop.
  const char* name;
  // `pat` is the word searched for and `in` the word placed in the input. Equal words must give
  // true, words differing in the middle byte false. Routines that read no stream ignore
  // `windowed`.
  std::function<bool(const std::string& pat, const std::string& in, bool windowed)> finds;
  // An entry that leaves this out keeps false and is run once per word pair instead of twice.
  bool reads_streams = false;
};

const std::vector<Routine>& Routines() {
  // Built on the first call and shared afterwards. The lambdas capture nothing and make their own
  // streams, files and tables on each call, so entries can be added or reordered without affecting
  // one another.
  static const std::vector<Routine> routines = {
      {"ReadStreamUntil",
       [](const std::string& pat, const std::string& in, bool w) {
         auto s = Open("ab " + in + " tail", w);
         int32_t status;
         // The text returned includes the stop text as it stands in the input, in lower case,
         // although the stop text was passed in upper case.
         return ReadStreamUntil(*s, UpperCase(pat), status) == "ab " + in && status == 0;
       },
       true},
      {"ReadStreamUntilTagList",
       [](const std::string& pat, const std::string& in, bool w) {
         auto s = Open("ab " + in + " tail", w);
         int32_t index;
         ReadStreamUntilTagList(*s, {"zz", UpperCase(pat)}, index);
         // Indexes count from 0, and "zz" occurs nowhere in the input, so 1 means that the second
         // stop text ended the read.
         return index == 1;
       },
       true},
      {"FindInStream",
       [](const std::string& pat, const std::string& in, bool w) {
         // In "ab" + "k?w" the byte sought is at offset 3, so a hit leaves the position just past
         // it, at 4. The cast keeps the value in 128–255 where char is signed.
         auto s = Open("ab" + in, w);
         return FindInStream(*s, static_cast<uint8_t>(pat[1])) && s->GetPosition() == 4;
       },
       true},
      {"ReadNextTagInStream name",
       [](const std::string& pat, const std::string& in, bool w) {
         auto s = Open("<" + in + ">", w);
         std::string attributes, contents;
         return ReadNextTagInStream(*s, {pat, "x"}, attributes, contents) == 0;
       },
       true},
      {"ReadNextTagInStream closing tag",
       [](const std::string& pat, const std::string& in, bool w) {
         // The opening tag is spelled with `pat` and the closing one with `in` in upper case. The
         // contents come out as "1" when the two names are taken as equal; the name list is empty,
         // so the return value is not used.
         auto s = Open("<" + pat + ">1</" + UpperCase(in) + ">", w);
         std::string attributes, contents;
         ReadNextTagInStream(*s, {}, attributes, contents);
         return contents == "1";
       },
       true},
      {"ReadNextTagInTextFile closing tag",
       [](const std::string& pat, const std::string& in, bool) {
         vek::testing::TempDir dir;
         vek::platform::TextFile f;
         vek::platform::AssignFile(f, dir.Write("t.xml", "<" + pat + ">1</" + UpperCase(in) + ">"));
         vek::platform::Reset(f);
         std::string attributes, contents;
         ReadNextTagInTextFile(f, {}, attributes, contents);
         // The file is closed before `dir`, which holds it, goes out of scope at the return.
         vek::platform::CloseFile(f);
         return contents == "1";
       }},
      {"ScanStreamForXMLTag",
       [](const std::string& pat, const std::string& in, bool w) {
         auto s = Open("<" + in + ">1</" + in + ">", w);
         std::string attributes, contents;
         return ScanStreamForXMLTag(*s, UpperCase(pat), attributes, contents) == 0 &&
                contents == "1";
       },
       true},
      {"ScanForXMLAttrib",
       [](const std::string& pat, const std::string& in, bool) {
         // The attribute a=1 stands first, so the scan has to pass over another name and value
         // before it reaches the one wanted.
         return ScanForXMLAttrib("a=1 " + in + "=v", UpperCase(pat)) == "v";
       }},
      {"SearchStreamNoRetry",
       [](const std::string& pat, const std::string& in, bool w) {
         auto s = Open("ab " + in + " tail", w);
         // "ab " and the three-byte word make 6 bytes, so a hit leaves the position directly after
         // the word.
         return SearchStreamNoRetry(*s, pat) && s->GetPosition() == 6;
       },
       true},
      {"extraction find",
       [](const std::string& pat, const std::string& in, bool w) {
         return Extracts("find " + UpperCase(pat), "ab " + in + " tail", w);
       },
       true},
      {"extraction findwithin",
       [](const std::string& pat, const std::string& in, bool w) {
         // 6 is the smallest count that works: the word takes bytes 4 to 6 of the input, so its
         // last byte is the last one inside the limit.
         return Extracts("findwithin 6 " + UpperCase(pat), "ab " + in + " tail", w);
       },
       true},
      {"SearchAndReplace ignoring case",
       [](const std::string& pat, const std::string& in, bool) {
         TMemoryStream src = Memory("ab" + in), out;
         return SearchAndReplace(src, out, UpperCase(pat), "#", true, 0, 0, "", {}) &&
                StreamAsString(out) == "ab#";
       }},
      {"SearchAndReplace condition",
       [](const std::string& pat, const std::string& in, bool) {
         TMemoryStream src = Memory("ab" + in), out;
         // Token 2 is the set, its text the one byte between k and w.
         SearchAndReplace(src, out, "K[\x80-\xFF]W", "#", true, 2, 0, pat.substr(1, 1), {});
         // The set accepts every byte from 0x80 to 0xFF, so the pattern fits both test words.
         // Whether "#" is written therefore depends on the condition text, the middle byte of
         // `pat`, alone.
         return StreamAsString(out) == "ab#";
       }},
      {"TGrep literal", [](const std::string& pat, const std::string& in,
                           bool) { return GrepFinds(pat, "ab" + in, false); }},
      {"TGrep literal ignoring case",
       [](const std::string& pat, const std::string& in, bool) {
         return GrepFinds(UpperCase(pat), "ab" + in, true);
       }},
      {"TGrep set ignoring case",
       [](const std::string& pat, const std::string& in, bool) {
         // A set of one high byte must stay a set of one byte when case is ignored: [0xC4] may not
         // also accept 0xE4.
         return GrepFinds("K[" + pat.substr(1, 1) + "]W", "ab" + in, true);
       }},
      {"NumberedPos",
       [](const std::string& pat, const std::string& in, bool) {
         return Stringl::NumberedPos(UpperCase(pat), "ab" + in, 1, 1, true) == 3;
       }},
      {"ReplaceStringInString",
       [](const std::string& pat, const std::string& in, bool) {
         // The trailing "z" shows that the text after the replaced word is kept.
         return Stringl::ReplaceStringInString("ab" + in + "z", UpperCase(pat), "#", true) ==
                "ab#z";
       }},
      {"PosLast", [](const std::string& pat, const std::string& in,
                     bool) { return Stringl::PosLast(pat, "ab" + in) == 3; }},
      {"CountCharInString",
       [](const std::string& pat, const std::string& in, bool) {
         return Stringl::CountCharInString(pat[1], in, false) == 1 &&
                Stringl::CountCharInString(pat[1], in, true) == 1;
       }},
      {"TestAllChar", [](const std::string& pat, const std::string& in,
                         bool) { return Stringl::TestAllChar(in.substr(1, 1), pat[1]); }},
      {"RemoveCharInString", [](const std::string& pat, const std::string& in,
                                bool) { return Stringl::RemoveCharInString(in, pat[1]) == "kw"; }},
      {"ReadNextTagInString",
       [](const std::string& pat, const std::string& in, bool) {
         // String positions count from 1. This entry needs two matches: the opening name against
         // list entry 0, and the upper-case closing tag against the opening one.
         int32_t pos = 1;
         std::string attributes, contents;
         return Stringl::ReadNextTagInString("<" + in + ">1</" + UpperCase(pat) + ">", pos,
                                             {pat, "x"}, attributes, contents) == 0 &&
                contents == "1";
       }},
      {"TStringArray FindCell",
       [](const std::string& pat, const std::string& in, bool) {
         Dstruct::TStringArray t(1, 2, 1);
         t.SetString(1, 2, "ab" + in);
         // Zero is not the expected answer, so a row of 2 must have been set by the search.
         int32_t col = 0, row = 0;
         return t.FindCell(UpperCase(pat), false, 1, 1, -1, -1, col, row) && row == 2;
       }},
      {"TStringArray FindCellExact",
       [](const std::string& pat, const std::string& in, bool) {
         Dstruct::TStringArray t(1, 2, 1);
         // The cell holds the word alone, because here the whole cell has to match, unlike the
         // FindCell entry, where it follows "ab".
         t.SetString(1, 2, in);
         int32_t col = 0, row = 0;
         return t.FindCellExact(UpperCase(pat), false, 1, 1, -1, -1, col, row) && row == 2;
       }},
      {"TStringArray FindCellInSortedColumn",
       [](const std::string& pat, const std::string& in, bool) {
         Dstruct::TStringArray t(1, 3, 1);
         // A sorted search needs ascending rows. "a", "k?w", "\xFF\xFF" ascend when bytes compare
         // as unsigned; as signed values 0xFF would be -1 and sort before "a".
         t.SetString(1, 1, "a");
         t.SetString(1, 2, in);
         t.SetString(1, 3, "\xFF\xFF");
         int32_t row = 0;
         return t.FindCellInSortedColumn(UpperCase(pat), false, 1, -1, -1, true, row) && row == 2;
       }},
      {"TAssocArray",
       [](const std::string& pat, const std::string& in, bool) {
         Dstruct::TAssocArray a(nullptr);
         a.Add(in, vek::platform::Variant(7));
         // The value 7 merely marks the entry, so a lookup under the other word must not yield it.
         return a.Resolve(UpperCase(pat)) == vek::platform::Variant(7);
       }},
      {"TAssocArray block identifier",
       [](const std::string& pat, const std::string& in, bool) {
         Dstruct::TAssocArray a(nullptr);
         a.Add("k", vek::platform::Variant(7));
         TMemoryStream m;
         // The block is written under `in` and read back into a fresh array under `pat` in upper
         // case, so the identifiers have to match for the read to succeed.
         a.WriteToXMLStream(m, false, in);
         m.SetPosition(0);
         Dstruct::TAssocArray b(nullptr);
         return b.ReadFromXMLStream(m, UpperCase(pat));
       }},
      {"MatchesMask",
       [](const std::string& pat, const std::string& in, bool) {
         std::string one_wild = pat;
         // With "?" in place of the "k", the second mask tests the high byte right after a
         // wildcard, while the first tests it inside literal text before one.
         one_wild[0] = '?';
         return vek::platform::MatchesMask(in + ".txt", UpperCase(pat) + "*") &&
                vek::platform::MatchesMask(in + ".txt", one_wild + ".*");
       }},
  };
  return routines;
}

TEST(HighBytes, EveryRoutineFindsTheByteWhereItStandsAndNowhereElse) {
  // 0x80 and 0xFF are the ends of the high range, and 0xC4 and 0xE4 are each other's partner.
  // Flipping bit 0x20 gives 0xA0, 0xE4, 0xC4 and 0xDF, all still above 127.
  for (const uint8_t b : {0x80, 0xC4, 0xE4, 0xFF}) {
    const std::string pat = std::string("k") + static_cast<char>(b) + "w";
    // The byte 0x20 away: the case partner A–Z folding would give it if it were a letter.
    const std::string other = std::string("k") + static_cast<char>(b ^ 0x20) + "w";
    for (const Routine& r : Routines()) {
      for (bool windowed : {true, false}) {
        // Without this, routines that ignore the flag would repeat the same run.
        if (!windowed && !r.reads_streams) continue;
        EXPECT_TRUE(r.finds(pat, pat, windowed))
            << r.name << " byte " << int{b} << " windowed " << windowed;
        // The counterpart of the check above: it fails for a routine that folds the high byte or
        // accepts any byte in its place.
        EXPECT_FALSE(r.finds(pat, other, windowed))
            << r.name << " byte " << int{b} << " windowed " << windowed;
      }
    }
  }
}

// The two cases that showed the fault.
TEST(HighBytes, TagAndStopTextWithUmlauts) {
  // The tag name is a single high byte, so no plain letter beside it can help the match.
  TMemoryStream tag = Memory("<\xC4>1</\xC4>");
  std::string attributes, contents;
  EXPECT_EQ(ScanStreamForXMLTag(tag, "\xC4", attributes, contents), 0);
  EXPECT_EQ(contents, "1");

  TMemoryStream text = Memory("ab\xE4z tail");
  int32_t status;
  // The stop text mixes both rules: "Z" must match "z" by folding, while 0xE4 must match itself
  // exactly.
  EXPECT_EQ(ReadStreamUntil(text, "\xE4Z", status), "ab\xE4z");
  EXPECT_EQ(status, 0);
  // Four bytes were taken, "ab", 0xE4 and "z", so the next read starts at the space before "tail".
  EXPECT_EQ(text.GetPosition(), 4);
}

}  // namespace
}  // namespace Streams
