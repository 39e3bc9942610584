// Help texts that several jobs share: the pattern language (grep, compile, replace), the
// replacement template (replace) and the extraction language (extract).
#ifndef VEKTOOL_HELP_H_
#define VEKTOOL_HELP_H_

namespace vektool {

extern const char kPatternLanguage[];
extern const char kTemplateCodes[];
extern const char kExtractionLanguage[];

}  // namespace vektool

#endif  // VEKTOOL_HELP_H_
