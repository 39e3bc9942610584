/*
 * Holds the table that drives the tool, and what is derived from it. For a job, main passes the
 * name to FindJob and the entry found to MakeApp, then lets the resulting CLI11 App parse the
 * other arguments, which runs the callback set by the job's setup. TopHelp turns the same table
 * into text, and ManPage parses that text back into job names and looks each one up again. The
 * layout of the help is therefore input to a parser as well as something to read.
 */
#include "tools/vektool/jobs.h"

#include <algorithm>

#include "tools/vektool/charset.h"

namespace vektool {

namespace {

// An entry's position sets its place in the help and in the manual page. Keep a summary on one
// line: besides the help line and the App's description it feeds ManPage, which copies the text
// from "exit" up to the next closing parenthesis, or to the end, into its exit status section.
// From grep's summary that gives "exit 1 when no line is selected".
const Job kJobs[] = {
    {"info", SetupInfo,
     "List the modules in start-up order and the palette pages with the component classes "
     "registered on them"},
    {"demo", SetupDemo, "Run a short tour of the library's routines"},
    {"extract", SetupExtract,
     "Run an extraction program (one command per line) over FILE or standard input and write what "
     "it extracts to standard output"},
    {"cpu", SetupCpu,
     "Describe the processor: vendor, signature and its fields, brand, serial, count and features"},
    {"table", SetupTable,
     "Convert string tables between tab-separated text and XML block files, and sort them (the "
     "table is held in memory whole)"},
    {"html", SetupHtml, "Convert between Latin-1 text and HTML text"},
    {"uu", SetupUu, "UU-encode or decode, 45 bytes to a line"},
    {"scramble", SetupScramble, "Scramble the input with the byte scrambler"},
    {"descramble", SetupDescramble, "Undo scramble (with the same key)"},
    {"strff", SetupStrff,
     "Format a number in a field (negative WIDTH pads with zeros; DECIMALS -2 compact scientific, "
     "other negative values scientific)"},
    {"formatdata", SetupFormatdata, "Format a number fixed or, out of range, scientifically"},
    {"timestring", SetupTimestring, "Write a duration in seconds as clock text in STYLE 0-5"},
    {"booltostr", SetupBooltostr, "Spell a Boolean (0 or 1) in FORM 0-5"},
    {"oem2ansi", SetupOem2ansi,
     "Convert from the OEM to the ANSI code page (OEM bytes in, text out)"},
    {"ansi2oem", SetupAnsi2oem,
     "Convert from the ANSI to the OEM code page (text in, OEM bytes out)"},
    {"lines", SetupLines,
     "Count the LF-ended lines of files (a last line without LF and CR-only line ends count "
     "nothing); with several files a line each and a total, as wc -l prints them"},
    {"xmltag", SetupXmltag,
     "Find the first tag NAME (any case) in a file: prints the result code (0 found, -1 not found, "
     "-2 no closing tag), the attribute text and the contents"},
    {"marks", SetupMarks, "Draw all marks and a few character marks in a labelled grid"},
    {"frames", SetupFrames, "Draw the six frame styles"},
    {"icons", SetupIcons, "Draw the six palette images (actual size and magnified four times)"},
    {"print-marks", SetupPrintMarks,
     "Print the marks through the printer (a PDF file at 300 pixels per inch)"},
    {"mark", SetupMark, "Draw one mark on a white bitmap (pen black, brush white, solid)"},
    {"frame", SetupFrame,
     "Draw one frame on a white bitmap (highlight 0x000000FF, light 0x0000FF00, shadow 0x00FF0000, "
     "dark shadow 0x00000000, simple 0x0000FFFF)"},
    {"rect", SetupRect, "Draw one DrawRectangle outline with a black pen on a white bitmap"},
    {"swatch", SetupSwatch,
     "Draw the 47 predefined colours with their names and values (system colours as this host "
     "shows them)"},
    {"color", SetupColor,
     "Colour conversions (invert, reverse, interpolate, rgb2hsi, hsi2rgb, rgb2cmy, cmy2rgb, "
     "cmy2cmyk, cmyk2cmy) and the predefined colours (names)"},
    {"compile", SetupCompile,
     "Compile a regular expression and print its tokens and the compiler's verdict (exit 1 when it "
     "does not compile)"},
    {"grep", SetupGrep,
     "Print the lines of FILE... (or standard input) in which PATTERN matches: lines end at LF, a "
     "CR before the LF is dropped (a CR at the very end, with no LF after it, is kept); exit 1 "
     "when no line is selected"},
    {"replace", SetupReplace,
     "Replace every match of PATTERN by TEMPLATE (@1..@9 insert token texts); exit 1 when nothing "
     "matched"},
    {"crc16", SetupCrc16,
     "CRC-16 of FILE... or standard input (XMODEM; CCITT-FALSE with --ccitt), 4 hexadecimal "
     "digits"},
    {"crc32", SetupCrc32, "CRC-32 (IEEE 802.3) of FILE... or standard input, 8 hexadecimal digits"},
    {"a85", SetupA85, "ASCII85 text: encode bytes, or decode text back"},
    {"rle", SetupRle, "Run-length encoding: encode bytes, or decode them back"},
    {"perm", SetupPerm, "Every permutation of 1 … N (N up to 10), one per line"},
    {"comb", SetupComb, "Every K-element combination of 1 … N, one per line"},
    {"copy", SetupCopy,
     "Copy a file, keeping its date; the destination is replaced only by a complete copy"},
    {"copytree", SetupCopytree,
     "Copy a directory tree (links stay links); every file not copied in full is named"},
    {"deltree", SetupDeltree, "Delete a directory tree (links go as links)"},
    {"delete", SetupDelete, "Delete the files that match a mask"},
    {"trash", SetupTrash, "Move the files that match a mask to the trash"},
    {"ls", SetupLs, "List the files that match a mask"},
    {"find", SetupFind, "Find a file in a directory or below it"},
    {"size", SetupSize, "The size of files in bytes, a line each"},
    {"drive", SetupDrive, "The type and free bytes of a drive (0 = A: … 25 = Z:)"},
    {"env", SetupEnv, "The value of an environment variable (name without regard to case)"},
    {"password", SetupPassword, "A pronounceable random password (4 … 14 characters)"},
    {"ascheader", SetupAscheader,
     "Read the header of an ASC data file: the result code, the comment and the five values"},
    {"savedialog", SetupSavedialog,
     "Ask for a file name with the standard save dialog and print it"},
};

}  // namespace

std::span<const Job> Jobs() { return kJobs; }

// The comparison is exact, so "Grep" does not find grep. The pointer leads into the static table,
// stays valid for the whole run and must not be freed; main turns nullptr into a usage error.
const Job* FindJob(std::string_view name) {
  for (const Job& job : kJobs)
    if (name == job.name) return &job;
  return nullptr;
}

std::unique_ptr<CLI::App> MakeApp(const Job& job) {
  // The "vektool " prefix is eight characters long, and JobPath in main.cc cuts off exactly that
  // many to name the job in messages, so the two must change together.
  auto app = std::make_unique<CLI::App>(job.summary, std::string("vektool ") + job.name);
  // Set before setup runs because CLI11 subcommands, such as a85's encode and decode, copy this
  // setting from their parent when they are added.
  app->allow_windows_style_options(false);
  job.setup(*app);
  return app;
}

std::string TopHelp() {
  // The parser in manpage.cc knows the parts by their shape: the first paragraph is the
  // description, then come the "Usage:" line and the "Jobs:" line, which counts as a header only
  // after a blank line.
  std::string out =
      "vektool: string, stream, file, checksum, colour and processor jobs of "
      "vekbase\n\nUsage: vektool JOB [ARGUMENTS]\n       vektool JOB --help\n"
      "       vektool --version\n\nJobs:\n";
  for (const Job& job : kJobs) {
    std::string name = job.name;
    // Pads the name to 13 columns: "grep" gets nine spaces, "print-marks" two. The parser in
    // manpage.cc needs at least two to tell name from summary, since it takes single spaces as
    // part of the name; a name of 12 or more characters would get just one.
    name.resize(std::max<size_t>(name.size() + 1, 13), ' ');
    out += "  " + name + job.summary + "\n";
  }
  // The leading newline makes the blank line that ends the Jobs block; without it the manual
  // page's parser would drop these lines.
  out +=
      "\nA FILE argument of - (or none, where FILE is optional) is standard input.\n"
      "Exit status: 0 done, 1 nothing found (grep, replace, ...), 2 a usage or input "
      "error, named on standard error as \"vektool JOB: ...\".\n";
  out += kCharsetRule;
  return out;
}

}  // namespace vektool
