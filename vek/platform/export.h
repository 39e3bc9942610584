// Export markers. Functions and classes are exported from the shared library wholesale; data
// (module-wide variables and tables) must be marked VEK_API on its declaration so that a Windows
// program imports it from vekbase.dll rather than expecting a copy of its own.
#ifndef VEK_PLATFORM_EXPORT_H_
#define VEK_PLATFORM_EXPORT_H_

#if defined(_WIN32) && defined(VEK_SHARED)
#if defined(VEK_BUILDING_DLL)
#define VEK_API __declspec(dllexport)
#else
#define VEK_API __declspec(dllimport)
#endif
#else
#define VEK_API
#endif

#endif  // VEK_PLATFORM_EXPORT_H_
