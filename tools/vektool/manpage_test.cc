// The manual page the tool writes of itself: every job, the pattern language once, the exit
// status, and troff that shows the help texts' characters as they are.
#include <gtest/gtest.h>

#include <string>

#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

// The text of section `title`, from its .SH line to the next.
std::string Section(const std::string& page, const std::string& title) {
  const size_t at = page.find(".SH " + title + "\n");
  if (at == std::string::npos) return {};
  const size_t body = at + title.size() + 5;
  return page.substr(body, page.find("\n.SH ", body) - body);
}

TEST(VektoolManPage, GathersTheHelpTexts) {
  auto r = RunVektool({"--manpage"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string& page = r.out;
  EXPECT_EQ(page.rfind(".\\\" ", 0), 0u);
  EXPECT_NE(page.find("\n.TH VEKTOOL 1 "), std::string::npos);
  EXPECT_NE(Section(page, "NAME").find("vektool \\- string, stream, file"), std::string::npos);

  const std::string jobs = Section(page, "JOBS");
  for (const std::string needle : {
           ".SS \"vektool grep\"\n.nf\n.B vektool grep [OPTIONS] PATTERN",  // no path
           ".B \\-i,\\-\\-ignore\\-case\nmatch without regard to case",
           ".SS \"vektool a85 encode\"", ".SS \"vektool a85 decode\"", ".SS \"vektool savedialog\"",
           "described under PATTERN LANGUAGE",
           ".B CODE INT:INT in [0 \\- 255] REQUIRED\nmark code 0",  // a description below its name
       })
    EXPECT_NE(jobs.find(needle), std::string::npos) << needle;
  EXPECT_EQ(jobs.find("Print this help message"), std::string::npos) << "the help option";
  // Every line that starts with a dot is a request the page makes, not help text.
  for (size_t at = page.find("\n."); at != std::string::npos; at = page.find("\n.", at + 1)) {
    const std::string line = page.substr(at + 1, page.find('\n', at + 1) - at - 1);
    EXPECT_TRUE(line.rfind(".SH ", 0) == 0 || line.rfind(".SS ", 0) == 0 ||
                line.rfind(".B ", 0) == 0 || line == ".PP" || line == ".TP" || line == ".RS" ||
                line == ".RE" || line == ".nf" || line == ".fi" || line.rfind(".TH ", 0) == 0)
        << line;
  }

  const std::string patterns = Section(page, "PATTERN LANGUAGE");
  EXPECT_NE(patterns.find("\\e#xx"), std::string::npos) << "backslashes as \\e";
  EXPECT_NE(patterns.find(".nf\n"), std::string::npos) << "tables keep their layout";
  EXPECT_EQ(jobs.find("The pattern language (the same in grep"), std::string::npos)
      << "the pattern language is not repeated under the jobs";

  const std::string exits = Section(page, "EXIT STATUS");
  EXPECT_NE(exits.find("Exit status: 0 done, 1 nothing found"), std::string::npos);
  EXPECT_NE(exits.find(".B vektool grep\nexit 1 when no line is selected"), std::string::npos);
}

}  // namespace
