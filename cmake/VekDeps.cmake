# The platform libraries the host layer links. On Windows the host layer talks to the
# Windows API alone; on Linux it links iconv (glibc) and libpng. FreeType, fontconfig and cairo
# (only their headers are needed) and GTK 3 are not linked: canvas text loads the first two
# when it first draws, the printer loads cairo when a job starts, and the save dialog loads
# GTK when it is first shown (vek/platform/dynlib.h).
find_package(Threads REQUIRED)
if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VEK_PNG REQUIRED libpng)
  pkg_check_modules(VEK_FREETYPE REQUIRED freetype2)
  pkg_check_modules(VEK_FONTCONFIG REQUIRED fontconfig)
  pkg_check_modules(VEK_CAIRO REQUIRED cairo)
endif()

function(vek_link_platform target)
  target_link_libraries(${target} PRIVATE Threads::Threads)
  if(WIN32)
    target_link_libraries(${target} PRIVATE shell32 comdlg32 gdi32 user32 bcrypt)
  else()
    # Plain paths rather than imported targets, so that a static build's export set
    # carries them without naming targets a consumer does not have.
    set(libs ${VEK_PNG_LINK_LIBRARIES})
    set(incs ${VEK_PNG_INCLUDE_DIRS} ${VEK_FREETYPE_INCLUDE_DIRS}
      ${VEK_FONTCONFIG_INCLUDE_DIRS} ${VEK_CAIRO_INCLUDE_DIRS})
    if(NOT VEKBASE_WITH_GTK)
      target_compile_definitions(${target} PRIVATE VEK_WITHOUT_GTK=1)
    endif()
    target_link_libraries(${target} PRIVATE ${libs} ${CMAKE_DL_LIBS})
    target_include_directories(${target} SYSTEM PRIVATE ${incs})
  endif()
endfunction()
