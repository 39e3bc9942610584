// vektool scramble|descramble [--key K] [FILE]: the input through Scramble or DeScramble,
// block by block, after InitScramble(K) when a key is given (else the library's default key).
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/platform/numconv.h"
#include "vek/stringl/scramble.h"

namespace {

void AddJob(CLI::App& app, const char* name, const char* help,
            std::string (*run)(std::string_view)) {
  auto* cmd = vektool::Describe(app, name, help);
  auto key = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  cmd->add_option("--key", *key, "32-bit key (decimal, or hexadecimal after '$' or '0x')");
  cmd->add_option("FILE", *file, "input file (standard input when absent or -)");
  cmd->callback([key, file, run, name] {
    if (!key->empty()) {
      int32_t k;
      if (!vek::platform::TryStrToInt(*key, k)) {
        throw vektool::Failure("--key: '" + *key + "' is not a 32-bit integer");
      }
      Stringl::InitScramble(k);
    }
    vektool::Input in(*file, name);
    vektool::Output out;
    std::string_view piece;
    while (in.Next(piece)) out.Add(run(piece));
  });
}

}  // namespace

VEKTOOL_COMMAND(scramble) {
  AddJob(app, "scramble", "Scramble the input with the byte scrambler", Stringl::Scramble);
}

VEKTOOL_COMMAND(descramble) {
  AddJob(app, "descramble", "Undo scramble (with the same key)", Stringl::DeScramble);
}
