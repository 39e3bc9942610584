// The directory search on Windows: FindFirstFileA and FindNextFileA.
#include "vek/platform/filesearch.h"

#include <windows.h>

#include "vek/platform/internal/filesearch_host.h"

namespace vek::platform {

using internal::PassesMask;

// Closes the search when the last owner lets go. Copies of a TSearchRec share this state, so
// advancing one advances the search for all of them.
struct TFindState {
  HANDLE handle = INVALID_HANDLE_VALUE;
  ~TFindState() {
    if (handle != INVALID_HANDLE_VALUE) ::FindClose(handle);
  }
};

namespace {

void FillRec(const WIN32_FIND_DATAA& d, TSearchRec& F) {
  F.Name = d.cFileName;
  F.Attr = static_cast<int32_t>(d.dwFileAttributes);
  F.Size = (static_cast<int64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
  int64_t ticks = (static_cast<int64_t>(d.ftLastWriteTime.dwHighDateTime) << 32) |
                  d.ftLastWriteTime.dwLowDateTime;
  ticks -= 116444736000000000LL;  // 1601 to 1970 in 100 ns steps
  F.Time.Seconds = ticks / 10000000;
  F.Time.Nanoseconds = static_cast<int32_t>((ticks % 10000000) * 100);
}

// Starts with the entry already in d and reads on until one passes. F is filled only from an
// accepted entry; at the end it keeps its old values and the system's error is returned.
int32_t SkipExcluded(TSearchRec& F, WIN32_FIND_DATAA& d) {
  while (!PassesMask(static_cast<int32_t>(d.dwFileAttributes), ~F.ExcludeAttr)) {
    if (!FindNextFileA(F.FindHandle->handle, &d)) return static_cast<int32_t>(GetLastError());
  }
  FillRec(d, F);
  return 0;
}

}  // namespace

int32_t FindFirst(const std::string& Path, int32_t Attr, TSearchRec& F) {
  // Ends a search still held by this record before a new one starts.
  F.FindHandle.reset();
  // Holds the special attributes the caller did not ask for. With Attr equal to faDirectory,
  // hidden, system and volume entries are left out; read-only or archive bits never exclude an
  // entry.
  F.ExcludeAttr = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);
  WIN32_FIND_DATAA d;
  HANDLE h = FindFirstFileA(Path.c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return static_cast<int32_t>(GetLastError());
  F.FindHandle = std::make_shared<TFindState>();
  F.FindHandle->handle = h;
  int32_t r = SkipExcluded(F, d);
  if (r != 0) F.FindHandle.reset();
  return r;
}

int32_t FindFirstNames(const std::string& Path, int32_t Attr, TSearchRec& F) {
  return FindFirst(Path, Attr, F);
}

int32_t FindNext(TSearchRec& F) {
  // A record whose FindFirst failed has no state, and reads as a search that is finished.
  if (!F.FindHandle) return ERROR_NO_MORE_FILES;
  WIN32_FIND_DATAA d;
  if (!FindNextFileA(F.FindHandle->handle, &d)) return static_cast<int32_t>(GetLastError());
  return SkipExcluded(F, d);
}

}  // namespace vek::platform
