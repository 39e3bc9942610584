// SearchAndReplace: copies a memory stream to another, replacing every match of a regular
// expression (the syntax of TGrep) by a template.
//
// The template copies its bytes to the output, except for codes introduced by '@':
//   @@        a single '@'                  @ at the end   nothing
//   @0 .. @9  the text matched by that token (0 and tokens beyond the pattern: empty), changed
//             by the modifiers given since the last insertion
//   @Z @V @Y  reduce to A-Z/a-z/0-9, reduce to 8.3 file-name characters, spell out umlauts
//   @L @U     lower case, upper case (A-Z/a-z only)
//   @I @D @B  add 1, subtract 1, double a decimal integer, written back in the width of the
//             text with zeros on the left (a '-' in front when negative)
//   @<other>  a label, running to the next '@': passed with the next inserted text to TokenProc
// Code letters may be given in either case; modifiers apply in the order Z V Y L U I D B.
#ifndef VEK_STREAMS_REPLACE_H_
#define VEK_STREAMS_REPLACE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "vek/platform/stream.h"

namespace Streams {

using vek::platform::TMemoryStream;

// Called with a template label and the token text, which it may change.
using TTokenProc = std::function<void(const std::string& Label, std::string& Text)>;
// Told how many input bytes are done out of how many, now and then during a long run.
using TReplaceProgress = std::function<void(int64_t Done, int64_t Total)>;

// Replaces every match of `Pattern` in the whole of `InStream` (from its start) and writes the
// result to `OutStream`, which is cleared first. A match is replaced only when the condition
// holds: always when `CondToken` <= 0; otherwise the text of token `CondToken` (case-folded with
// `IgnoreCase`, as is `CondText`) equals `CondText` (`CondMode` 0), differs (1), contains it
// (2) or does not contain it (3; an empty `CondText` is never contained); any other mode
// always. A match not replaced is copied as it is. After an empty match the next search starts
// one byte further on, so every match is met once and the loop ends.
// Returns true if anything matched; false, changing nothing, for an empty `Pattern`. A pattern
// that does not compile raises EVEKStringlError before anything is written. `InStream` is left
// at its end. The two streams may be one (the input is then searched in a copy).
bool SearchAndReplace(TMemoryStream& InStream, TMemoryStream& OutStream, const std::string& Pattern,
                      const std::string& Replacement, bool IgnoreCase, int32_t CondToken,
                      int32_t CondMode, const std::string& CondText, const TTokenProc& TokenProc,
                      const TReplaceProgress& Progress = {});

// The same over bytes that lie anywhere (a mapped file, a buffer of the caller's), writing the
// result to any stream as it goes, so that the output need not be held: `OutStream` is
// written at its position and not cleared first. What matched and what is written are as
// above; a pattern that does not compile raises EVEKStringlError before anything is written.
bool SearchAndReplace(std::string_view Subject, vek::platform::TStream& OutStream,
                      const std::string& Pattern, const std::string& Replacement, bool IgnoreCase,
                      int32_t CondToken, int32_t CondMode, const std::string& CondText,
                      const TTokenProc& TokenProc, const TReplaceProgress& Progress = {});

// The same on a byte string, for a program that holds its text in one: `Subject` with every
// match of `Pattern` replaced by `Replacement` (always, no label procedure); `Subject` as it is
// when nothing matched or `Pattern` is empty. A pattern that does not compile raises
// EVEKStringlError.
std::string SearchAndReplace(std::string_view Subject, const std::string& Pattern,
                             const std::string& Replacement, bool IgnoreCase = false);

}  // namespace Streams

#endif  // VEK_STREAMS_REPLACE_H_
