// Picking markup tags out of byte streams and text files: the next tag of any name with its
// attribute text and contents, the first tag of a wanted name, and the value of one attribute
// inside an attribute text. Just enough XML and HTML for simple files written by programs: no
// entities, no comments, no nesting of a tag inside a tag of the same name, no quoting of "<"
// and ">".
//
// Tag text: the bytes after a "<" up to and including the next ">" (or up to the end of the
// source); it is self-closing when it ends with "/>". Tag name: the tag text before its first
// space, or (without a space) the tag text less its last character, less its last two for a
// self-closing tag; a closing tag '</b>' has the name '/b'. Attribute text: the part after the
// first space up to (not including) the closing ">" or "/>", without leading and trailing
// spaces; empty without a space. Names are compared with A-Z folded to a-z.
#ifndef VEK_STREAMS_TAGS_H_
#define VEK_STREAMS_TAGS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vek/platform/stream.h"
#include "vek/platform/textfile.h"

namespace Streams {

using vek::platform::TextFile;
using vek::platform::TStream;

// Reads the next tag. The result is the index of the first TagList entry equal to the folded
// name (entries are compared as they stand, so only lower-case entries can match); a name
// equal to no entry gives the index of the last entry, and an empty list gives 0. Contents,
// for a tag that is not self-closing and whose name is neither empty nor begins with "/", are
// the bytes after the tag up to the first following "</name>" (any case), which is consumed;
// when the source ends first they are everything read. The source is left after the closing
// tag, or after the tag itself when no contents are read.
int32_t ReadNextTagInStream(TStream& InStream, const std::vector<std::string>& TagList,
                            std::string& Attributes, std::string& Contents);
// The same, reading an open text file one character at a time. Its input/output errors pass
// to the caller.
int32_t ReadNextTagInTextFile(TextFile& F, const std::vector<std::string>& TagList,
                              std::string& Attributes, std::string& Contents);

// Looks for the first tag named `TagName` (any case), examining only tag texts (a tag inside
// the contents of another tag is found too; empty tag texts are passed over). Returns 0 when
// found, with its attribute text and (unless self-closing) the contents up to the matching
// closing tag, which is consumed; -2 when it was found but the stream ended before the closing
// tag (Contents then holds everything after the opening tag); -1 when it was not found (both
// out-strings empty).
int32_t ScanStreamForXMLTag(TStream& InStream, std::string_view TagName, std::string& Attributes,
                            std::string& Contents);

// The value of attribute `AttrName` (any case) in an attribute text of name=value pairs
// separated by spaces; a value is either in double quotes (and may then hold spaces and
// equals signs) or runs to the next space or double quote. Empty when the name is absent or
// the text goes wrong before it: a double quote inside a name, "==", or "=" inside an unquoted
// value end the scan. A text that ends right after an equals sign, or inside a quoted value,
// gives that pair with the value read so far.
std::string ScanForXMLAttrib(std::string_view AttrText, std::string_view AttrName);

}  // namespace Streams

#endif  // VEK_STREAMS_TAGS_H_
