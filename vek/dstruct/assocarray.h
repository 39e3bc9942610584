// TAssocArray: a small dictionary from byte-string keys to variants, kept in insertion order
// in two parallel arrays and searched linearly (optionally without regard to the case of A–Z).
// It fills itself from name=value attribute text and reads and writes a line-oriented XML-like
// stream format:
//
//   <?xml version="1.0"?>                      (only when asked for)
//                                              (an empty line)
//   <!-- TAssocArray / VEK Component Suite -->
//   <assocarray sig="VEKCSuite" vers="1.0" id="IDENT">
//   <numentries>N</numentries>
//   <assoc ix="1" key="KEY" value="TEXT" type="CODE" />      (one per entry)
//   </assocarray>
//
// Each line ends with CR LF. Keys and value texts are written as they are, without escaping, so
// a double quote or a '>' in them does not survive the trip.
#ifndef VEK_DSTRUCT_ASSOCARRAY_H_
#define VEK_DSTRUCT_ASSOCARRAY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "vek/platform/object.h"
#include "vek/platform/stream.h"
#include "vek/platform/variant.h"

namespace Dstruct {

using vek::platform::TClassInfo;
using vek::platform::TComponent;
using vek::platform::TStream;
using vek::platform::Variant;

// The largest "numentries" ReadFromXMLStream accepts: a block naming more is refused (the
// reading stops with false), so a damaged or hostile stream cannot make it allocate without
// bound.
inline constexpr int32_t kMaxXMLEntries = 1 << 20;

class TAssocArray : public TComponent {
 public:
  // No entries, 1024 slots, Granularity 1024, IgnoreCase true, DataID empty.
  explicit TAssocArray(TComponent* AOwner);
  ~TAssocArray() override;

  int32_t NumEntries() const { return FNumEntries; }
  // The number of slots the arrays have (entries plus spare ones).
  int32_t Capacity() const { return static_cast<int32_t>(FKeys.size()); }

  int32_t GetGranularity() const { return FGranularity; }
  // Stored as given; growth and resizing use at least 1.
  void SetGranularity(int32_t v) { FGranularity = v; }
  bool GetIgnoreCase() const { return FIgnoreCase; }
  void SetIgnoreCase(bool v) { FIgnoreCase = v; }
  const std::string& GetDataID() const { return FDataID; }
  void SetDataID(const std::string& v) { FDataID = v; }

  // Replaces the value of the entry whose key matches, or appends a new entry. With IgnoreCase
  // the key is stored lower-cased.
  void Add(const std::string& Key, const Variant& Value);
  // A copy of the value of the first entry whose key matches; Null when none does.
  Variant Resolve(const std::string& Key) const;
  // Removes the first entry whose key matches, moving the last entry into its slot; false
  // when none matches.
  bool Remove(const std::string& Key);
  // No entries; the arrays become Granularity empty slots.
  void Clear();

  // Entry i (1-based): its key (empty out of range), its value (an empty byte string out of
  // range). The setters replace them as given and ignore an index out of range.
  std::string GetKeys(int32_t i) const;
  void SetKeys(int32_t i, const std::string& Key);
  Variant GetValues(int32_t i) const;
  void SetValues(int32_t i, const Variant& Value);

  // Adds one byte-string entry per name=value pair of `s` (values optionally in double
  // quotes; an unquoted one ends at the next space) and returns the number of pairs.
  int32_t AddXMLAttributes(const std::string& s);

  // Writes the stream format at the stream's position, with `DataIdentifier` as written in
  // the block's first line. Stream errors pass to the caller.
  void WriteToXMLStream(TStream& Stream, bool WriteHeader, const std::string& DataIdentifier);
  // Reads lines from the stream's position up to the first block of this format whose
  // identifier equals `DataIdentifier` without regard to case (any block when it is empty),
  // then loads its entries over the present ones. False when no block is found (nothing
  // changes) or the stream ends before the block's closing tag; DataID becomes the lower-cased
  // identifier asked for. A value text that does not convert for its type code raises
  // EConvertError, keeping what was read before it. The stream is left behind the last byte
  // read.
  bool ReadFromXMLStream(TStream& Stream, const std::string& DataIdentifier);

  const TClassInfo* ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

 private:
  int32_t Find(const std::string& Key) const;  // 0-based slot, -1 when absent
  void Resize(int64_t slots);

  int32_t FNumEntries = 0;
  std::vector<Variant> FValues;
  std::vector<std::string> FKeys;
  int32_t FGranularity = 1024;
  bool FIgnoreCase = true;
  std::string FDataID;
};

}  // namespace Dstruct

#endif  // VEK_DSTRUCT_ASSOCARRAY_H_
