#include "vek/platform/textcharset.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#include <strings.h>
#endif

namespace vek::platform {

#ifdef _WIN32

bool UserTextIsUtf8() { return GetConsoleOutputCP() == CP_UTF8; }

#else

bool UserTextIsUtf8() {
  // A locale object of its own, so that neither the process's locale nor another thread's
  // use of it changes.
  locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return false;  // an unknown locale: the C locale
  const char* codeset = nl_langinfo_l(CODESET, loc);
  const bool utf8 =
      codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
  freelocale(loc);
  return utf8;
}

#endif

}  // namespace vek::platform
