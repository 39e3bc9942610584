// vektool html escape|resolve [FILE]: MakeStringHTMLCompatible or ResolveHTMLEntities of the
// input, to standard output, block by block.
#include <memory>
#include <string>

#include "tools/vektool/charset.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/stringl/html.h"

namespace {

// How much of a block's end waits for the next block: nothing for escaping (byte by byte),
// and for resolving a reference that may still be open: from the first '&' after the block's
// last ';' (a reference runs from '&' to the next ';'). A tail that has grown beyond any
// reference is let through.
size_t OpenTail(std::string_view text, bool resolve) {
  if (!resolve) return 0;
  size_t semi = text.rfind(';');
  size_t amp = text.find('&', semi == std::string_view::npos ? 0 : semi + 1);
  if (amp == std::string_view::npos || text.size() - amp > (size_t{1} << 16)) return 0;
  return text.size() - amp;
}

}  // namespace

VEKTOOL_COMMAND(html) {
  auto* cmd = vektool::Describe(app, "html", "Convert between Latin-1 text and HTML text");
  cmd->require_subcommand(1);
  struct Job {
    const char* name;
    const char* help;
    std::string (*run)(std::string_view);
    bool resolve;
  };
  static const Job kJobs[] = {
      {"escape", "Write '<', '>' and the bytes 128-255 as HTML references (a character "
                 "that Windows-1252 lacks as its code point)",
       Stringl::MakeStringHTMLCompatible, false},
      {"resolve", "Replace the HTML entity references by their characters",
       Stringl::ResolveHTMLEntities, true},
  };
  for (const Job& job : kJobs) {
    auto* sub = cmd->add_subcommand(job.name, job.help);
    auto file = std::make_shared<std::string>();
    sub->add_option("FILE", *file, "input file (standard input when absent or -)");
    vektool::AddCharsetOption(sub);
    sub->callback([file, &job] {
      using vektool::Foreign;
      vektool::TextInput in(*file, std::string("html ") + job.name,
                            job.resolve ? Foreign::kError : Foreign::kHtmlReference);
      vektool::TextOutput out;
      std::string carry;
      std::string_view piece;
      while (in.Next(piece)) {
        carry.append(piece);
        const size_t tail = OpenTail(carry, job.resolve);
        out.Add(job.run(std::string_view(carry).substr(0, carry.size() - tail)));
        carry.erase(0, carry.size() - tail);
      }
      out.Add(job.run(carry));
    });
  }
}
