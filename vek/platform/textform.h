// The text form format in which components and their published properties are stored:
//
//   object Grep1: TGrep
//     IgnoreCase = True
//     RegExp = 'it''s'#9'here'
//     Label.Font.Size = 8
//     object Child1: TFifo
//     end
//   end
//
// Properties stand in declared order, the ancestors' first; a value equal to its declared
// default is not stored, nor is an event. Integers are decimal, Booleans and enumerations their
// identifiers (an enumeration value without one as its decimal ordinal, which reads back too),
// floats in the shortest decimal form that reads back exactly, strings quoted with doubled
// quotes and #nn for a byte below 32, the quote excepted, or above 126, and split with '+' after
// 64 characters. A nested persistent object's properties are written with dotted names; owned
// components follow as nested objects. Lines end in CR LF; the reader takes LF alone too.
#ifndef VEK_PLATFORM_TEXTFORM_H_
#define VEK_PLATFORM_TEXTFORM_H_

#include <memory>
#include <string>

#include "vek/platform/object.h"

namespace vek::platform {

// The text form of `c`, its stored properties and the components it owns.
std::string ComponentToText(const TComponent& c);

// Reads one object from `text`: the class is looked up among the registered classes
// (RegisterClass, RegisterComponents), the instance created with `owner`, named, its properties
// set in stored order through their setters, its nested objects read as owned components, and
// Loaded called on each once its properties are set. Malformed text raises EReadError whose
// message names the line ("line 3: ..."); nothing is leaked.
std::unique_ptr<TComponent> TextToComponent(const std::string& text, TComponent* owner = nullptr);

// Reads the text of one object into the existing `into` (the class name must match or be an
// ancestor of its class); same rules as TextToComponent.
void ReadComponentText(const std::string& text, TComponent& into);

// The quoted form of a byte string in this format (without line splitting).
std::string QuoteFormString(const std::string& s);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_TEXTFORM_H_
