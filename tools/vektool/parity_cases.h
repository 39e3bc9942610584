// The cases the parity tests run through vektool builds for other hosts beside this host's
// tool, and the helpers they share: the same arguments and input must give the same output
// and exit code, byte for byte.
#ifndef TOOLS_VEKTOOL_PARITY_CASES_H_
#define TOOLS_VEKTOOL_PARITY_CASES_H_

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace vektool_parity {

using vek::testing::RunProgram;
using vek::testing::TempDir;
using vek::testing::ToolResult;

struct Case {
  std::vector<std::string> args;
  std::string input;
};

inline std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

// The files the cases name, by relative name, so that both tools see the same arguments.
inline void WriteInputs(const TempDir& dir) {
  dir.Write("in.bin", AllBytes() + std::string(1000, 'x') + AllBytes());
  dir.Write("in.txt", "alpha 12 beta\r\ngamma 345\nno digits\rlast 6789 \xE4\xF6\xFC");
  dir.Write("p.txt",
            "search 'name:' 1\nmove 1\nsetmark 0\nsearch ';' 0\nmove -1\n"
            "setmark 1\ncopyabs 0 1\ninsert $0A\n");
  dir.Write("page.xml", "<doc><a x=\"1\">first</a><b/><a>second &amp; more</a></doc>");
}

inline std::vector<Case> Cases() {
  const std::string text = "The quick brown fox\r\njumps over the lazy dog \xE9\xE8\n";
  return {
      {{"a85", "encode"}, AllBytes()},
      {{"a85", "encode", "in.bin"}, ""},
      {{"a85", "decode"}, "FC\r\nfN8~>"},
      {{"a85", "decode"}, "bad~"},
      {{"uu", "encode"}, AllBytes()},
      {{"uu", "decode"}, "#0V%T\r\n\r\n!80"},
      {{"rle", "encode"}, std::string(300, 'x') + "ab" + AllBytes()},
      {{"crc32", "in.bin"}, ""},
      {{"crc32"}, "123456789"},
      {{"crc16", "--ccitt", "in.bin"}, ""},
      {{"crc16"}, text},
      {{"perm", "4"}, ""},
      {{"comb", "3", "6"}, ""},
      {{"comb", "7", "3"}, ""},
      {{"compile", "ab*[x-z]$"}, ""},
      {{"compile", "-i", "(AB)+."}, ""},
      {{"compile", "a)"}, ""},
      {{"grep", "--positions", "[0-9][0-9]+", "in.txt"}, ""},
      {{"grep", "a**", "in.txt"}, ""},
      {{"html", "escape"}, std::string("a<b>\xE9\n&amp;\0", 12)},
      {{"html", "resolve"}, "x &lt;y&gt; &eacute;&#65;&amp;lt; & z\n"},
      {{"lines", "in.txt"}, ""},
      {{"lines"}, text},
      {{"extract", "p.txt"}, "Name: Smith; Age: 42"},
      {{"replace", "b", "<@1>", "in.txt"}, ""},
      {{"scramble", "--key", "77"}, text},
      {{"table", "tsv2xml", "--id", "T1"}, "a\tb\tc\r\nB\t\nlast"},
      {{"xmltag", "a", "page.xml"}, ""},
      {{"strff", "3.14159", "8", "2"}, ""},
      {{"strff", "9876.5", "12", "-2"}, ""},
      {{"formatdata", "7654321", "10", "2"}, ""},
      {{"timestring", "3723.456", "0"}, ""},
      {{"timestring", "45000", "5"}, ""},
      {{"booltostr", "0", "-7"}, ""},
      {{"no-such-job"}, ""},
      // An argument beginning with '/' is a pattern or a file, never a Windows-style option.
      {{"grep", "/usr"}, "/usr/bin\nno\nx/usr\n"},
      {{"grep", "-n", "-v", "a", "in.txt"}, ""},
      {{"grep", "-c", "a", "in.txt", "page.xml", "-"}, text},
      {{"crc32", "in.bin", "in.txt"}, ""},
      {{"compile", "++"}, ""},
      {{"uu", "encode", "--begin", "all.bin"}, AllBytes()},
      {{"a85", "encode", "--standard"}, AllBytes()},
      {{"a85", "decode", "--standard"}, "<~FCfN8@:E^~>"},
      {{"strff", "-inf", "8", "2"}, ""},
      // The 80-bit range: denormals, the largest values, long fractions, huge hour counts.
      {{"strff", "1e-4940", "14", "-1"}, ""},
      {{"strff", "1.18e4932", "14", "-1"}, ""},
      {{"strff", "0.1", "0", "25"}, ""},
      {{"strff", "-2.5e-7", "20", "-2"}, ""},
      {{"formatdata", "0.000123456", "12", "8"}, ""},
      {{"timestring", "1e25", "1"}, ""},
      {{"timestring", "86399.999", "5"}, ""},
  };
}

inline std::string Show(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s.append(s.empty() ? "" : " ").append(a);
  return s;
}

// Runs `program` (and the arguments before the case's own) in `dir`.
inline ToolResult RunIn(const std::string& dir, std::vector<std::string> command, const Case& c) {
  std::vector<std::string> args = {"-c", "cd \"$1\" && shift && exec \"$@\"", "sh", dir};
  args.insert(args.end(), command.begin(), command.end());
  args.insert(args.end(), c.args.begin(), c.args.end());
  return RunProgram("/bin/sh", args, c.input);
}

// The time of the newest library or tool source: a build older than it would compare
// yesterday's code with today's.
inline std::filesystem::file_time_type NewestSource(const std::string& source) {
  namespace fs = std::filesystem;
  fs::file_time_type newest = fs::file_time_type::min();
  for (const char* tree : {"/vek", "/tools/vektool"}) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(source + tree, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const bool test = (name.size() > 8 && name.compare(name.size() - 8, 8, "_test.cc") == 0) ||
                        it->path().parent_path().filename() == "testing";
      const std::string ext = it->path().extension().string();
      if ((ext == ".cc" || ext == ".h") && !test)
        newest = std::max(newest, it->last_write_time(ec));
    }
  }
  return newest;
}

}  // namespace vektool_parity

#endif  // TOOLS_VEKTOOL_PARITY_CASES_H_
