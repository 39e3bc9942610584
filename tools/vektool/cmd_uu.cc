// vektool uu encode|decode [FILE]: UU lines of 45 input bytes each, one per LF-ended output
// line, optionally in a begin/end frame; or the bytes of UU text, framed or not.
#include <memory>
#include <string>

#include "tools/vektool/args.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/stringl/uustream.h"

// Registers the encode and decode sub-jobs; the work itself runs later, in their callbacks. Both
// stream: each piece of input goes through a coder object that appends its result to a string,
// which is handed to the output and emptied before the next piece. The coder keeps its state
// between pieces, so one object must see them all in order, with Finish after the last.
void vektool::SetupUu(CLI::App& app) {
  auto* cmd = &app;
  cmd->require_subcommand(1);
  auto* enc = cmd->add_subcommand(
      "encode",
      "Write the input as UU lines of 45 bytes each (a shorter last line); with "
      "--begin inside the frame other UU tools read: \"begin MODE NAME\", the "
      "lines, \"`\" and \"end\"");
  auto* dec = cmd->add_subcommand(
      "decode",
      "Decode UU text: every line (LF or CR LF) of plain lines, or the lines of a "
      "frame from its \"begin\" line to its \"end\" line, skipping whatever comes "
      "before the \"begin\" line (the headers of a mail); exit 2 naming a line whose "
      "length character asks for more characters than it holds, or when the text ends "
      "before the frame's \"end\" line. A line's characters beyond those its length "
      "character asks for are ignored.");
  // The callbacks run after this function has returned, so the option values live in shared
  // strings that the lambdas keep alive.
  auto enc_file = std::make_shared<std::string>();
  auto dec_file = std::make_shared<std::string>();
  auto begin = std::make_shared<std::string>();
  auto mode = std::make_shared<std::string>("644");
  enc->add_option("--begin", *begin, "write the frame, naming the file NAME in it")
      ->option_text("NAME");
  enc->add_option("--mode", *mode, "the permission digits of the begin line (default 644)")
      ->option_text("MODE");
  vektool::AddInputFile(*enc, *enc_file);
  vektool::AddInputFile(*dec, *dec_file);
  enc->callback([enc_file, begin, mode] {
    // Checked even without --begin, where the mode goes unused. One to four octal digits pass: 644
    // and 0644 do, 648 and 00644 do not.
    if (mode->empty() || mode->size() > 4 ||
        mode->find_first_not_of("01234567") != std::string::npos)
      throw vektool::Failure("--mode '" + *mode + "' is not octal permission digits");
    if (begin->find_first_of("\r\n") != std::string::npos)
      throw vektool::Failure("--begin: a name cannot hold a line break");
    // An empty name, which --begin "" also gives, selects plain lines without a frame.
    Stringl::TUUStreamEncoder uu =
        begin->empty() ? Stringl::TUUStreamEncoder() : Stringl::TUUStreamEncoder(*mode, *begin);
    vektool::Input in(*enc_file, "uu encode");
    vektool::Output out;
    std::string text;
    std::string_view piece;
    while (in.Next(piece)) {
      uu.Feed(piece, text);
      out.Add(text);
      text.clear();
    }
    // Only the end of the input shows that a short line is the last: 100 bytes make lines of 45,
    // 45 and 10.
    uu.Finish(text);
    out.Add(text);
  });
  dec->callback([dec_file] {
    Stringl::TUUStreamDecoder uu;
    vektool::Input in(*dec_file, "uu decode");
    vektool::Output out;
    std::string bytes;
    std::string_view piece;
    bool ok = true;
    while (ok && in.Next(piece)) {
      // Whatever was decoded is written even when Feed fails; the loop stops after that.
      ok = uu.Feed(piece, bytes);
      out.Add(bytes);
      bytes.clear();
    }
    // Skipped after a failed Feed, so that the first error is the one reported.
    if (ok) ok = uu.Finish(bytes);
    out.Add(bytes);
    // Sends the decoded bytes out before either error below is thrown.
    out.Flush();
    // Line number 0 means that no line was at fault, which leaves the missing end line as the
    // cause.
    if (!ok && uu.ErrorLine() != 0)
      throw vektool::Failure(in.Name() + ": line " + std::to_string(uu.ErrorLine()) +
                             " is not UU (its length character asks for more characters than "
                             "the line holds)");
    if (!ok) throw vektool::Failure(in.Name() + ": the text ends before its end line");
  });
}
