#include "tools/vektool/jobs.h"

#include <algorithm>

#include "tools/vektool/charset.h"

namespace vektool {

// Each is defined in the cmd_<family>.cc of its job.
void Setup_info(CLI::App& app);
void Setup_demo(CLI::App& app);
void Setup_extract(CLI::App& app);
void Setup_cpu(CLI::App& app);
void Setup_table(CLI::App& app);
void Setup_html(CLI::App& app);
void Setup_uu(CLI::App& app);
void Setup_scramble(CLI::App& app);
void Setup_descramble(CLI::App& app);
void Setup_strff(CLI::App& app);
void Setup_formatdata(CLI::App& app);
void Setup_timestring(CLI::App& app);
void Setup_booltostr(CLI::App& app);
void Setup_oem2ansi(CLI::App& app);
void Setup_ansi2oem(CLI::App& app);
void Setup_lines(CLI::App& app);
void Setup_xmltag(CLI::App& app);
void Setup_marks(CLI::App& app);
void Setup_frames(CLI::App& app);
void Setup_icons(CLI::App& app);
void Setup_print_marks(CLI::App& app);
void Setup_mark(CLI::App& app);
void Setup_frame(CLI::App& app);
void Setup_rect(CLI::App& app);
void Setup_swatch(CLI::App& app);
void Setup_color(CLI::App& app);
void Setup_compile(CLI::App& app);
void Setup_grep(CLI::App& app);
void Setup_replace(CLI::App& app);
void Setup_crc16(CLI::App& app);
void Setup_crc32(CLI::App& app);
void Setup_a85(CLI::App& app);
void Setup_rle(CLI::App& app);
void Setup_perm(CLI::App& app);
void Setup_comb(CLI::App& app);
void Setup_copy(CLI::App& app);
void Setup_copytree(CLI::App& app);
void Setup_deltree(CLI::App& app);
void Setup_delete(CLI::App& app);
void Setup_trash(CLI::App& app);
void Setup_ls(CLI::App& app);
void Setup_find(CLI::App& app);
void Setup_size(CLI::App& app);
void Setup_drive(CLI::App& app);
void Setup_env(CLI::App& app);
void Setup_password(CLI::App& app);
void Setup_ascheader(CLI::App& app);
void Setup_savedialog(CLI::App& app);

namespace {

const Job kJobs[] = {
    {"info", Setup_info},
    {"demo", Setup_demo},
    {"extract", Setup_extract},
    {"cpu", Setup_cpu},
    {"table", Setup_table},
    {"html", Setup_html},
    {"uu", Setup_uu},
    {"scramble", Setup_scramble},
    {"descramble", Setup_descramble},
    {"strff", Setup_strff},
    {"formatdata", Setup_formatdata},
    {"timestring", Setup_timestring},
    {"booltostr", Setup_booltostr},
    {"oem2ansi", Setup_oem2ansi},
    {"ansi2oem", Setup_ansi2oem},
    {"lines", Setup_lines},
    {"xmltag", Setup_xmltag},
    {"marks", Setup_marks},
    {"frames", Setup_frames},
    {"icons", Setup_icons},
    {"print-marks", Setup_print_marks},
    {"mark", Setup_mark},
    {"frame", Setup_frame},
    {"rect", Setup_rect},
    {"swatch", Setup_swatch},
    {"color", Setup_color},
    {"compile", Setup_compile},
    {"grep", Setup_grep},
    {"replace", Setup_replace},
    {"crc16", Setup_crc16},
    {"crc32", Setup_crc32},
    {"a85", Setup_a85},
    {"rle", Setup_rle},
    {"perm", Setup_perm},
    {"comb", Setup_comb},
    {"copy", Setup_copy},
    {"copytree", Setup_copytree},
    {"deltree", Setup_deltree},
    {"delete", Setup_delete},
    {"trash", Setup_trash},
    {"ls", Setup_ls},
    {"find", Setup_find},
    {"size", Setup_size},
    {"drive", Setup_drive},
    {"env", Setup_env},
    {"password", Setup_password},
    {"ascheader", Setup_ascheader},
    {"savedialog", Setup_savedialog},
};

}  // namespace

std::span<const Job> Jobs() { return kJobs; }

const Job* FindJob(std::string_view name) {
  for (const Job& job : kJobs)
    if (name == job.name) return &job;
  return nullptr;
}

std::unique_ptr<CLI::App> MakeApp(const Job& job) {
  auto app = std::make_unique<CLI::App>("", std::string("vektool ") + job.name);
  app->allow_windows_style_options(false);
  job.setup(*app);
  return app;
}

std::string TopHelp() {
  std::string out = "vektool: string, stream, file, checksum, colour and processor jobs of "
                    "vekbase\n\nUsage: vektool JOB [ARGUMENTS]\n       vektool JOB --help\n"
                    "       vektool --version\n\nJobs:\n";
  for (const Job& job : kJobs) {
    std::string name = job.name;
    name.resize(std::max<size_t>(name.size() + 1, 13), ' ');
    // The description's first sentence ("FILE..." does not end one).
    const std::string about = MakeApp(job)->get_description();
    size_t end = about.find('\n');
    for (size_t dot = about.find(". "); dot < end; dot = about.find(". ", dot + 1))
      if (dot == 0 || about[dot - 1] != '.') end = dot;
    out += "  " + name + about.substr(0, end) + "\n";
  }
  out += "\nA FILE argument of - (or none, where FILE is optional) is standard input.\n"
         "Exit status: 0 done, 1 nothing found (grep, replace, ...), 2 a usage or input "
         "error, named on standard error as \"vektool JOB: ...\".\n";
  out += kCharsetRule;
  return out;
}

}  // namespace vektool
