# The platform libraries the host layer links. On Windows the host layer talks to the
# Windows API alone; on Linux it links iconv (glibc) and libpng. FreeType, fontconfig and cairo
# (only their headers are needed) and GTK 3 are not linked: canvas text loads the first two
# when it first draws, the printer loads cairo when a job starts, and the save dialog loads
# GTK when it is first shown (vek/platform/dynlib.h).
find_package(Threads REQUIRED)

# The pkg-config modules the library links: module names and, at the same places, the prefixes
# that name their imported targets PkgConfig::<prefix>. The installed CMake package finds the
# same targets again for a static library, and the pkg-config file requires the same modules,
# so neither holds a path of this machine.
set(VEK_PLATFORM_PKGS)
set(VEK_PLATFORM_PKG_PREFIXES)
macro(vek_platform_pkg prefix module)
  pkg_check_modules(${prefix} ${ARGN} IMPORTED_TARGET ${module})
  if(${prefix}_FOUND)
    list(APPEND VEK_PLATFORM_PKGS ${module})
    list(APPEND VEK_PLATFORM_PKG_PREFIXES ${prefix})
  endif()
endmacro()

if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  vek_platform_pkg(VEK_PNG libpng REQUIRED)
  if(CMAKE_EXE_LINKER_FLAGS MATCHES "(^| )-static( |$)")
    # Fully static programs (the aarch64 preset's): libpng and what it needs as archives.
    set_property(TARGET PkgConfig::VEK_PNG PROPERTY INTERFACE_LINK_LIBRARIES ${VEK_PNG_STATIC_LDFLAGS})
  endif()
  # Headers only: these libraries are opened at run time, not linked.
  pkg_check_modules(VEK_FREETYPE REQUIRED freetype2)
  pkg_check_modules(VEK_FONTCONFIG REQUIRED fontconfig)
  pkg_check_modules(VEK_CAIRO REQUIRED cairo)
endif()

function(vek_link_platform target)
  target_link_libraries(${target} PRIVATE Threads::Threads)
  if(WIN32)
    target_link_libraries(${target} PRIVATE shell32 comdlg32 gdi32 user32 bcrypt)
  else()
    foreach(prefix IN LISTS VEK_PLATFORM_PKG_PREFIXES)
      target_link_libraries(${target} PRIVATE PkgConfig::${prefix})
    endforeach()
    target_include_directories(${target} SYSTEM PRIVATE ${VEK_FREETYPE_INCLUDE_DIRS}
      ${VEK_FONTCONFIG_INCLUDE_DIRS} ${VEK_CAIRO_INCLUDE_DIRS})
    if(NOT VEKBASE_WITH_GTK)
      target_compile_definitions(${target} PRIVATE VEK_WITHOUT_GTK=1)
    endif()
    target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  endif()
endfunction()
