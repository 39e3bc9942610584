// The HTML 4 character entity references of the Latin-1 characters 160 to 255, for the whole
// suite: HTMLLat1Entities[196] is "&Auml;". Each entry has its '&' and ';' and at most 8
// characters.
#ifndef VEK_VEKBASE_HTMLENTITIES_H_
#define VEK_VEKBASE_HTMLENTITIES_H_

#include <cstdint>
#include <string_view>

#include "vek/platform/export.h"

namespace Vekbase {

struct THTMLLat1Entities {
  static constexpr int Low = 160;
  static constexpr int High = 255;
  static constexpr int Capacity = 8;
  const char* Entries[High - Low + 1];

  // The entry of `code`; the empty string for a code below 160.
  constexpr std::string_view operator[](uint8_t code) const {
    return code >= Low ? std::string_view(Entries[code - Low]) : std::string_view();
  }
};

extern VEK_API const THTMLLat1Entities HTMLLat1Entities;

}  // namespace Vekbase

#endif  // VEK_VEKBASE_HTMLENTITIES_H_
