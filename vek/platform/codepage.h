// Conversion between the ANSI code page (Windows-1252 for the suite's languages) and the OEM
// code page of console programs and old files. One byte always becomes one byte: a character
// that the target code page lacks becomes its best fit there (an accented letter its base
// letter, a typographic quote or dash its plain form, a line-drawing character '+', '-', '|'
// or '='), and '?' where there is none.
//
// On Windows the conversions are the system's own (CharToOemBuffA / OemToCharBuffA for the
// system's OEM code page). Elsewhere they are built with iconv from Windows-1252 and the OEM
// code page selected here.
//
// The OEM code page is one setting for the whole process: SetOemCodePage changes it for every
// thread, and must not be called while another thread converts.
#ifndef VEK_PLATFORM_CODEPAGE_H_
#define VEK_PLATFORM_CODEPAGE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vek::platform {

// The OEM code page in use: the system's on Windows, 437 elsewhere unless changed.
int32_t GetOemCodePage();
// Selects the OEM code page: 437 or 850 (on Windows any installed single-byte code page).
// Returns false and changes nothing for another value.
bool SetOemCodePage(int32_t code_page);

// Converts `n` bytes from ANSI to OEM (CharToOemBuff) or from OEM to ANSI (OemToCharBuff).
// `src` and `dst` may be the same buffer; otherwise they must not overlap.
void CharToOemBuff(const char* src, char* dst, size_t n);
void OemToCharBuff(const char* src, char* dst, size_t n);

// The same on strings; the result has the length of `s`.
std::string AnsiToOem(std::string_view s);
std::string OemToAnsi(std::string_view s);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_CODEPAGE_H_
