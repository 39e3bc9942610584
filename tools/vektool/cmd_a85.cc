// vektool a85 encode|decode [--standard]: ASCII85 text of a file or of standard input, to
// standard output, by this library's rule or the common one.
#include <memory>
#include <string>

#include "tools/vektool/args.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/dstruct/ascii85.h"
#include "vek/dstruct/ascii85_common.h"

namespace {

// Two subcommands share this text in their help. Parsing fills an Args record for the chosen one,
// and its callback then opens the input, streams it through the Dstruct codec and writes to the
// output. The --standard flag picks the codec pair, and on decoding also the wording of faults.
// Decoders return 0 for success and otherwise a code with a byte offset, which becomes a Failure.
// As an example of the library's rule, "abc" is the number 6382179, whose base 85 digits 10, 33,
// 29 and 39, each added to "!", spell "+B>H".
constexpr const char* kRule =
    "\n\nFull groups of four bytes are five digits \"!\" ... \"u\", four zero bytes are \"z\", "
    "and the text ends with \"~>\". The final group of one to three bytes follows this "
    "library's rule: those bytes alone form the number, written in one digit more than there "
    "are bytes (\"abc\" gives \"+B>H~>\"). Other tools use the common rule (the group padded "
    "with zero bytes, \"abc\" gives \"@:E^~>\"): --standard reads and writes that.";

// Call this with a non-zero code only: the default branch takes whatever the three named cases
// leave, so 0 would also be described as a bad character.
std::string CommonFault(int32_t code) {
  switch (code) {
    case Dstruct::kA85CommonZInGroup:
      return "a \"z\" inside a group";
    case Dstruct::kA85CommonOverflow:
      return "a group above 2^32 - 1";
    case Dstruct::kA85CommonLoneDigit:
      return "a final group of a single character";
    default:
      return "a character that is not ASCII85";
  }
}

}  // namespace

void vektool::SetupA85(CLI::App& app) {
  auto* cmd = vektool::Describe(app, kRule);
  cmd->require_subcommand(1);
  auto* enc = cmd->add_subcommand(
      "encode", std::string("Encode FILE or standard input, ending with ~>") + kRule);
  auto* dec = cmd->add_subcommand(
      "decode",
      std::string("Decode FILE or standard input up to ~>, skipping CR and LF (exit 2, "
                  "naming the fault and its byte offset, counted from 0, when the "
                  "text holds invalid characters)") +
          kRule +
          " With --standard an opening \"<~\" and any white space (blank, "
          "tab, CR, LF, VT, FF, NUL) are skipped, and decoding stops at the first fault.");
  // The options are bound to these fields by reference and the callbacks run after SetupA85 has
  // returned, so each record lives in a shared_ptr that its callback captures.
  struct Args {
    std::string file;
    bool standard = false;
  };
  auto e = std::make_shared<Args>();
  auto d = std::make_shared<Args>();
  enc->add_flag("--standard", e->standard, "the common rule for the final group");
  dec->add_flag("--standard", d->standard, "the common rule for the final group");
  vektool::AddInputFile(*enc, e->file);
  vektool::AddInputFile(*dec, d->file);
  enc->callback([e] {
    vektool::Input in(e->file, "a85 encode");
    vektool::Output out;
    if (e->standard) {
      Dstruct::EncodeASCII85Common(in, out);
    } else {
      Dstruct::EncodeASCII85(in, out);
    }
  });
  dec->callback([d] {
    vektool::Input in(d->file, "a85 decode");
    int32_t result;
    int64_t offset = -1;
    {
      // The inner block ends the life of the Output before the result is looked at, so the output
      // is finished with before any Failure is thrown.
      vektool::Output out;
      result = d->standard ? Dstruct::DecodeASCII85Common(in, out, &offset)
                           : Dstruct::DecodeASCII85(in, out, &offset);
    }
    if (result == 0) return;
    const std::string where = " at byte offset " + std::to_string(offset);
    if (d->standard) throw vektool::Failure(CommonFault(result) + where);
    // Of the library rule's codes only -2 has its own wording; the number is printed too, so that
    // the other codes can still be told apart.
    throw vektool::Failure(
        std::string(result == -2 ? "a \"z\" inside a group" : "invalid character in the text") +
        " (result " + std::to_string(result) +
        "); the first invalid "
        "character is" +
        where);
  });
}
