// The class registry: classes the text form reader can create by name, and the palette pages
// on which component classes are registered for a form designer.
#ifndef VEK_PLATFORM_REGISTRY_H_
#define VEK_PLATFORM_REGISTRY_H_

#include <initializer_list>
#include <string>
#include <vector>

#include "vek/platform/properties.h"

namespace vek::platform {

// Makes `info` known to FindClass (a second registration of the same name is ignored).
void RegisterClass(const TClassInfo& info);
// The registered class of that name (compared without regard to case), or nullptr.
const TClassInfo* FindClass(const std::string& name);

// Registers the component classes on the palette page `page`, in the order given (and makes
// each known to FindClass). Registering a class again on the same page does not repeat it.
void RegisterComponents(const std::string& page, std::initializer_list<const TClassInfo*> classes);

// The palette pages in the order they were first named.
std::vector<std::string> PalettePages();
// The classes on `page`, in registration order (empty for an unknown page).
std::vector<const TClassInfo*> ClassesOnPage(const std::string& page);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_REGISTRY_H_
