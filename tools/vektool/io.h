// Input and output for vektool's jobs, the one header every job includes: reading the input
// (input.h, read ahead by readahead.h), writing standard output (output.h) and named files
// (outfile.h), and the progress bar (progress.h).
#ifndef VEKTOOL_IO_H_
#define VEKTOOL_IO_H_

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vektool/input.h"
#include "tools/vektool/outfile.h"
#include "tools/vektool/output.h"
#include "tools/vektool/progress.h"

#endif  // VEKTOOL_IO_H_
