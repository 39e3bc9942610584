// Shared libraries opened at run time. The host libraries that only some jobs need (GTK for
// the save dialog, cairo for the printer, FreeType and fontconfig for canvas text) are not
// linked: each is opened the first time its job runs, so that a program which never runs the
// job loads none of it.
#ifndef VEK_PLATFORM_DYNLIB_H_
#define VEK_PLATFORM_DYNLIB_H_

#include <mutex>
#include <string>
#include <utility>

namespace vek::platform {

// Opens the library `Name` (a file name or an soname); nullptr when it cannot be loaded.
void* OpenSharedLibrary(const std::string& Name);
// The address of `Symbol` in `Library` (or in the libraries it brings); nullptr when missing.
void* SharedLibrarySymbol(void* Library, const char* Symbol);
void CloseSharedLibrary(void* Library);

// Sets `Slot` to the function `Symbol` of `Library`; false when it is missing.
template <class F>
bool BindFunction(void* Library, const char* Symbol, F& Slot) {
  void* address = SharedLibrarySymbol(Library, Symbol);
  Slot = reinterpret_cast<F>(address);
  return address != nullptr;
}

// A table `Api` of the functions PREFIX##name for each name of the list macro LIST (LIST(X, P)
// expands to X(P, name) for each name), typed from the library's own declarations, with
// `static bool Bind(void* Library, Api&)` that looks them all up.
#define VEK_RUNTIME_API(Api, PREFIX, LIST)      \
  struct Api {                                  \
    LIST(VEK_RUNTIME_API_SLOT, PREFIX)          \
    static bool Bind(void* Library, Api& api) { \
      bool ok = true;                           \
      LIST(VEK_RUNTIME_API_BIND, PREFIX)        \
      return ok;                                \
    }                                           \
  }
#define VEK_RUNTIME_API_SLOT(PREFIX, name) decltype(&PREFIX##name) name = nullptr;
#define VEK_RUNTIME_API_BIND(PREFIX, name) \
  ok = ::vek::platform::BindFunction(Library, #PREFIX #name, api.name) && ok;

// A library and the table `Api` of its functions that the library uses, loaded on first use.
// `Bind` fills the table and says whether every function was found.
template <class Api>
class TRuntimeLibrary {
 public:
  using Binder = bool (*)(void* Library, Api& Functions);
  TRuntimeLibrary(std::string Name, Binder Bind) : name_(std::move(Name)), bind_(Bind) {}

  // The functions, loaded by the first call (one thread loads, the others wait); nullptr when
  // the library or one of the functions is missing, or the name is empty. A library that
  // loaded stays loaded for the life of the process.
  const Api* Functions() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!tried_) {
      tried_ = true;
      loaded_ = nullptr;
      if (void* lib = name_.empty() ? nullptr : OpenSharedLibrary(name_)) {
        Api api{};
        if (bind_(lib, api)) {
          api_ = api;
          loaded_ = &api_;
        } else {
          CloseSharedLibrary(lib);
        }
      }
    }
    return loaded_;
  }

  // Names the library that the next call of Functions loads (for tests).
  void Rename(std::string Name) {
    std::lock_guard<std::mutex> guard(lock_);
    name_ = std::move(Name);
    tried_ = false;
  }

 private:
  std::mutex lock_;
  std::string name_;
  Binder bind_;
  bool tried_ = false;
  const Api* loaded_ = nullptr;
  Api api_{};
};

}  // namespace vek::platform

#endif  // VEK_PLATFORM_DYNLIB_H_
