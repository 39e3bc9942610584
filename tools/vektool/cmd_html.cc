// vektool html escape|resolve [FILE]: MakeStringHTMLCompatible or ResolveHTMLEntities of the
// input, to standard output, block by block.
#include <memory>
#include <string>

#include "tools/vektool/args.h"
#include "tools/vektool/charset.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/stringl/html.h"

namespace {

// The longest stretch a reference may stay open while resolving: a number followed by this
// much text without its ';' is refused rather than held without bound.
constexpr size_t kMostOpen = size_t{1} << 20;

}  // namespace

void vektool::SetupHtml(CLI::App& app) {
  auto* cmd = &app;
  cmd->require_subcommand(1);
  struct Job {
    const char* name;
    const char* help;
    std::string (*run)(std::string_view);
    bool resolve;
  };
  static const Job kJobs[] = {
      {"escape",
       "Write '<', '>' and the bytes 128-255 as HTML references (a character "
       "that Windows-1252 lacks as its code point)",
       Stringl::MakeStringHTMLCompatible, false},
      {"resolve",
       "Replace the HTML entity references by their characters; a reference runs "
       "from '&' to the next ';', and one whose number is followed by more than 1 MiB "
       "without that ';' is refused (exit 2)",
       Stringl::ResolveHTMLEntities, true},
  };
  for (const Job& job : kJobs) {
    auto* sub = cmd->add_subcommand(job.name, job.help);
    auto file = std::make_shared<std::string>();
    vektool::AddInputFile(*sub, *file);
    vektool::AddCharsetOption(sub);
    sub->callback([file, &job] {
      using vektool::Foreign;
      vektool::TextInput in(*file, std::string("html ") + job.name,
                            job.resolve ? Foreign::kError : Foreign::kHtmlReference);
      vektool::TextOutput out;
      std::string carry;  // resolving: from the '&' of a reference still open
      int64_t done = 0;   // the offset where `carry` begins
      std::string_view piece;
      while (in.Next(piece)) {
        if (!job.resolve) {
          out.Add(job.run(piece));
          continue;
        }
        carry.append(piece);
        const size_t n = Stringl::ResolvedLength(carry);
        out.Add(job.run(std::string_view(carry).substr(0, n)));
        carry.erase(0, n);
        done += static_cast<int64_t>(n);
        if (carry.size() > kMostOpen)
          throw vektool::Failure((vektool::IsStdin(*file) ? std::string("standard input") : *file) +
                                 ": the reference at byte offset " + std::to_string(done) +
                                 " runs on for more than 1 MiB without its ';'");
      }
      out.Add(job.run(carry));
    });
  }
}
