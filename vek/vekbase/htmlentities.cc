/*
 * Holds the table of Latin-1 entity references and checks the length of its entries while
 * compiling. The table is written as a private constant, tested there, and then copied into the
 * exported object.
 */
#include "vek/vekbase/htmlentities.h"

namespace Vekbase {

namespace {

// Position gives the code: eight entries a row, starting at 160. The fifth row starts at 192, so
// its fifth entry, "&Auml;", is 196. Leaving one out would shift all that follow.
constexpr THTMLLat1Entities kEntities = {{
    "&nbsp;",   "&iexcl;",  "&cent;",   "&pound;",  "&curren;", "&yen;",    "&brvbar;", "&sect;",
    "&uml;",    "&copy;",   "&ordf;",   "&laquo;",  "&not;",    "&shy;",    "&reg;",    "&macr;",
    "&deg;",    "&plusmn;", "&sup2;",   "&sup3;",   "&acute;",  "&micro;",  "&para;",   "&middot;",
    "&cedil;",  "&sup1;",   "&ordm;",   "&raquo;",  "&frac14;", "&frac12;", "&frac34;", "&iquest;",
    "&Agrave;", "&Aacute;", "&Acirc;",  "&Atilde;", "&Auml;",   "&Aring;",  "&AElig;",  "&Ccedil;",
    "&Egrave;", "&Eacute;", "&Ecirc;",  "&Euml;",   "&Igrave;", "&Iacute;", "&Icirc;",  "&Iuml;",
    "&ETH;",    "&Ntilde;", "&Ograve;", "&Oacute;", "&Ocirc;",  "&Otilde;", "&Ouml;",   "&times;",
    "&Oslash;", "&Ugrave;", "&Uacute;", "&Ucirc;",  "&Uuml;",   "&Yacute;", "&THORN;",  "&szlig;",
    "&agrave;", "&aacute;", "&acirc;",  "&atilde;", "&auml;",   "&aring;",  "&aelig;",  "&ccedil;",
    "&egrave;", "&eacute;", "&ecirc;",  "&euml;",   "&igrave;", "&iacute;", "&icirc;",  "&iuml;",
    "&eth;",    "&ntilde;", "&ograve;", "&oacute;", "&ocirc;",  "&otilde;", "&ouml;",   "&divide;",
    "&oslash;", "&ugrave;", "&uacute;", "&ucirc;",  "&uuml;",   "&yacute;", "&thorn;",  "&yuml;",
}};

constexpr bool FitsCapacity() {
  for (const char* e : kEntities.Entries) {
    // The count includes '&' and ';': "&frac14;" has exactly 8 characters and just fits.
    if (std::string_view(e).size() > THTMLLat1Entities::Capacity) return false;
  }
  return true;
}
static_assert(FitsCapacity(), "an entity reference is longer than a table entry holds");

}  // namespace

// constinit has the table filled in before any code runs, so initializers of other static objects
// can read it.
extern VEK_API constinit const THTMLLat1Entities HTMLLat1Entities = kEntities;

}  // namespace Vekbase
