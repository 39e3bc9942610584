// vektool demo: a short tour of what the library does, one call of each family.
#include <cstdio>
#include <string>

#include "tools/vektool/charset.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/cpuid/cpuid.h"
#include "vek/dstruct/dstruct.h"
#include "vek/package/package.h"
#include "vek/platform/numconv.h"
#include "vek/platform/stream.h"
#include "vek/streams/streams.h"
#include "vek/stringl/stringl.h"
#include "vek/vekcolors/vekcolors.h"

namespace {

// Collects the demo's text while each section function makes a few real library calls and records
// them with their results. The call shown is a hand-written string beside the real call, so the
// two must be changed together. SetupDemo's callback owns the one Tour, passes it through the
// sections in the order they are printed, and writes the whole text once at the end. An exception
// that leaves a section therefore means that no tour is printed; the processor section catches its
// own.
class Tour {
 public:
  void Section(const std::string& title) { out_ += "\n" + title + ":\n"; }
  void Show(const std::string& call, const std::string& result) {
    out_ += "  " + call + "\n    -> " + result + "\n";
  }
  const std::string& Text() const { return out_; }

 private:
  std::string out_;
};

// Adds the quotes only; quotes inside the text are not escaped.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

void Strings(Tour& t) {
  t.Section("Strings");
  t.Show("StripLTBlanks(\"   padded text  \")", Quoted(Stringl::StripLTBlanks("   padded text  ")));
  t.Show("ReplaceStringInString(\"one fish two FISH\", \"fish\", \"cat\", true)",
         Quoted(Stringl::ReplaceStringInString("one fish two FISH", "fish", "cat", true)));
  t.Show("strff(3.14159, 10, 3)",
         Quoted(Stringl::strff(vek::platform::StrToFloat("3.14159"), 10, 3)));
  t.Show("ResolveHTMLEntities(\"caf&eacute; &lt;b&gt;\")",
         Quoted(Stringl::ResolveHTMLEntities("caf&eacute; &lt;b&gt;")) + " (Windows-1252)");
  Stringl::TGrep grep(nullptr);
  grep.SetRegExp("[0-9]+");
  // The match positions are read only when this is true; otherwise the text "no match" is shown.
  bool found = grep.MatchString("order 66 shipped");
  t.Show("TGrep \"[0-9]+\" on \"order 66 shipped\"",
         found
             ? "match " + std::to_string(grep.MatchStart()) + ".." + std::to_string(grep.MatchEnd())
             : "no match");
}

void Streams_(Tour& t) {
  t.Section("Streams");
  vek::platform::TMemoryStream in, out;
  std::string text = "cat, hat and bat";
  in.Write(text.data(), static_cast<int32_t>(text.size()));
  // The class [ch] takes "c" or "h", so "cat" and "hat" match while "bat" does not.
  Streams::SearchAndReplace(in, out, "[ch]at", "dog", false, 0, 0, "", {});
  // The memory holds plain bytes without a terminator, so the length has to come from the stream's
  // size.
  std::string replaced(reinterpret_cast<const char*>(out.Memory()),
                       static_cast<size_t>(out.GetSize()));
  t.Show("SearchAndReplace(\"cat, hat and bat\", \"[ch]at\" -> \"dog\")", Quoted(replaced));
  vek::platform::TStringStream lines("first\nsecond\nthird\n");
  t.Show("CountLinesInStream(\"first\\nsecond\\nthird\\n\")",
         std::to_string(Streams::CountLinesInStream(lines)));
}

void DataStructures(Tour& t) {
  t.Section("Data structures and checksums");
  std::string check = "123456789";
  Dstruct::TBytes bytes(check.begin(), check.end());
  // The 9 is the length of the check text and must change with it.
  t.Show("CRC32ofBuffer(\"123456789\")",
         Hex(static_cast<uint32_t>(Dstruct::CRC32ofBuffer(bytes, 9))));
  // Five bytes show both kinds of group: "Hell" fills one of four bytes and "o" is left for the
  // final group. By the library's rule "o" is 111 = 1 * 85 + 26, written as the two digits "\""
  // and ";".
  vek::platform::TStringStream plain("Hello"), encoded;
  Dstruct::EncodeASCII85(plain, encoded);
  t.Show("EncodeASCII85(\"Hello\")", Quoted(encoded.DataString()));
  Dstruct::TStringArray table(1, 3, 16);
  const char* names[] = {"pear", "Apple", "fig"};
  // Columns count from 0 but the rows used here from 1, hence r + 1 when filling and rows 1 to 3
  // when reading back.
  for (int r = 0; r < 3; ++r) table.SetString(0, r + 1, names[r]);
  table.Sort(0, true);
  t.Show("TStringArray sorted by column 0",
         table.GetString(0, 1) + ", " + table.GetString(0, 2) + ", " + table.GetString(0, 3));
}

void Colours(Tour& t) {
  t.Section("Colours");
  t.Show("InterpolateColor(red, blue, 0.5)",
         Hex(static_cast<uint32_t>(Vekcolors::InterpolateColor(0x0000FF, 0xFF0000, 0.5))));
  t.Show("InvertColor(0x00336699)", Hex(static_cast<uint32_t>(Vekcolors::InvertColor(0x336699))));
}

void Processor(Tour& t) {
  t.Section("Processor");
  // The queries can throw, for instance where the processor cannot be asked; the message then
  // stands as the result and the tour still gets printed.
  try {
    t.Show("CPU_VendorString()", Quoted(Cpuid::CPU_VendorString()));
    t.Show("CPU_MarketName()", Quoted(Cpuid::CPU_MarketName()));
  } catch (const std::exception& e) {
    t.Show("CPU_VendorString()", e.what());
  }
}

}  // namespace

void vektool::SetupDemo(CLI::App& app) {
  auto* cmd = &app;
  vektool::AddCharsetOption(cmd);
  cmd->callback([] {
    Tour t;
    std::string modules;
    // Each name is put in with a blank before it and substr(1) drops the first one. This relies on
    // at least one module name, since substr(1) of an empty string throws.
    for (const std::string& m : vek::package::ModuleNames()) modules += " " + m;
    t.Section("Modules, in start-up order");
    t.Show("vek::package::ModuleNames()", modules.substr(1));
    Strings(t);
    Streams_(t);
    DataStructures(t);
    Colours(t);
    Processor(t);
    vektool::WriteText("vekbase demo\n" + t.Text());
  });
}
