// The element scanner of the XML files of the string table and the associative array, and the
// byte sources it reads from.
//
// The files are line-oriented and simple: a block starts with one line that carries its
// signature and identifier, then elements follow, each read by ScanXMLElement. The scanner has
// no notion of nesting, quoting or escapes; it looks for '<' and '>' only.
#ifndef VEK_DSTRUCT_XMLSCAN_H_
#define VEK_DSTRUCT_XMLSCAN_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vek/platform/stream.h"
#include "vek/platform/textfile.h"

namespace Dstruct {

// A source of bytes for the scanner. The reading operations move whole runs of bytes: they
// search the buffer [cur_, end_) a word at a time (memchr for long stretches) and ask Refill
// for the next block. A source that lends another object's buffer keeps that object in step
// in Enter and Leave, which run around each public operation and each element scanned.
class XMLSource {
 public:
  XMLSource() = default;
  XMLSource(const XMLSource&) = delete;
  XMLSource& operator=(const XMLSource&) = delete;
  virtual ~XMLSource() = default;

  // True when no byte is left.
  bool AtEnd();
  // Reads the next line: the bytes up to the next LF, which is consumed and not returned
  // (a CR before it is returned; callers decide what to drop). The last line may lack its LF.
  // Returns false, with `line` empty, when the source was already at its end.
  bool ReadLine(std::string& line);

 protected:
  // Makes new bytes available in [cur_, end_); returns false at the end of the source. Called
  // only when cur_ == end_. The base has no bytes beyond its buffer.
  virtual bool Refill() { return false; }
  virtual void Enter() {}
  virtual void Leave() {}

  const char* cur_ = nullptr;
  const char* end_ = nullptr;

 private:
  friend int32_t ScanXMLElement(XMLSource&, std::span<const std::string_view>, std::string&,
                                std::string&);
  // Enter on construction, Leave on destruction.
  class Visit;
  bool Empty() { return cur_ == end_ && !Refill(); }
  // Skips bytes up to and including the next `c`. False when the end came first.
  bool SkipPast(char c);
  // Appends the bytes up to and including the next `c` to `out`. False when the end came first
  // (then everything up to the end was appended).
  bool CollectThrough(char c, std::string& out);
  // The bytes up to and including the next `c`: a view of the buffer when they are all in it
  // (valid until the buffer moves on), else collected into `scratch`, cleared first (then
  // without `c` when the end came first).
  std::string_view TakeThrough(char c, std::string& scratch);

  std::string tag_, body_;  // scratch of the scanner, kept to spare allocations
};

// The bytes of a string (the caller keeps them alive).
class XMLMemorySource : public XMLSource {
 public:
  explicit XMLMemorySource(std::string_view bytes);
  // Number of bytes consumed so far.
  size_t Consumed() const { return static_cast<size_t>(cur_ - begin_); }

 private:
  const char* begin_;
};

// A byte stream read from its position: through the stream's read window where it has one,
// else in blocks, where a read that yields nothing is the end. Finish (also run by the
// destructor) leaves the stream's position on the byte behind the last one consumed, where a
// byte-at-a-time reader would have left it (a stream without a window is sought back).
class XMLStreamSource : public XMLSource {
 public:
  explicit XMLStreamSource(vek::platform::TStream& stream);
  ~XMLStreamSource() override;
  void Finish();

 protected:
  bool Refill() override;

 private:
  vek::platform::TStream& stream_;
  const char* begin_ = nullptr;  // start of the present window or block
  bool windowed_ = false;
  std::vector<char> buffer_;
};

// A text file open for reading, searched a window of its buffer at a time. After every
// operation the file stands exactly behind the last byte the scanner consumed, so the caller
// may read it in between (the source then goes on from where the file stands).
class XMLTextFileSource : public XMLSource {
 public:
  explicit XMLTextFileSource(vek::platform::TextFile& file) : file_(file) {}

 protected:
  bool Refill() override;
  // Drops the window when the file was read by others since the last operation.
  void Enter() override {
    if (cur_ != end_ && file_.Window().data() != cur_) cur_ = end_ = synced_ = nullptr;
  }
  // Hands the bytes consumed since the last operation back to the file's own position.
  void Leave() override {
    file_.Consume(static_cast<size_t>(cur_ - synced_));
    synced_ = cur_;
  }

 private:
  vek::platform::TextFile& file_;
  const char* synced_ = nullptr;  // the file's position within the present window
};

// Index of `name` in `tags`, comparing without regard to the case of A–Z. The last entry of
// `tags` is the placeholder: it is never compared, and its index is the answer for any name
// that is none of the others. `tags` must not be empty.
int32_t XMLTagIndex(std::string_view name, std::span<const std::string_view> tags);

// Reads the next element from `src` and returns its tag index (XMLTagIndex of its name).
//  1. Skips bytes up to and including the next '<'; the tag text is what follows up to and
//     including the next '>'.
//  2. A tag text containing "/>" is an element without content: its name is the part before
//     the first space (without a space the name is unknown), its attribute text the part
//     between the first space and the final "/>", blank-trimmed.
//  3. Any other tag: with a space, the name is the part before the first space and the
//     attribute text the part between it and the final '>', blank-trimmed; without one the
//     name is the tag text less its final '>'. For a start tag (a name not beginning with '/')
//     the bytes that follow up to and including the next '>' are read too: the content is the
//     part before their first "</", or, when there is none, all of them but the last byte.
//     A closing tag has no content and leaves the source right behind its '>'.
// At the end of the source it returns the placeholder's index with empty texts; an element
// cut off by the end keeps what was read of it.
int32_t ScanXMLElement(XMLSource& src, std::span<const std::string_view> tags,
                       std::string& attributes, std::string& content);

}  // namespace Dstruct

#endif  // VEK_DSTRUCT_XMLSCAN_H_
