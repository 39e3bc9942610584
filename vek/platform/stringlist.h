// TStringList: an ordered list of byte strings, each with an optional object pointer that the
// list does not own.
//
// Text joins the lines, each followed by CR LF; setting Text (and loading a file or stream)
// splits at CR LF, CR or LF, a line end at the very end adding no empty line. Indexes are
// 0-based; an index out of range raises EListError ("List index out of bounds (i)").
// Comparisons (IndexOf, Find, Sort, Values) ignore the case of A-Z unless CaseSensitive is set.
#ifndef VEK_PLATFORM_STRINGLIST_H_
#define VEK_PLATFORM_STRINGLIST_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vek/platform/object.h"
#include "vek/platform/stream.h"

namespace vek::platform {

// What Add does with a string already present in a sorted list.
enum TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

class TStringList : public TPersistent {
 public:
  TStringList() = default;
  TStringList(std::initializer_list<std::string> lines);

  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  // Line i.
  const std::string& Get(int32_t Index) const;
  const std::string& operator[](int32_t Index) const { return Get(Index); }
  void Put(int32_t Index, const std::string& S);
  TObject* GetObject(int32_t Index) const;
  void PutObject(int32_t Index, TObject* AObject);

  // Appends S (in a sorted list: inserts it in order, see Duplicates) and returns its index;
  // -1 when a sorted list with dupIgnore already holds it.
  int32_t Add(const std::string& S);
  int32_t AddObject(const std::string& S, TObject* AObject);
  void AddStrings(const TStringList& Strings);
  void Append(const std::string& S) { Add(S); }
  // Inserts at Index (0..Count); raises EListError on a sorted list.
  void Insert(int32_t Index, const std::string& S);
  void Delete(int32_t Index);
  void Exchange(int32_t Index1, int32_t Index2);
  void Move(int32_t CurIndex, int32_t NewIndex);
  void Clear();

  // The first index of S, or -1.
  int32_t IndexOf(std::string_view S) const;
  // Binary search of a sorted list: true and its index when S is present, else false and
  // the index where it would go.
  bool Find(std::string_view S, int32_t& Index) const;

  // Name=value lines: the part before the first "=", the part after it; Values of an absent
  // name is empty, and setting it to empty deletes the line.
  std::string Names(int32_t Index) const;
  std::string ValueFromIndex(int32_t Index) const;
  int32_t IndexOfName(std::string_view Name) const;
  std::string Values(std::string_view Name) const;
  void SetValue(std::string_view Name, const std::string& Value);

  void Sort();
  // Sorts with a comparison of two indexes (negative, 0, positive), stable.
  void CustomSort(const std::function<int(const TStringList&, int32_t, int32_t)>& Compare);
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates = dupIgnore;
  bool GetCaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);

  std::string GetText() const;
  void SetText(std::string_view Value);
  // The lines joined by `Delimiter` without quoting.
  std::string Join(std::string_view Delimiter) const;

  // Replace the lines by the text of the stream from its position, or of the file.
  void LoadFromStream(TStream& Stream);
  void LoadFromFile(const std::string& FileName);
  // Write Text to the stream at its position, or to a new file.
  void SaveToStream(TStream& Stream) const;
  void SaveToFile(const std::string& FileName) const;

  // Copies the lines and object pointers of another TStringList.
  void Assign(const TPersistent* Source) override;

 private:
  struct Item {
    std::string S;
    TObject* Object = nullptr;
  };
  void CheckIndex(int32_t Index) const;
  // The comparison of Sort and Find: bytes, A-Z folded to a-z unless case-sensitive.
  int Compare(std::string_view a, std::string_view b) const;
  bool Same(std::string_view a, std::string_view b) const;

  std::vector<Item> FList;
  bool FSorted = false;
  bool FCaseSensitive = false;
};

}  // namespace vek::platform

#endif  // VEK_PLATFORM_STRINGLIST_H_
