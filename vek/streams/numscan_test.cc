/*
 * Checks the two number scanners against tables of texts, comparing both the value and the bytes
 * left in the stream, since how far a scan reads is part of its result. One helper repeats a case
 * on a string, a plain and a file stream, so that reading through windows and reading byte by byte
 * are held to the same answer. A last test feeds generated texts to two streams in step and
 * compares the scanners with each other.
 */
#include "vek/streams/numscan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "vek/platform/filestream.h"
#include "vek/testing/streams.h"
#include "vek/testing/tempdir.h"

namespace Streams {
namespace {

using vek::platform::TFileStream;
using vek::platform::TStringStream;
using vek::testing::PlainStream;
using vek::testing::Rest;
using vek::testing::TempDir;

// Runs `scan` on the bytes as a plain, a string and a file stream; checks result and rest.
template <typename Scan, typename Value>
void ExpectOnEveryStream(const std::string& bytes, Scan scan, Value value,
                         const std::string& rest) {
  // Declared before the file stream and so destroyed after it.
  TempDir dir;
  TStringStream mem(bytes);
  PlainStream plain(bytes);
  TFileStream file(dir.Write("n.txt", bytes), vek::platform::fmOpenRead);
  for (TStream* s : std::initializer_list<TStream*>{&mem, &plain, &file}) {
    // The scan has to come first, because Rest consumes what it left. Doubles are compared
    // exactly, without a tolerance.
    EXPECT_EQ(scan(*s), value) << bytes.substr(0, 40);
    EXPECT_EQ(Rest(*s), rest) << bytes.substr(0, 40);
  }
}

TEST(ScanStreamDecimal, SignsDigitsAndTheConsumedStopByte) {
  struct Case {
    std::string bytes;
    int32_t value;
    std::string rest;
  } cases[] = {
      {"  -42x!", -42, "!"},
      {"abc", 0, "bc"},
      {"\t5", 0, "5"},
      {"+7 ", 7, ""},
      {"12", 12, ""},
      {"-", 0, ""},
      {"   ", 0, ""},
      {"- 5", 0, "5"},
      {"0042;", 42, ""},
      {"4294967297", 1, ""},  // wraps modulo 2^32
      {"2147483648", INT32_MIN, ""},
      {"-99999999999", static_cast<int32_t>(0u - 1215752191u), ""},
  };
  // In "- 5" the space after the sign already stops the number and is consumed, so the value is 0
  // and "5" is left. For the last case, 99999999999 - 23 * 2^32 = 1215752191, which is then
  // negated modulo 2^32.
  for (const Case& c : cases)
    ExpectOnEveryStream(
        c.bytes, [](TStream& s) { return ScanStreamDecimal(s); }, c.value, c.rest);
}

TEST(ScanStreamFPNum, StatesSeparatorsAndTheReturnedByte) {
  const double kMax = 1.7E308;
  struct Case {
    std::string bytes;
    bool exponent;
    int32_t separator;
    double value;
    std::string rest;
  } cases[] = {
      {"  -12.5e3;", true, 1, -12500, ";"},
      {"  -12.5e3;", false, 1, -12.5, "e3;"},
      {"1,5", true, 2, 1.5, ""},
      {"1,5", true, 1, 1, ",5"},
      {"1.5", true, 0, 1, ".5"},
      {"1,5;1.5", true, 3, 1.5, ";1.5"},
      {"1.2.3", true, 1, 0, ".3"},
      {"1..", true, 1, 0, "."},
      {"12. ", true, 1, 12, " "},
      {"+ ", true, 1, 0, " "},
      {"7", true, 1, 7, ""},
      {"1e ", true, 1, 0, " "},
      {"1.5e+", true, 1, 0, ""},
      {"e5", true, 1, 0, "e5"},
      {".5x", true, 1, 0.5, "x"},
      {". ", true, 1, 0, " "},
      {"5.E2", true, 1, 500, ""},
      {"+.5 ", true, 1, 0.5, " "},
      {"-.5e1", true, 1, -5, ""},
      {"5.e-1", true, 1, 0.5, ""},
      {"+5", true, 1, 5, ""},
      {"-,25e+1", true, 3, -2.5, ""},
      {".e1", true, 1, 0, ""},  // no digit before the exponent: no number
      {"2.5E-3x", true, 1, 0.0025, "x"},
      {"\t\r\n 3-", true, 1, 3, "-"},
      {"3+4", true, 1, 3, "+4"},
      {"1e5.", true, 1, 100000, "."},
      {"-1e400", true, 1, -kMax, ""},
      {"1e4201", true, 1, kMax, ""},      // 4201 is past the bound: read as 1e420
      {"1e+0004200", true, 1, kMax, ""},  // leading zeros keep the value at 4200
      {"1e-5000", true, 1, 0, ""},
      {"0e99999", true, 1, 0, ""},
      {"1" + std::string(1000, '0') + "e4200", true, 1, kMax, ""},  // beyond 80 bits
      {"-" + std::string(400, '9'), true, 1, -kMax, ""},
      {"1e" + std::string(3000, '1') + "z", true, 1, kMax, "z"},
      {"0." + std::string(3000, '0') + "1", true, 1, 0, ""},
  };
  // Only the byte that stops the scan goes back: "1e " leaves " " and not "e ", and "1.2.3" leaves
  // ".3". In "1e-5000" the fourth digit would lift the exponent past 4200 and is dropped, so
  // 1e-500 is converted, which is 0 as a double.
  for (const Case& c : cases)
    ExpectOnEveryStream(
        c.bytes, [&](TStream& s) { return ScanStreamFPNum(s, c.exponent, c.separator); }, c.value,
        c.rest);
}

TEST(ScanStreamFPNum, StepsBackAcrossAFileBufferBoundary) {
  // The byte after the number is the first byte of the file stream's second buffer.
  std::string bytes = std::string(128 * 1024 - 2, ' ') + "12;x";
  // The spaces take offsets 0 to 131069 and "12" the next two, so ';' lies at 131072 and has to be
  // handed back right after its window was loaded.
  ExpectOnEveryStream(
      bytes, [](TStream& s) { return ScanStreamFPNum(s, true, 1); }, 12.0, ";x");
}

TEST(NumericScanning, WindowedAndPlainStreamsAgreeOnGeneratedTexts) {
  std::mt19937 rng(5);
  const char alphabet[] = "0123456789.,eE+- \tx";
  for (int round = 0; round < 2000; ++round) {
    std::string text(rng() % 16, ' ');
    // The -1 keeps the terminating NUL of the array out of the choice.
    for (char& c : text) c = alphabet[rng() % (sizeof alphabet - 1)];
    bool exponent = rng() % 2;
    // 0 and 4 both stand for no separator, so those texts stop at a point or a comma.
    int32_t separator = static_cast<int32_t>(rng() % 5);
    TStringStream mem(text);
    PlainStream plain(text);
    while (plain.GetPosition() < plain.GetSize()) {
      double a = ScanStreamFPNum(mem, exponent, separator);
      double b = ScanStreamFPNum(plain, exponent, separator);
      // Comparing the bytes also tells -0 from +0, which == would not.
      ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << text;
      ASSERT_EQ(mem.GetPosition(), plain.GetPosition()) << text;
      // A scan that consumed nothing would repeat; move on as a caller would.
      if (ScanStreamDecimal(mem) != ScanStreamDecimal(plain)) FAIL() << text;
      ASSERT_EQ(mem.GetPosition(), plain.GetPosition()) << text;
    }
  }
}

}  // namespace
}  // namespace Streams
