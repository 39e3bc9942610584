#include "tools/vektool/manpage.h"

#include <algorithm>
#include <regex>
#include <vector>

#include "tools/vektool/jobs.h"

namespace vektool {
namespace {

// A help text taken apart: the description (the lines before the usage line), the usage
// line, blocks of entries ("Options:", "Positionals:", "Subcommands:" …) and free paragraphs.
struct Help {
  struct Entry {
    std::string name, text;
  };
  struct Block {
    std::string header;
    std::vector<Entry> entries;
  };
  std::string desc, usage;
  std::vector<Block> blocks;
  std::vector<std::string> paras;  // lines kept, each ending in '\n'

  const std::vector<Entry>* Find(const std::string& header) const {
    for (const Block& b : blocks)
      if (b.header == header) return &b.entries;
    return nullptr;
  }
  // The names listed under "Subcommands:" (or "Jobs:", "Commands:").
  std::vector<std::string> Subcommands() const {
    std::vector<std::string> names;
    for (const char* header : {"Subcommands", "Jobs", "Commands"}) {
      const auto* entries = Find(header);
      if (entries == nullptr || entries->empty()) continue;
      for (const Entry& e : *entries) names.push_back(e.name);
      break;
    }
    return names;
  }
  bool HasPara(const std::string& para) const {
    return std::find(paras.begin(), paras.end(), para) != paras.end();
  }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(text.substr(at, nl - at));
  lines.push_back(text.substr(at));
  return lines;
}

std::string Strip(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

Help Parse(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  static const std::regex kUsage("^Usage: *(.*)$");
  // An entry: its name (no two spaces in a row), two or more spaces, its description; a long
  // name may stand alone, its description on the lines below.
  static const std::regex kEntry("^  ([^ ]+( [^ ]+)*)( ( +([^ ].*))?)? *$");
  static const std::regex kMore("^    +(.*)$");
  static const std::regex kHeader("^([A-Z][A-Za-z ]*):$");
  Help h;
  enum { kDesc, kBlock, kFree } state = kDesc;
  bool desc_closed = false, has_entry = false;
  std::string para;
  Help::Entry entry;
  auto close_para = [&] {
    if (!para.empty()) h.paras.push_back(para);
    para.clear();
  };
  auto close_entry = [&] {
    if (has_entry) h.blocks.back().entries.push_back(entry);
    has_entry = false;
  };
  std::smatch m;
  for (const std::string& line : Lines(text + "\n\n")) {
    switch (state) {
      case kDesc:
        // The first paragraph is the description; later paragraphs before the usage line
        // are free text, as those after it are.
        if (line.empty() || std::regex_match(line, m, kUsage)) {
          close_para();
          if (line.empty()) {
            desc_closed = desc_closed || !h.desc.empty();
          } else {
            h.usage = m[1];
            state = kFree;
          }
        } else {
          (desc_closed ? para : h.desc) += line + "\n";
        }
        break;
      case kBlock:
        if (line.empty()) {
          close_entry();
          state = kFree;
        } else if (std::regex_match(line, m, kEntry)) {
          close_entry();
          entry = {m[1], m[5]};
          has_entry = true;
        } else if (std::regex_match(line, m, kMore) && has_entry) {
          entry.text += (entry.text.empty() ? "" : " ") + m[1].str();
        }
        break;
      case kFree:
        if (para.empty() && std::regex_match(line, m, kHeader)) {
          h.blocks.push_back({m[1], {}});
          state = kBlock;
        } else if (line.empty()) {
          close_para();
        } else {
          para += line + "\n";
        }
        break;
    }
  }
  // The usage line names the tool as its user types it, whatever path it was started by.
  h.usage = std::regex_replace(h.usage, std::regex("^[^ ]*vektool(\\.exe)?( |$)"), "vektool$2",
                               std::regex_constants::format_first_only);
  h.desc = Strip(h.desc);
  return h;
}

// Troff text: backslashes written as \e, a line that would start with a control character
// guarded by \&.
std::string Troff(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((i == 0 || text[i - 1] == '\n') && (text[i] == '.' || text[i] == '\'')) out += "\\&";
    out += text[i] == '\\' ? std::string("\\e") : std::string(1, text[i]);
  }
  return out;
}

// A free paragraph: one of flush-left lines is filled, one with indented lines (a table, a
// list) keeps its layout.
std::string ParaTroff(std::string para) {
  if (!para.empty() && para.back() == '\n') para.pop_back();
  const bool indented = std::regex_search(para, std::regex("(^|\n)[ \t]"));
  return indented ? ".PP\n.nf\n" + Troff(para) + "\n.fi\n" : ".PP\n" + Troff(para) + "\n";
}

// Entries as a tagged list; the help option itself is left out.
std::string EntriesTroff(const std::vector<Help::Entry>* entries) {
  std::string out;
  if (entries == nullptr) return out;
  static const std::regex kHelp("(^|,)--help$");
  for (const Help::Entry& e : *entries) {
    if (std::regex_search(e.name, kHelp)) continue;
    std::string name;
    for (char c : Troff(e.name)) name += c == '-' ? std::string("\\-") : std::string(1, c);
    out += ".TP\n.B " + name + "\n" + Troff(e.text) + "\n";
  }
  return out;
}

// The help that `vektool JOB [SUB] --help` prints.
std::string JobHelpText(const CLI::App& app, const std::string& above) { return app.help(above); }

std::string JobTroff(const Help& h, const std::string& title, const Help& patterns) {
  std::string out =
      ".SS \"" + title + "\"\n.nf\n.B " + Troff(h.usage) + "\n.fi\n.PP\n" + Troff(h.desc) + "\n";
  for (const char* header : {"Positionals", "Options"}) {
    const std::string t = EntriesTroff(h.Find(header));
    if (!t.empty()) out += ".PP\n" + std::string(header) + ":\n.RS\n" + t + ".RE\n";
  }
  const std::vector<std::string> subs = h.Subcommands();
  if (!subs.empty()) {
    std::string s;
    for (const std::string& name : subs) s += (s.empty() ? "" : ", ") + name;
    out += ".PP\nSubcommands: " + Troff(s) + ".\n";
  }
  bool pointed = false;
  for (const std::string& para : h.paras) {
    if (patterns.HasPara(para))
      pointed = true;
    else
      out += ParaTroff(para);
  }
  if (pointed) out += ".PP\nThe pattern language is described under PATTERN LANGUAGE below.\n";
  return out;
}

}  // namespace

std::string ManPage(const std::string& version) {
  const Help top = Parse(TopHelp());
  auto help_of = [](const std::string& name) {
    const Job* job = FindJob(name);
    return job != nullptr ? Parse(JobHelpText(*MakeApp(*job), "")) : Help{};
  };

  // The pattern language: the free text grep's help teaches it with; where compile's help
  // exists, only the paragraphs the two share (what is grep's own stays with grep).
  const Help grep = help_of("grep"), compile = help_of("compile");
  Help patterns;
  std::string pattern_troff;
  for (const std::string& para : grep.paras) {
    if (compile.paras.empty() || compile.HasPara(para)) {
      patterns.paras.push_back(para);
      pattern_troff += ParaTroff(para);
    }
  }

  // One section per job (and per sub-job), in the order of `vektool --help`.
  std::string job_troff, exit_troff;
  static const std::regex kExit("[Ee]xits? [^)]*");
  for (const std::string& name : top.Subcommands()) {
    const Job* job = FindJob(name);
    if (job == nullptr) continue;
    const std::unique_ptr<CLI::App> app = MakeApp(*job);
    const Help h = Parse(JobHelpText(*app, ""));
    job_troff += JobTroff(h, "vektool " + name, patterns);
    std::smatch m;
    if (std::regex_search(h.desc, m, kExit))
      exit_troff += ".TP\n.B vektool " + name + "\n" + Troff(m.str()) + "\n";
    for (const std::string& sub_name : h.Subcommands()) {
      for (const CLI::App* sub : app->get_subcommands(
               [&sub_name](const CLI::App* a) { return a->get_name() == sub_name; }))
        job_troff += JobTroff(Parse(JobHelpText(*sub, app->get_name())),
                              "vektool " + name + " " + sub_name, patterns);
    }
  }

  // Exit status: the top-level paragraphs that speak of it, then what each job says.
  std::string desc_troff, exit_top;
  for (const std::string& para : top.paras)
    (std::regex_search(para, std::regex("[Ee]xit")) ? exit_top : desc_troff) += ParaTroff(para);

  const std::string name_line = Troff(std::regex_replace(top.desc, std::regex("^vektool: *"), ""));
  const std::string options_troff = EntriesTroff(top.Find("Options"));

  std::string page =
      ".\\\" Written from vektool's help texts at build time; edit the help, not this page.\n";
  page += ".TH VEKTOOL 1 \"\" \"vekbase " + version + "\" \"User Commands\"\n";
  page += ".SH NAME\nvektool \\- " + name_line + "\n";
  page += ".SH SYNOPSIS\n.nf\n.B " + Troff(top.usage) + "\n.B vektool JOB \\-\\-help\n.fi\n";
  page += ".SH DESCRIPTION\n" + name_line + ".\n" + desc_troff;
  page += ".PP\n\\fBvektool \\-\\-help\\fR lists the jobs and \\fBvektool\\fR \\fIJOB\\fR ";
  page += "\\fB\\-\\-help\\fR explains one; this page gathers those texts.\n";
  if (!options_troff.empty()) page += ".SH OPTIONS\n" + options_troff;
  page += ".SH JOBS\n" + job_troff;
  page += ".SH PATTERN LANGUAGE\n";
  page += pattern_troff.empty() ? ".PP\n" + Troff(grep.desc) + "\n" : pattern_troff;
  page += ".SH EXIT STATUS\n" + exit_top;
  if (!exit_troff.empty()) page += ".PP\nWhat the jobs say of their exit status:\n" + exit_troff;
  return page;
}

}  // namespace vektool
