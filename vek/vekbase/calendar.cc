/*
 * Holds the words as views of string literals, so looking one up allocates nothing. The first
 * index picks the language row, the second the month, weekday or number. A word is found by
 * position alone, so rows and columns must keep their order.
 */
#include "vek/vekbase/calendar.h"

namespace Vekbase {

// Entries are Windows-1252 bytes; each fits its table's capacity.
extern VEK_API const TVocabulary<12> MonthShort = {{
    // lgEnglish
    {{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}},
    // lgGerman
    {{"J\344n", "Feb", "M\344r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"}},
    // lgFrench
    {{"jan", "f\351v", "mar", "avr", "mai", "juin", "jul", "ao\373", "sep", "oct", "nov",
      "d\351c"}},
    // lgSpanish
    {{"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"}},
}};

// An octal escape ends after three digits, so "d\351cembre" is the byte 0xE9 followed by "cembre";
// a hexadecimal escape would run on into the letters c and e. "septiembre" fills the capacity of
// 10 exactly.
extern VEK_API const TVocabulary<12> MonthLong = {{
    // lgEnglish
    {{"January", "February", "March", "April", "May", "June", "July", "August", "September",
      "October", "November", "December"}},
    // lgGerman
    {{"J\344nner", "Februar", "M\344rz", "April", "Mai", "Juni", "Juli", "August", "September",
      "Oktober", "November", "Dezember"}},
    // lgFrench
    {{"janvier", "f\351vrier ", "mars", "avril", "mai", "juin", "juillet", "ao\373t", "septembre",
      "octobre", "novembre", "d\351cembre"}},
    // lgSpanish
    {{"enero", "febrero", "marzo", "abril", "mai", "junio", "julio", "agosto", "septiembre",
      "octubre", "noviembre", "diciembre"}},
}};

// A weekday number that counts from Sunday = 0 needs (w + 6) % 7 as its index here: Sunday gives
// 6, Monday 0.
extern VEK_API const TVocabulary<7> WeekDayShort = {{
    // lgEnglish
    {{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
    // lgGerman
    {{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}},
    // lgFrench
    {{"lun", "mar", "mer", "jeu", "ven", "sam", "dim"}},
    // lgSpanish
    {{"lun", "mar", "mie", "jue", "vie", "sab", "dom"}},
}};

// The short names are not always the start of these: Spanish has "mie" and "sab" without the
// accented bytes of the long forms.
extern VEK_API const TVocabulary<7> WeekDayLong = {{
    // lgEnglish
    {{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}},
    // lgGerman
    {{"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"}},
    // lgFrench
    {{"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"}},
    // lgSpanish
    {{"lunes", "martes", "mi\351rcoles", "jueves", "viernes", "s\341bado", "domingo"}},
}};

// An accented letter is one byte, so "zw\366lf" takes 5; "sieben", "quatre" and "cuatro" reach the
// capacity of 6.
extern VEK_API const TVocabulary<13> NumWords = {{
    // lgEnglish
    {{"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
      "eleven", "twelve"}},
    // lgGerman
    {{"null", "eins", "zwei", "drei", "vier", "f\374nf", "sechs", "sieben", "acht", "neun", "zehn",
      "elf", "zw\366lf"}},
    // lgFrench
    {{"z\351ro", "celui", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix",
      "onze", "douze"}},
    // lgSpanish
    {{"cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve", "diez",
      "once", "doce"}},
}};

}  // namespace Vekbase
