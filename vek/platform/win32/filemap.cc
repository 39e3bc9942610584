// File windows on Windows: views of a file mapping. The system refuses to shorten a file while
// a view of it is mapped, so no page of a window loses its file.
#include "vek/platform/filemap.h"

#include <windows.h>

namespace vek::platform {

size_t TFileWindow::Granularity() {
  static const size_t granularity = [] {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return static_cast<size_t>(info.dwAllocationGranularity);
  }();
  return granularity;
}

bool TFileWindow::Map(THandle Handle, int64_t Offset, size_t Length) {
  Unmap();
  if (Length == 0 || Offset < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // The mapping object lives on in the view it gives; its own handle is not needed after.
  HANDLE section =
      CreateFileMappingW(reinterpret_cast<HANDLE>(Handle), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (section == nullptr) return false;
  const auto offset = static_cast<uint64_t>(Offset);
  void* p = MapViewOfFile(section, FILE_MAP_READ, static_cast<DWORD>(offset >> 32),
                          static_cast<DWORD>(offset), Length);
  const DWORD err = GetLastError();
  CloseHandle(section);
  if (p == nullptr) {
    SetLastError(err);
    return false;
  }
  data_ = static_cast<const uint8_t*>(p);
  size_ = Length;
  offset_ = Offset;
  return true;
}

void TFileWindow::Unmap() {
  if (data_ == nullptr) return;
  UnmapViewOfFile(data_);
  data_ = nullptr;
  size_ = 0;
  offset_ = 0;
}

bool TFileWindow::Faulted() const { return false; }

}  // namespace vek::platform
