// Module Filesys: everything it exports.
#ifndef VEK_FILESYS_FILESYS_H_
#define VEK_FILESYS_FILESYS_H_

#include "vek/filesys/errors.h"
#include "vek/filesys/filecopy.h"
#include "vek/filesys/pathinfo.h"
#include "vek/filesys/register.h"
#include "vek/filesys/savedialog.h"
#include "vek/filesys/textfiles.h"

#endif  // VEK_FILESYS_FILESYS_H_
