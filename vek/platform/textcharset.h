// The character set that the user's text is in: the one question a program asks before it
// converts between its Windows-1252 strings and what a terminal, pipe or file holds.
#ifndef VEK_PLATFORM_TEXTCHARSET_H_
#define VEK_PLATFORM_TEXTCHARSET_H_

namespace vek::platform {

// Whether text the user reads and writes is UTF-8. On POSIX hosts: whether the character set
// of the locale that the environment selects for LC_CTYPE (LC_ALL, LC_CTYPE, LANG) is UTF-8;
// the process's own locale is left as it was. On Windows: whether the console's output code
// page is UTF-8 (65001); without a console, and under any other code page, text is in the
// ANSI code page and the answer is false.
bool UserTextIsUtf8();

}  // namespace vek::platform

#endif  // VEK_PLATFORM_TEXTCHARSET_H_
