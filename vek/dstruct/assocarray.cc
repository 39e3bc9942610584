#include "vek/dstruct/assocarray.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

#include "vek/dstruct/xmlscan.h"
#include "vek/dstruct/xmltext.h"
#include "vek/platform/numconv.h"
#include "vek/platform/properties.h"
#include "vek/platform/strutil.h"

namespace Dstruct {
namespace {

using vek::platform::LowerCase;
using vek::platform::SameTextAscii;

// Element names of the stream format; the last is the placeholder for any other name.
constexpr std::array<std::string_view, 4> kTags = {"numentries", "assoc", "/assocarray", "dummy"};
enum : int32_t { kTagNumEntries = 0, kTagAssoc = 1, kTagEnd = 2 };

constexpr size_t kWriteChunk = 64 * 1024;

// The text of `s` from behind the first `name` up to the next double quote (or the end);
// empty when `name` does not occur.
std::string_view QuotedAfter(std::string_view s, std::string_view name) {
  int32_t p = NthOccurrence(name, s, 1, false, 1);
  if (p == 0) return {};
  size_t start = static_cast<size_t>(p - 1) + name.size();
  size_t stop = s.find('"', start);
  return s.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start);
}

// The integer behind the first `name` in `s`; 0 when `name` does not occur.
int32_t IntegerAfter(std::string_view s, std::string_view name) {
  int32_t p = NthOccurrence(name, s, 1, false, 1);
  if (p == 0) return 0;
  int32_t pos = p + static_cast<int32_t>(name.size());
  return ReadInteger(s, pos);
}

// A block's first line: it carries the signature, and the identifier asked for unless that is
// empty. `line` is lower-cased already.
bool IsBlockStart(std::string_view line, std::string_view id) {
  if (line.find("<assocarray") == std::string_view::npos ||
      line.find("vekcsuite") == std::string_view::npos)
    return false;
  if (id.empty()) return true;
  if (NthOccurrence("id=\"", line, 1, false, 1) == 0) return false;
  return TrimBlanks(QuotedAfter(line, "id=\"")) == id;
}

}  // namespace

TAssocArray::TAssocArray(TComponent* AOwner) : TComponent(AOwner) { Resize(FGranularity); }

TAssocArray::~TAssocArray() = default;

void TAssocArray::Resize(int64_t slots) {
  FKeys.resize(static_cast<size_t>(slots));
  FValues.resize(static_cast<size_t>(slots));
}

int32_t TAssocArray::Find(const std::string& Key) const {
  for (int32_t i = 0; i < FNumEntries; ++i) {
    if (FIgnoreCase ? SameTextAscii(FKeys[i], Key) : FKeys[i] == Key) return i;
  }
  return -1;
}

void TAssocArray::Add(const std::string& Key, const Variant& Value) {
  std::string k = FIgnoreCase ? LowerCase(Key) : Key;
  int32_t i = Find(k);
  if (i >= 0) {
    FValues[i] = Value;
    return;
  }
  ++FNumEntries;
  if (Capacity() < FNumEntries) Resize(int64_t{FNumEntries} + std::max(FGranularity, 1));
  FKeys[FNumEntries - 1] = std::move(k);
  FValues[FNumEntries - 1] = Value;
}

Variant TAssocArray::Resolve(const std::string& Key) const {
  int32_t i = Find(Key);
  return i >= 0 ? FValues[i] : Variant::Null();
}

bool TAssocArray::Remove(const std::string& Key) {
  int32_t i = Find(Key);
  if (i < 0) return false;
  const int32_t last = FNumEntries - 1;
  if (i != last) {
    FKeys[i] = std::move(FKeys[last]);
    FValues[i] = std::move(FValues[last]);
  }
  FKeys[last].clear();
  FValues[last] = Variant();
  --FNumEntries;
  return true;
}

void TAssocArray::Clear() {
  FNumEntries = 0;
  FKeys.clear();
  FValues.clear();
  Resize(std::max(FGranularity, 1));
}

std::string TAssocArray::GetKeys(int32_t i) const {
  return i >= 1 && i <= FNumEntries ? FKeys[i - 1] : std::string();
}

void TAssocArray::SetKeys(int32_t i, const std::string& Key) {
  if (i >= 1 && i <= FNumEntries) FKeys[i - 1] = Key;
}

Variant TAssocArray::GetValues(int32_t i) const {
  return i >= 1 && i <= FNumEntries ? FValues[i - 1] : Variant(std::string());
}

void TAssocArray::SetValues(int32_t i, const Variant& Value) {
  if (i >= 1 && i <= FNumEntries) FValues[i - 1] = Value;
}

int32_t TAssocArray::AddXMLAttributes(const std::string& text) {
  // Each pair is an Add; the key search goes through an index of the keys (in the form Find
  // compares them, the first entry of a key winning as in Find) built on the first pair and
  // kept up to date, so that many pairs cost no more than a pass each.
  std::unordered_map<std::string, int32_t> index;
  bool indexed = false;
  auto add = [&](const std::string& name, std::string&& value) {
    std::string k = FIgnoreCase ? LowerCase(name) : name;
    if (!indexed) {
      index.reserve(static_cast<size_t>(FNumEntries) + 16);
      for (int32_t i = 0; i < FNumEntries; ++i)
        index.emplace(FIgnoreCase ? LowerCase(FKeys[i]) : FKeys[i], i);
      indexed = true;
    }
    const auto [at, added] = index.emplace(k, FNumEntries);
    if (!added) {
      FValues[at->second] = Variant(std::move(value));
      return;
    }
    ++FNumEntries;
    if (Capacity() < FNumEntries) Resize(int64_t{FNumEntries} + std::max(FGranularity, 1));
    FKeys[FNumEntries - 1] = std::move(k);
    FValues[FNumEntries - 1] = Variant(std::move(value));
  };
  std::string_view s = text;
  int32_t count = 0;
  for (;;) {
    size_t eq = s.find('=');
    if (eq == std::string_view::npos) break;
    std::string name = TrimBlanks(s.substr(0, eq));
    // Only the leading blanks of the rest matter: trailing ones never reach a value.
    size_t first = s.find_first_not_of(' ', eq + 1);
    s = first == std::string_view::npos ? std::string_view() : s.substr(first);
    std::string value;
    bool last = false;
    if (s.empty()) {
      last = true;
    } else if (s.front() == '"') {
      size_t close = s.find('"', 1);
      if (close == std::string_view::npos) {
        last = true;
      } else {
        value = std::string(s.substr(1, close - 1));
        s.remove_prefix(close + 1);
      }
    } else {
      size_t space = s.find(' ');
      value = TrimBlanks(s.substr(0, space));
      s = space == std::string_view::npos ? std::string_view() : s.substr(space + 1);
    }
    add(name, std::move(value));
    ++count;
    if (last) break;
  }
  return count;
}

void TAssocArray::WriteToXMLStream(TStream& Stream, bool WriteHeader,
                                   const std::string& DataIdentifier) {
  std::string out;
  auto flush = [&] {
    Stream.WriteBuffer(out.data(), static_cast<int32_t>(out.size()));
    out.clear();
  };
  if (WriteHeader) out += "<?xml version=\"1.0\"?>\r\n";
  out += "\r\n<!-- TAssocArray / VEK Component Suite -->\r\n";
  out += "<assocarray sig=\"VEKCSuite\" vers=\"1.0\" id=\"" + DataIdentifier + "\">\r\n";
  out += "<numentries>" + vek::platform::IntToStr(FNumEntries) + "</numentries>\r\n";
  for (int32_t i = 0; i < FNumEntries; ++i) {
    const Variant& v = FValues[i];
    out += "<assoc ix=\"";
    out += vek::platform::IntToStr(i + 1);
    out += "\" key=\"";
    out += FKeys[i];
    out += "\" value=\"";
    out += v.IsNull() ? std::string("0") : vek::platform::VarToStr(v);
    out += "\" type=\"";
    out += vek::platform::IntToStr(v.VarType());
    out += "\" />\r\n";
    if (out.size() >= kWriteChunk) flush();
  }
  out += "</assocarray>\r\n";
  flush();
}

bool TAssocArray::ReadFromXMLStream(TStream& Stream, const std::string& DataIdentifier) {
  const std::string id = LowerCase(DataIdentifier);
  XMLStreamSource src(Stream);
  std::string line;
  bool found = false;
  while (!found && src.ReadLine(line)) {
    std::erase_if(line, [](char c) { return static_cast<uint8_t>(c) < 32; });
    found = IsBlockStart(LowerCase(line), id);
  }
  if (!found) return false;
  FDataID = id;

  std::string attributes, content;
  while (!src.AtEnd()) {
    switch (ScanXMLElement(src, kTags, attributes, content)) {
      case kTagNumEntries: {
        int32_t pos = 1;
        int32_t n = std::max(ReadInteger(content, pos), 0);
        if (n > kMaxXMLEntries) return false;
        FNumEntries = n;
        if (n > 0) {
          const int64_t g = std::max(FGranularity, 1);
          Resize((n / g + 1) * g);
        }
        break;
      }
      case kTagAssoc: {
        int32_t i = IntegerAfter(attributes, "ix=\"");
        if (i < 1 || i > FNumEntries) break;
        std::string_view key = QuotedAfter(attributes, "key=\"");
        std::string_view value = QuotedAfter(attributes, "value=\"");
        int32_t type = IntegerAfter(attributes, "type=\"");
        // A code outside the 16 bits of a variant type has no text form: it keeps the text
        // (cutting it to 16 bits would read 65539 as an integer).
        FValues[i - 1] =
            type >= 0 && type <= 0xFFFF
                ? vek::platform::VarFromStr(value, static_cast<vek::platform::TVarType>(type))
                : vek::platform::Variant(std::string(value));
        FKeys[i - 1] = std::string(key);
        break;
      }
      case kTagEnd:
        return true;
      default:
        break;
    }
  }
  return false;
}

const TClassInfo& TAssocArray::StaticClassInfo() {
  static const TClassInfo info = TClassInfo::Build<TAssocArray>(
      "TAssocArray", &TComponent::StaticClassInfo(),
      [](vek::platform::TPropertyList<TAssocArray>& p) {
        p.String("DataID", &TAssocArray::GetDataID, &TAssocArray::SetDataID).AlwaysStored();
        p.Boolean("IgnoreCase", &TAssocArray::GetIgnoreCase, &TAssocArray::SetIgnoreCase);
        p.Integer("Granularity", &TAssocArray::GetGranularity, &TAssocArray::SetGranularity);
      });
  return info;
}

const TClassInfo* TAssocArray::ClassInfo() const { return &StaticClassInfo(); }

}  // namespace Dstruct
