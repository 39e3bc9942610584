// The host layer: everything it exports, by cluster. Each module includes only the headers it
// uses; this one is for a program that wants the whole layer.
#ifndef VEK_PLATFORM_PLATFORM_H_
#define VEK_PLATFORM_PLATFORM_H_

// Objects and components: value types, export markers, the exception family, TObject /
// TPersistent / TComponent, published-property metadata, the class registry, the text form
// format and variants.
#include "vek/platform/exception.h"
#include "vek/platform/export.h"
#include "vek/platform/object.h"
#include "vek/platform/properties.h"
#include "vek/platform/registry.h"
#include "vek/platform/textform.h"
#include "vek/platform/types.h"
#include "vek/platform/variant.h"

// Text and numbers: ASCII helpers, string lists, code pages, number to text and back, dates
// and times, the seedable generator and the system's cryptographic source.
#include "vek/platform/codepage.h"
#include "vek/platform/cryptrandom.h"
#include "vek/platform/datetime.h"
#include "vek/platform/floatfmt.h"
#include "vek/platform/numconv.h"
#include "vek/platform/random.h"
#include "vek/platform/stringlist.h"
#include "vek/platform/strutil.h"

// Streams and files: byte streams, file streams, text files, file primitives by name and
// handle, directory search, path names, drives, the environment and the recycle bin.
#include "vek/platform/drives.h"
#include "vek/platform/environ.h"
#include "vek/platform/files.h"
#include "vek/platform/filesearch.h"
#include "vek/platform/filestream.h"
#include "vek/platform/paths.h"
#include "vek/platform/stream.h"
#include "vek/platform/textfile.h"
#include "vek/platform/trash.h"

// Graphics and printer: colours, points, rectangles and styles, bitmaps, the canvas and the
// printer object.
#include "vek/platform/bitmap.h"
#include "vek/platform/canvas.h"
#include "vek/platform/graphics.h"
#include "vek/platform/printer.h"

// Dialogs: the standard save dialog and its extended error code.
#include "vek/platform/dialogs.h"

// Processor and libraries: the identification instruction, clocks, priorities and processor
// count; shared libraries opened at run time.
#include "vek/platform/cpu.h"
#include "vek/platform/dynlib.h"

#endif  // VEK_PLATFORM_PLATFORM_H_
