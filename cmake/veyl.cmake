# Shared compile settings and the system libraries the platform layer builds on.

include(CheckCXXCompilerFlag)

add_library(veyl_options INTERFACE)
target_compile_options(veyl_options INTERFACE
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
  $<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-truncation>)
# Crash traces follow the chain of saved frame pointers, and the players' build is an optimised
# one: every build keeps them, leaf functions included, so a trace reaches from the fault to main.
target_compile_options(veyl_options INTERFACE -fno-omit-frame-pointer)
check_cxx_compiler_flag(-mno-omit-leaf-frame-pointer VEYL_HAS_LEAF_FRAME_POINTER)
if(VEYL_HAS_LEAF_FRAME_POINTER)
  target_compile_options(veyl_options INTERFACE -mno-omit-leaf-frame-pointer)
endif()
# Each function and datum in its own section, and the linker drops what no one reaches: a test or
# fuzz target links the whole game library but uses a small part of it, and the sanitised builds
# of some two hundred programs have to fit on a build machine's disk.
target_compile_options(veyl_options INTERFACE -ffunction-sections -fdata-sections)
target_link_options(veyl_options INTERFACE -Wl,--gc-sections)
if(VEYL_WERROR)
  target_compile_options(veyl_options INTERFACE -Werror)
endif()
if(VEYL_SANITIZE)
  target_compile_options(veyl_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  target_link_options(veyl_options INTERFACE -fsanitize=address,undefined)
endif()
if(VEYL_FUZZ)
  target_compile_options(veyl_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(CRYPTO REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
find_library(MOJOSHADER_LIBRARY NAMES mojoshader REQUIRED)
find_path(MOJOSHADER_INCLUDE_DIR mojoshader/mojoshader.h REQUIRED)
find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)

# Every .cpp below the given folders, picked up at configure time and re-checked at build time.
function(veyl_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()
