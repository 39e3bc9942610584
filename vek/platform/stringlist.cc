/*
 * Keeps strings and their object pointers together in one vector and, while the list is sorted, in
 * the order of Compare. The binary search in Find relies on that order, so AddObject asks Find for
 * the place, Insert and Put refuse a sorted list, and a change of case sensitivity sorts again.
 * Text read from a stream or file replaces the lines through SetText, and text written out is
 * built by GetText.
 */
#include "vek/platform/stringlist.h"

#include <algorithm>
#include <cstring>

#include "vek/platform/filestream.h"
#include "vek/platform/strutil.h"

namespace vek::platform {

TStringList::TStringList(std::initializer_list<std::string> lines) {
  for (const std::string& s : lines) Add(s);
}

void TStringList::CheckIndex(int32_t Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

int TStringList::Compare(std::string_view a, std::string_view b) const {
  size_t n = std::min(a.size(), b.size());
  // The bytes are compared unsigned, so those from 128 up sort after ASCII. Folding to lower case
  // also decides where punctuation goes: "_" (0x5F) comes before "A" when folded (0x61), but after
  // it when case-sensitive (0x41).
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<uint8_t>(FCaseSensitive ? a[i] : LowerAscii(a[i]));
    auto y = static_cast<uint8_t>(FCaseSensitive ? b[i] : LowerAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // With a common prefix the shorter string comes first: "ab" before "abc".
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Must be true exactly when Compare gives 0, because IndexOf uses this test on unsorted lists and
// Compare, through Find, on sorted ones.
bool TStringList::Same(std::string_view a, std::string_view b) const {
  return FCaseSensitive ? a == b : SameTextAscii(a, b);
}

const std::string& TStringList::Get(int32_t Index) const {
  CheckIndex(Index);
  return FList[static_cast<size_t>(Index)].S;
}

void TStringList::Put(int32_t Index, const std::string& S) {
  CheckIndex(Index);
  // A new string in the old place could break the order Find needs. PutObject has no such check,
  // as objects play no part in the order.
  if (FSorted) throw EListError("Operation not allowed on sorted list");
  FList[static_cast<size_t>(Index)].S = S;
}

TObject* TStringList::GetObject(int32_t Index) const {
  CheckIndex(Index);
  return FList[static_cast<size_t>(Index)].Object;
}

void TStringList::PutObject(int32_t Index, TObject* AObject) {
  CheckIndex(Index);
  FList[static_cast<size_t>(Index)].Object = AObject;
}

int32_t TStringList::Add(const std::string& S) { return AddObject(S, nullptr); }

int32_t TStringList::AddObject(const std::string& S, TObject* AObject) {
  int32_t at = Count();
  if (FSorted) {
    // Find sets at even when it returns false, so a new string goes straight to its sorted place.
    // With dupIgnore the entry already there keeps its own object and AObject is dropped.
    if (Find(S, at)) {
      if (Duplicates == dupIgnore) return -1;
      if (Duplicates == dupError) throw EListError("String list does not allow duplicates");
      // dupAccept: after the equal entries, so that equal strings keep the order of adding.
      while (at < Count() && Compare(FList[static_cast<size_t>(at)].S, S) == 0) ++at;
    }
  }
  FList.insert(FList.begin() + at, Item{S, AObject});
  return at;
}

void TStringList::AddStrings(const TStringList& Strings) {
  for (const Item& it : Strings.FList) AddObject(it.S, it.Object);
}

void TStringList::Insert(int32_t Index, const std::string& S) {
  if (FSorted) throw EListError("Operation not allowed on sorted list");
  // Index may equal Count(), which appends; CheckIndex would reject that.
  if (Index < 0 || Index > Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  FList.insert(FList.begin() + Index, Item{S, nullptr});
}

void TStringList::Delete(int32_t Index) {
  CheckIndex(Index);
  FList.erase(FList.begin() + Index);
}

void TStringList::Exchange(int32_t Index1, int32_t Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
}

void TStringList::Move(int32_t CurIndex, int32_t NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  Item it = std::move(FList[static_cast<size_t>(CurIndex)]);
  FList.erase(FList.begin() + CurIndex);
  // NewIndex is the final index, counted after the removal: Move(0, 2) on a, b, c leaves b, c
  // after the erase and then gives b, c, a.
  FList.insert(FList.begin() + NewIndex, std::move(it));
}

void TStringList::Clear() { FList.clear(); }

int32_t TStringList::IndexOf(std::string_view S) const {
  if (FSorted) {
    int32_t at;
    return Find(S, at) ? at : -1;
  }
  for (size_t i = 0; i < FList.size(); ++i)
    if (Same(FList[i].S, S)) return static_cast<int32_t>(i);
  return -1;
}

// Needs a list in the order of Compare. When S is absent, Index may be Count(), one past the last
// line.
bool TStringList::Find(std::string_view S, int32_t& Index) const {
  // The first entry not below S; equal entries are found at their first index.
  auto it =
      std::lower_bound(FList.begin(), FList.end(), S,
                       [this](const Item& a, std::string_view b) { return Compare(a.S, b) < 0; });
  Index = static_cast<int32_t>(it - FList.begin());
  return it != FList.end() && Compare(it->S, S) == 0;
}

std::string TStringList::Names(int32_t Index) const {
  const std::string& s = Get(Index);
  size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TStringList::ValueFromIndex(int32_t Index) const {
  const std::string& s = Get(Index);
  size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

int32_t TStringList::IndexOfName(std::string_view Name) const {
  // Scans even a sorted list, because the order is that of whole lines, not of names. Lines
  // without "=" never match.
  for (size_t i = 0; i < FList.size(); ++i) {
    const std::string& s = FList[i].S;
    size_t eq = s.find('=');
    if (eq != std::string::npos && Same(std::string_view(s).substr(0, eq), Name))
      return static_cast<int32_t>(i);
  }
  return -1;
}

std::string TStringList::Values(std::string_view Name) const {
  int32_t i = IndexOfName(Name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

// The first line with this name is the one changed or deleted. A changed line takes the name in
// the spelling given here, so the case of its letters may change.
void TStringList::SetValue(std::string_view Name, const std::string& Value) {
  int32_t i = IndexOfName(Name);
  if (Value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string line = std::string(Name) + "=" + Value;
  if (i < 0) {
    Add(line);
  } else if (FSorted) {
    // The new value can move the line to another place, so it is taken out and added again in
    // order.
    Delete(i);
    Add(line);
  } else {
    // Only the string is replaced; the line keeps its index and object.
    FList[static_cast<size_t>(i)].S = std::move(line);
  }
}

void TStringList::Sort() {
  std::stable_sort(FList.begin(), FList.end(),
                   [this](const Item& a, const Item& b) { return Compare(a.S, b.S) < 0; });
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int32_t, int32_t)>& Cmp) {
  // Sort a permutation, so that the comparison sees the list as it stands.
  std::vector<int32_t> order(FList.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return Cmp(*this, a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(FList.size());
  // order[k] is the old index of the line that goes to k: for "b", "a" sorted by text it is {1,
  // 0}. Lines move only now, since Cmp looks them up by index during the sort.
  for (int32_t i : order) sorted.push_back(std::move(FList[static_cast<size_t>(i)]));
  FList = std::move(sorted);
}

void TStringList::SetSorted(bool Value) {
  // Sorting is needed only when the flag turns on; a list already sorted has been kept in order.
  if (Value && !FSorted) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  FCaseSensitive = Value;
  // Case changes the order, so Find would search wrongly in a list sorted under the former
  // setting.
  if (FSorted) Sort();
}

std::string TStringList::GetText() const {
  size_t n = 0;
  for (const Item& it : FList) n += it.S.size() + 2;
  std::string text;
  text.reserve(n);
  for (const Item& it : FList) {
    text += it.S;
    text += "\r\n";
  }
  return text;
}

void TStringList::SetText(std::string_view Value) {
  FList.clear();
  const char* p = Value.data();
  const char* end = p + Value.size();
  while (p < end) {
    const char* q = p;
    while (q < end && *q != '\r' && *q != '\n') ++q;
    // Lines go in directly rather than through Add, so Duplicates is not applied and equal lines
    // all stay. Their objects are null.
    FList.push_back(Item{std::string(p, q), nullptr});
    // CR and a following LF are taken as one line end. After a lone LF neither test takes a CR, so
    // that CR ends another, empty line.
    if (q < end && *q == '\r') ++q;
    if (q < end && *q == '\n') ++q;
    p = q;
  }
  if (FSorted) Sort();
}

std::string TStringList::Join(std::string_view Delimiter) const {
  std::string out;
  for (size_t i = 0; i < FList.size(); ++i) {
    if (i > 0) out += Delimiter;
    out += FList[i].S;
  }
  return out;
}

void TStringList::LoadFromStream(TStream& Stream) {
  std::string data;
  char buf[65536];
  for (;;) {
    int32_t n = Stream.Read(buf, sizeof buf);
    if (n <= 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  // Splitting waits until all data is read, since a CR LF pair may fall across two reads and would
  // then count as two line ends.
  SetText(data);
}

void TStringList::LoadFromFile(const std::string& FileName) {
  TFileStream in(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(in);
}

void TStringList::SaveToStream(TStream& Stream) const {
  std::string text = GetText();
  for (size_t done = 0; done < text.size();) {
    // WriteBuffer takes an int32_t count, so long text goes out in parts of at most 2^30 bytes:
    // 2.5 GiB as 1, 1 and 0.5 GiB.
    auto part = static_cast<int32_t>(std::min<size_t>(text.size() - done, 1u << 30));
    Stream.WriteBuffer(text.data() + done, part);
    done += static_cast<size_t>(part);
  }
}

void TStringList::SaveToFile(const std::string& FileName) const {
  TFileStream out(FileName, fmCreate);
  SaveToStream(out);
  out.FlushBuffer();
}

void TStringList::Assign(const TPersistent* Source) {
  if (const auto* other = dynamic_cast<const TStringList*>(Source)) {
    if (other == this) return;
    FList = other->FList;
    // This list keeps its own sorted, case and duplicate settings, so the copied lines may need a
    // new order.
    if (FSorted) Sort();
    return;
  }
  TPersistent::Assign(Source);
}

}  // namespace vek::platform
