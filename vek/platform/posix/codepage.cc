// The code-page conversions on POSIX hosts: tables built with iconv.
#include "vek/platform/codepage.h"

#include <iconv.h>

#include <atomic>
#include <mutex>

#include "vek/platform/internal/codepage_tables.h"

namespace vek::platform {
namespace {

using internal::ApplyTable;
using Tables = internal::CodePageTables;

// Best fit for characters the target code page lacks, as Windows converts them: the plain
// form of an accented letter, a typographic mark or a line-drawing character. A character
// without an entry, or whose entry the target lacks as well, becomes '?'.
struct BestFit {
  char32_t from;
  char32_t to;
};
constexpr BestFit kBestFit[] = {
    // Letters with marks, from Windows-1252.
    {0x00C0, 'A'},
    {0x00C1, 'A'},
    {0x00C2, 'A'},
    {0x00C3, 'A'},
    {0x00C8, 'E'},
    {0x00CA, 'E'},
    {0x00CB, 'E'},
    {0x00CC, 'I'},
    {0x00CD, 'I'},
    {0x00CE, 'I'},
    {0x00CF, 'I'},
    {0x00D0, 'D'},
    {0x00D2, 'O'},
    {0x00D3, 'O'},
    {0x00D4, 'O'},
    {0x00D5, 'O'},
    {0x00D8, 'O'},
    {0x00D9, 'U'},
    {0x00DA, 'U'},
    {0x00DB, 'U'},
    {0x00DD, 'Y'},
    {0x00E3, 'a'},
    {0x00F0, 'd'},
    {0x00F5, 'o'},
    {0x00F8, 'o'},
    {0x00FD, 'y'},
    {0x0152, 'O'},
    {0x0153, 'o'},
    {0x0160, 'S'},
    {0x0161, 's'},
    {0x0178, 'Y'},
    {0x017D, 'Z'},
    {0x017E, 'z'},
    {0x0131, 'i'},
    // Marks and symbols.
    {0x00A6, '|'},
    {0x00A8, '"'},
    {0x00A9, 'c'},
    {0x00AD, '-'},
    {0x00AE, 'r'},
    {0x00AF, '-'},
    {0x00B3, '3'},
    {0x00B4, '\''},
    {0x00B8, ','},
    {0x00B9, '1'},
    {0x00D7, 'x'},
    {0x02C6, '^'},
    {0x02DC, '~'},
    {0x2013, '-'},
    {0x2014, '-'},
    {0x2017, '_'},
    {0x2018, '\''},
    {0x2019, '\''},
    {0x201A, ','},
    {0x201C, '"'},
    {0x201D, '"'},
    {0x201E, '"'},
    {0x2022, 0x00B7},
    {0x2026, '.'},
    {0x2030, '%'},
    {0x2039, '<'},
    {0x203A, '>'},
    {0x2122, 'T'},
    // From the OEM code pages: Greek letters, mathematical signs.
    {0x0393, 'G'},
    {0x0398, 'T'},
    {0x03A3, 'S'},
    {0x03A6, 'F'},
    {0x03A9, 'O'},
    {0x03B1, 'a'},
    {0x03B4, 'd'},
    {0x03B5, 'e'},
    {0x03C0, 'p'},
    {0x03C3, 's'},
    {0x03C4, 't'},
    {0x03C6, 'f'},
    {0x207F, 'n'},
    {0x20A7, 'P'},
    {0x2219, 0x00B7},
    {0x221A, 'v'},
    {0x221E, '8'},
    {0x2248, '~'},
    {0x2261, '='},
    {0x2264, '='},
    {0x2265, '='},
    {0x2310, 0x00AC},
    {0x2320, '('},
    {0x2321, ')'},
    // Line drawing.
    {0x2500, '-'},
    {0x2502, '|'},
    {0x250C, '+'},
    {0x2510, '+'},
    {0x2514, '+'},
    {0x2518, '+'},
    {0x251C, '+'},
    {0x2524, '+'},
    {0x252C, '+'},
    {0x2534, '+'},
    {0x253C, '+'},
    {0x2550, '='},
    {0x2551, '|'},
    {0x2552, '+'},
    {0x2553, '+'},
    {0x2554, '+'},
    {0x2555, '+'},
    {0x2556, '+'},
    {0x2557, '+'},
    {0x2558, '+'},
    {0x2559, '+'},
    {0x255A, '+'},
    {0x255B, '+'},
    {0x255C, '+'},
    {0x255D, '+'},
    {0x255E, '+'},
    {0x255F, '+'},
    {0x2560, '+'},
    {0x2561, '+'},
    {0x2562, '+'},
    {0x2563, '+'},
    {0x2564, '+'},
    {0x2565, '+'},
    {0x2566, '+'},
    {0x2567, '+'},
    {0x2568, '+'},
    {0x2569, '+'},
    {0x256A, '+'},
    {0x256B, '+'},
    {0x256C, '+'},
};

constexpr int32_t kCodePages[] = {437, 850};
constexpr const char* kIconvNames[] = {"IBM437", "IBM850"};
constexpr const char* kAnsiName = "CP1252";
constexpr const char* kPivot = "UCS-4LE";

constinit std::atomic<int> g_index{0};  // into kCodePages
constinit Tables g_tables[2]{};
constinit std::once_flag g_built[2];

// One byte of `cd`'s source code page as a code point; false if it has none.
bool Decode(iconv_t cd, unsigned char b, char32_t& u) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in = static_cast<char>(b);
  unsigned char out[4];
  char* ip = &in;
  char* op = reinterpret_cast<char*>(out);
  size_t il = 1, ol = 4;
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || ol != 0) return false;
  u = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
  return true;
}

// A code point as one byte of `cd`'s target code page; false if it has none.
bool Encode(iconv_t cd, char32_t u, unsigned char& b) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  unsigned char in[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                         static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
  char out[4];
  char* ip = reinterpret_cast<char*>(in);
  char* op = out;
  size_t il = 4, ol = sizeof out;
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || sizeof out - ol != 1) {
    return false;
  }
  b = static_cast<unsigned char>(out[0]);
  return true;
}

// One direction: each byte decoded from the source, encoded in the target, by best fit if
// need be. A byte the source leaves undefined stands for the control code of its value, as
// on Windows.
void BuildTable(const char* from, const char* to, unsigned char (&table)[256]) {
  iconv_t dec = iconv_open(kPivot, from);
  iconv_t enc = iconv_open(to, kPivot);
  for (int b = 0; b < 256; ++b) {
    unsigned char out = b < 128 ? static_cast<unsigned char>(b) : '?';
    char32_t u = static_cast<char32_t>(b);
    if (dec != reinterpret_cast<iconv_t>(-1) && enc != reinterpret_cast<iconv_t>(-1)) {
      Decode(dec, static_cast<unsigned char>(b), u);
      if (!Encode(enc, u, out)) {
        out = '?';
        for (const BestFit& f : kBestFit) {
          if (f.from == u) {
            if (!Encode(enc, f.to, out)) out = '?';
            break;
          }
        }
      }
    }
    table[b] = out;
  }
  if (dec != reinterpret_cast<iconv_t>(-1)) iconv_close(dec);
  if (enc != reinterpret_cast<iconv_t>(-1)) iconv_close(enc);
}

const Tables& Current() {
  int i = g_index.load();
  std::call_once(g_built[i], [i] {
    BuildTable(kAnsiName, kIconvNames[i], g_tables[i].to_oem);
    BuildTable(kIconvNames[i], kAnsiName, g_tables[i].to_ansi);
  });
  return g_tables[i];
}

}  // namespace

int32_t GetOemCodePage() { return kCodePages[g_index.load()]; }

bool SetOemCodePage(int32_t code_page) {
  for (int i = 0; i < 2; ++i) {
    if (kCodePages[i] == code_page) {
      g_index.store(i);
      return true;
    }
  }
  return false;
}

void CharToOemBuff(const char* src, char* dst, size_t n) {
  ApplyTable(Current().to_oem, src, dst, n);
}

void OemToCharBuff(const char* src, char* dst, size_t n) {
  ApplyTable(Current().to_ansi, src, dst, n);
}

}  // namespace vek::platform
