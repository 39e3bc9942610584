// A read-only window onto an open file, mapped into memory: a reader takes the bytes straight
// from the system's file cache instead of copying them out with reads. One source per host:
// posix/filemap.cc and win32/filemap.cc.
//
// Whether that saves time depends on how the cache holds the file: mapping and unmapping cost
// the system work for every page, and where it holds the file in small pieces (a file written
// a few KiB at a time) that work is as large as the copy it saves, while the reader's first
// touch of every page misses on top. Measure before choosing it over reads.
//
// A mapped file that another process truncates leaves pages with nothing behind them. On
// Windows that cannot happen (the system refuses to shorten a file while a view of it is
// mapped); a device that fails under a view there raises an in-page error, which no guard
// here takes. On POSIX hosts touching such a page raises SIGBUS, which would end the process;
// the first Map installs a SIGBUS handler, once per process, that guards every live window:
// - each live window sits in a slot of a fixed table (no allocation, no lock), published
//   under a sequence count that is odd while the slot changes, so the handler never takes a
//   half-written range for a whole one;
// - a fault whose address lies inside a live window maps anonymous zero pages over the rest
//   of that window (MAP_FIXED), marks the window as faulted and returns: the faulting read
//   goes on and reads zeros, and the owner of the window learns from Faulted() that what it
//   read from there on is not the file's;
// - any other SIGBUS goes on to the disposition that was in place before (its handler, or
//   the default, which ends the process as it would have without this one).
// The handler keeps errno and calls only mmap and sigaction, both plain system calls. A fault
// while the system itself copies from a window (a write(2) of its bytes) raises no signal:
// that call fails with EFAULT instead.
#ifndef VEK_PLATFORM_FILEMAP_H_
#define VEK_PLATFORM_FILEMAP_H_

#include <cstddef>
#include <cstdint>

#include "vek/platform/files.h"

namespace vek::platform {

// One window of one file, mapped for reading; at most one at a time per object. A window is
// read by one thread at a time, like the library's other objects.
class TFileWindow {
 public:
  TFileWindow() = default;
  ~TFileWindow() { Unmap(); }
  TFileWindow(const TFileWindow&) = delete;
  TFileWindow& operator=(const TFileWindow&) = delete;

  // Window offsets are multiples of this: the page size (the allocation granularity on
  // Windows).
  static size_t Granularity();

  // Maps `Length` (> 0) bytes of the open file `Handle` from `Offset` (a multiple of
  // Granularity()) for reading, in place of the window held before; the file should hold
  // them (bytes past its end are not the file's). False with LastOSError when the host cannot
  // map it (a device, a file system without mappings, no address space left): the object then
  // holds no window and the caller reads instead.
  bool Map(THandle Handle, int64_t Offset, size_t Length);
  // Gives the window back; nothing when none is held.
  void Unmap();

  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }
  int64_t Offset() const { return offset_; }

  // Whether, since Map, reading the window met a page that the file could not give: it had
  // become shorter, or its device failed. The bytes from that page to the window's end then
  // read as zeros. Always false on Windows.
  bool Faulted() const;

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  int64_t offset_ = 0;
  int slot_ = -1;  // the guard's slot of this window (POSIX)
};

}  // namespace vek::platform

#endif  // VEK_PLATFORM_FILEMAP_H_
