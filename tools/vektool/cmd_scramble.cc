// vektool scramble|descramble [--key K] [FILE]: the whole input through Scramble or
// DeScramble, after InitScramble(K) when a key is given (else the library's default key).
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/platform/numconv.h"
#include "vek/stringl/scramble.h"

namespace {

void AddJob(CLI::App& app, const char* name, const char* help,
            std::string (*run)(std::string_view)) {
  auto* cmd = app.add_subcommand(name, help);
  auto key = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  cmd->add_option("--key", *key, "32-bit key (decimal, or hexadecimal after '$' or '0x')");
  cmd->add_option("FILE", *file, "input file (standard input when absent)");
  cmd->callback([key, file, run] {
    if (!key->empty()) {
      int32_t k;
      if (!vek::platform::TryStrToInt(*key, k)) {
        throw vektool::Failure("--key: '" + *key + "' is not a 32-bit integer");
      }
      Stringl::InitScramble(k);
    }
    vektool::WriteOut(run(vektool::ReadInput(*file)));
  });
}

}  // namespace

VEKTOOL_COMMAND(scramble, 42) {
  AddJob(app, "scramble", "Scramble the input with the byte scrambler", Stringl::Scramble);
  AddJob(app, "descramble", "Undo scramble (with the same key)", Stringl::DeScramble);
}
