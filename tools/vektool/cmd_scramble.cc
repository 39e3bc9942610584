// vektool scramble|descramble [--key K] [FILE]: the input through Scramble or DeScramble,
// block by block, after InitScramble(K) when a key is given (else the library's default key).
#include <memory>
#include <string>

#include "tools/vektool/args.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/platform/numconv.h"
#include "vek/stringl/scramble.h"

namespace {

// `name` labels the progress bar.
void AddJob(CLI::App& app, const char* name, std::string (*run)(std::string_view)) {
  auto* cmd = &app;
  auto key = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  cmd->add_option("--key", *key, "32-bit key (decimal, or hexadecimal after '$' or '0x')");
  vektool::AddInputFile(*cmd, *file);
  cmd->callback([key, file, run, name] {
    if (!key->empty()) Stringl::InitScramble(vektool::ReadInteger("--key", *key));
    vektool::Input in(*file, name);
    vektool::Output out;
    std::string_view piece;
    while (in.Next(piece)) out.Add(run(piece));
  });
}

}  // namespace

void vektool::SetupScramble(CLI::App& app) { AddJob(app, "scramble", Stringl::Scramble); }

void vektool::SetupDescramble(CLI::App& app) { AddJob(app, "descramble", Stringl::DeScramble); }
