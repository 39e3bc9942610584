#include "tools/vektool/cmdline.h"

#include <algorithm>
#include <cctype>

#include "tools/vektool/command.h"

namespace vektool {
namespace {

// The option of `app` named `name` ("-x" or "--long"), or nullptr.
const CLI::Option* FindOption(const CLI::App& app, const std::string& name) {
  const bool is_long = name.size() > 2 && name[1] == '-';
  for (const CLI::Option* o : app.get_options()) {
    if (!o->nonpositional()) continue;
    if (is_long ? o->check_lname(name.substr(2)) : o->check_sname(name.substr(1))) return o;
  }
  return nullptr;
}

// How many words an option takes as its values (0 for a flag; --size takes two).
size_t ValueCount(const CLI::Option& o) {
  return o.get_type_size_max() > 0 ? static_cast<size_t>(std::max(o.get_items_expected_min(), 0))
                                   : 0;
}

// Moves the `n` words after words[i] into `out` as values, whatever they look like.
void TakeValues(const std::vector<std::string>& words, size_t& i, size_t n,
                std::vector<std::string>& out) {
  for (; n > 0 && i + 1 < words.size(); --n) out.push_back(words[++i]);
}

bool HasPositionals(const CLI::App& app) {
  for (const CLI::Option* o : app.get_options())
    if (o->get_positional() && !o->nonpositional()) return true;
  return false;
}

const CLI::App* FindSubcommand(const CLI::App& app, const std::string& name) {
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    if (sub->get_name() == name) return sub;
  return nullptr;
}

bool NoCaseEqual(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return i == a.size() && b[i] == '\0';
}

[[noreturn]] void Unknown(const std::string& word) {
  throw Failure("unknown option '" + word + "' (put -- before an argument that starts with -)");
}

}  // namespace

bool IsNegativeNumber(const std::string& word) {
  if (word.size() < 2 || word[0] != '-') return false;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (digit(word[1])) return true;
  if (word[1] == '.' && word.size() > 2 && digit(word[2])) return true;
  const std::string rest = word.substr(1);
  return NoCaseEqual(rest, "inf") || NoCaseEqual(rest, "infinity") || NoCaseEqual(rest, "nan");
}

std::vector<std::string> ArrangeArguments(const CLI::App& job,
                                          const std::vector<std::string>& words) {
  std::vector<std::string> head, args;
  const CLI::App* app = &job;
  bool ended = false;  // after "--"
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (ended || w == "-" || w.empty() || w[0] != '-') {
      // A sub-job's name, before any argument of the job it belongs to.
      const CLI::App* sub = ended || !args.empty() ? nullptr : FindSubcommand(*app, w);
      if (sub != nullptr) {
        head.push_back(w);
        app = sub;
      } else {
        args.push_back(w);
      }
      continue;
    }
    if (w == "--") {
      ended = true;
      continue;
    }
    if (w == "--help" || w == "-h") {
      head.push_back(w);
      continue;
    }
    if (w[1] == '-') {  // --long, --long=value, --long value
      const size_t eq = w.find('=');
      const CLI::Option* o = FindOption(*app, w.substr(0, eq));
      if (o == nullptr) Unknown(w.substr(0, eq));
      head.push_back(w);
      const size_t n = ValueCount(*o);
      TakeValues(words, i, eq == std::string::npos ? n : n > 0 ? n - 1 : 0, head);
      continue;
    }
    if (IsNegativeNumber(w) && HasPositionals(*app) &&
        FindOption(*app, w.substr(0, 2)) == nullptr) {
      args.push_back(w);
      continue;
    }
    // Short options, grouped: flags, then perhaps one that takes the rest (or the next word).
    size_t values = 0;  // words after this one that are values of its last option
    for (size_t k = 1; k < w.size(); ++k) {
      const CLI::Option* o = FindOption(*app, std::string("-") + w[k]);
      if (o == nullptr) Unknown(w);
      if (const size_t n = ValueCount(*o); n > 0) {
        values = k + 1 == w.size() ? n : n - 1;
        break;
      }
    }
    head.push_back(w);
    TakeValues(words, i, values, head);
  }
  if (!args.empty()) {
    head.push_back("--");
    head.insert(head.end(), args.begin(), args.end());
  }
  return head;
}

}  // namespace vektool
