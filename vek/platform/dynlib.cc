/*
 * Wraps the host's loader behind untyped handles; a handle from the open call is what the lookup
 * and close calls expect.
 */
#include "vek/platform/dynlib.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vek::platform {

#ifdef _WIN32

void* OpenSharedLibrary(const std::string& Name) {
  return reinterpret_cast<void*>(LoadLibraryA(Name.c_str()));
}
void* SharedLibrarySymbol(void* Library, const char* Symbol) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(Library), Symbol));
}
void CloseSharedLibrary(void* Library) { FreeLibrary(static_cast<HMODULE>(Library)); }

#else

void* OpenSharedLibrary(const std::string& Name) {
  // RTLD_NOW makes unresolved functions fail here instead of at a later call; RTLD_LOCAL keeps the
  // library's symbols from resolving references in libraries loaded afterwards.
  return dlopen(Name.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void* SharedLibrarySymbol(void* Library, const char* Symbol) { return dlsym(Library, Symbol); }
void CloseSharedLibrary(void* Library) { dlclose(Library); }

#endif

}  // namespace vek::platform
