# The platform libraries the host layer links. On Windows the host layer talks to the
# Windows API alone; on Linux it uses iconv (glibc), libpng, FreeType, fontconfig, cairo and,
# optionally, GTK 3.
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
  vek_platform_pkg(VEK_FREETYPE freetype2 REQUIRED)
  vek_platform_pkg(VEK_FONTCONFIG fontconfig REQUIRED)
  vek_platform_pkg(VEK_CAIRO cairo REQUIRED)
  if(VEKBASE_WITH_GTK)
    vek_platform_pkg(VEK_GTK gtk+-3.0)
  endif()
endif()

function(vek_link_platform target)
  target_link_libraries(${target} PRIVATE Threads::Threads)
  if(WIN32)
    target_link_libraries(${target} PRIVATE shell32 comdlg32 gdi32 user32 bcrypt)
  else()
    foreach(prefix IN LISTS VEK_PLATFORM_PKG_PREFIXES)
      target_link_libraries(${target} PRIVATE PkgConfig::${prefix})
    endforeach()
    if(VEK_GTK_FOUND)
      target_compile_definitions(${target} PRIVATE VEK_HAVE_GTK=1)
    endif()
    target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  endif()
endfunction()
