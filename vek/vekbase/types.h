// Shared declarations of the suite: enumerations, event types, dynamic array types and the two
// public variables ProcStat and MathFeedBackProc. Every enumeration is stored in one byte with
// ordinals 0, 1, 2 … in the order declared; the identifiers are part of the interface.
#ifndef VEK_VEKBASE_TYPES_H_
#define VEK_VEKBASE_TYPES_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vek/platform/export.h"
#include "vek/platform/object.h"
#include "vek/platform/types.h"

namespace Vekbase {

using vek::platform::Extended;
using vek::platform::TBytes;
using vek::platform::TObject;

enum TBkgFill : uint8_t { bfSimple, bfStretch, bfTile };
enum TBoundingBox : uint8_t { bbNone, bbFrame, bbFaces };
enum TTxtLblMode : uint8_t { tlOff, tlsimple, tlBox, tlUnderline, tlShadow };
enum TColorScheme : uint8_t { csBWG, csSystem };
enum TFigType : uint8_t { ftNoFigs, ftNum, ftTime, ftDateTime, ftUserText };
enum TScaleType : uint8_t { sctXB, sctXT, sctYL, sctYR };
enum TYearLength : uint8_t { ylNone, ylYY, ylYYYY };
enum TDateOrder : uint8_t { doMMDDYY, doDDMMYY, doYYMMDD };
enum TDateForTime : uint8_t { dtNone, dtOnePerChart, dtOnePerDay, dtAllTicks };
enum TShadowStyle : uint8_t { ssFlying, ssBox };
enum TFrameStyle : uint8_t { fsNone, fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved };
enum TTimeFormat : uint8_t { tfHHMMSS, tfHHhMM, tfAMPM };
enum TDirection : uint8_t { dirUpward, dirDownward, dirLeftward, dirRightward };
enum TLanguage : uint8_t { lgEnglish, lgGerman, lgFrench, lgSpanish };
enum VarType : uint8_t { rnum, dnum, snum, inum, lnum, Bool, strg };
enum TMouseBoxState : uint8_t { msNormal, msFirstCorner, msRectDraw, msFinished };
enum TMouseActMode : uint8_t {
  maNone,
  maPan,
  maPanHoriz,
  maPanVert,
  maRubberBand,
  maZoom,
  maZoomWind,
  maZoomWindPos,
  maZoomDrag,
  maDragCrossH,
  maDragLabel,
  maRotate,
  maRotAndZoom,
  maRotXOnly,
  maRotZOnly
};
enum TZoomState : uint8_t { zsNormal, zsDrawWin };
enum TCrossHMode : uint8_t { chOff, chHoriz, chVert, chBoth };

// The identifiers of each enumeration by ordinal, for the text form format and for tools.
const std::vector<std::string>& TYearLengthNames();
const std::vector<std::string>& TDateOrderNames();
const std::vector<std::string>& TDateForTimeNames();
const std::vector<std::string>& TTimeFormatNames();
const std::vector<std::string>& TFrameStyleNames();
const std::vector<std::string>& TCrossHModeNames();

// Event types; `Sender` is the firing object. Empty means unassigned.
using TSortExchgEvent = std::function<void(TObject* Sender, uint8_t ExchgWhat, int32_t index1,
                                           int32_t index2, int32_t first, int32_t last)>;
using TZoomPanEvent = std::function<void(TObject* Sender)>;
using TOnPercentDoneEvent = std::function<void(TObject* Sender, int32_t PercentDone)>;

// A 16-byte plain element; nothing in this library creates or reads one.
struct TPDblElem {
  double X;
  double Y;
};
static_assert(sizeof(TPDblElem) == 16);
using TPDblArray = std::vector<TPDblElem>;

// A plain feedback procedure for client code to store (the library never calls it).
using TMathFeedBackProc = void (*)(int32_t Progress);

// Set to 0 when the library starts; for client code.
extern VEK_API int32_t ProcStat;
// Empty (nullptr) when the library starts; for client code.
extern VEK_API TMathFeedBackProc MathFeedBackProc;

}  // namespace Vekbase

#endif  // VEK_VEKBASE_TYPES_H_
