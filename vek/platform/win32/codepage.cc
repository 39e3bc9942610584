// The code-page conversions on Windows: the system's own for its OEM code page, tables built
// from the system's conversions for another.
#include "vek/platform/codepage.h"

#include <windows.h>
// The host layer's routines of these names are not the Windows headers' macros.
#undef CharToOemBuff
#undef OemToCharBuff

#include <atomic>

#include "vek/platform/internal/codepage_tables.h"

namespace vek::platform {
namespace {

using internal::ApplyTable;
using Tables = internal::CodePageTables;

constinit std::atomic<int32_t> g_code_page{0};  // 0: the system's OEM code page
constinit SRWLOCK g_build_lock = SRWLOCK_INIT;
constinit Tables g_tables{};
constinit int32_t g_tables_for = 0;

int32_t SystemOem() { return static_cast<int32_t>(GetOEMCP()); }

// Tables for a code page other than the system's: the system's own conversion of each byte
// through UTF-16, which applies its best fit.
const Tables& TablesFor(int32_t cp) {
  AcquireSRWLockExclusive(&g_build_lock);
  if (g_tables_for != cp) {
    for (int b = 0; b < 256; ++b) {
      char in = static_cast<char>(b), out = '?';
      wchar_t w;
      if (MultiByteToWideChar(CP_ACP, 0, &in, 1, &w, 1) == 1 &&
          WideCharToMultiByte(static_cast<UINT>(cp), 0, &w, 1, &out, 1, nullptr, nullptr) != 1) {
        out = '?';
      }
      g_tables.to_oem[b] = static_cast<unsigned char>(out);
      out = '?';
      if (MultiByteToWideChar(static_cast<UINT>(cp), 0, &in, 1, &w, 1) == 1 &&
          WideCharToMultiByte(CP_ACP, 0, &w, 1, &out, 1, nullptr, nullptr) != 1) {
        out = '?';
      }
      g_tables.to_ansi[b] = static_cast<unsigned char>(out);
    }
    g_tables_for = cp;
  }
  ReleaseSRWLockExclusive(&g_build_lock);
  return g_tables;
}

}  // namespace

int32_t GetOemCodePage() {
  int32_t cp = g_code_page.load();
  return cp == 0 ? SystemOem() : cp;
}

bool SetOemCodePage(int32_t code_page) {
  CPINFO info;
  if (code_page <= 0 || !IsValidCodePage(static_cast<UINT>(code_page)) ||
      !GetCPInfo(static_cast<UINT>(code_page), &info) || info.MaxCharSize != 1) {
    return false;
  }
  g_code_page.store(code_page == SystemOem() ? 0 : code_page);
  return true;
}

namespace {
// Runs a system conversion over `n` bytes, in pieces the API's 32-bit count can take.
void InPieces(BOOL(WINAPI* convert)(LPCSTR, LPSTR, DWORD), const char* src, char* dst, size_t n) {
  while (n > 0) {
    DWORD part = n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(n);
    convert(src, dst, part);
    src += part, dst += part, n -= part;
  }
}
}  // namespace

void CharToOemBuff(const char* src, char* dst, size_t n) {
  int32_t cp = g_code_page.load();
  if (cp != 0) return ApplyTable(TablesFor(cp).to_oem, src, dst, n);
  InPieces(CharToOemBuffA, src, dst, n);
}

void OemToCharBuff(const char* src, char* dst, size_t n) {
  int32_t cp = g_code_page.load();
  if (cp != 0) return ApplyTable(TablesFor(cp).to_ansi, src, dst, n);
  InPieces(OemToCharBuffA, src, dst, n);
}

}  // namespace vek::platform
