// The manual page, vektool.1, written by the tool from its own help texts (`vektool
// --manpage`), so that the page and `vektool --help` cannot drift apart.
#ifndef VEKTOOL_MANPAGE_H_
#define VEKTOOL_MANPAGE_H_

#include <string>

namespace vektool {

// The page in troff: one section per job and sub-job in the order of `vektool --help`, a
// section on the pattern language (the free text grep's and compile's help share) and one on
// the exit status (what the help texts say of it).
std::string ManPage(const std::string& version);

}  // namespace vektool

#endif  // VEKTOOL_MANPAGE_H_
