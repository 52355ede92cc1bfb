# Warnings for our own code.
set(SLURP_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(REMOVE_ITEM SLURP_WARNINGS -Wshadow=local)  # GCC's spelling; clang (and Emscripten) does not know it
endif()
if(EMSCRIPTEN)
  # EM_ASM bodies name their arguments $0..$n.
  list(APPEND SLURP_WARNINGS -Wno-dollar-in-identifier-extension)
endif()

add_library(slurp_options INTERFACE)
target_compile_options(slurp_options INTERFACE ${SLURP_WARNINGS})
target_include_directories(slurp_options INTERFACE ${CMAKE_SOURCE_DIR}/src)
# GCC 12 at -O2/-O3 warns -Wrestrict inside libstdc++ for `"text" + std::string(...)` (GCC bug
# 105329, fixed in 13): a false positive in the library's own code, not ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(slurp_options INTERFACE -Wno-restrict)
endif()
# lld links the whole game several times faster than bfd, but only when asked for
# (-DSLURP_USE_LLD=ON): a packager's toolchain decides the linker.
option(SLURP_USE_LLD "Link with lld (faster links; needs ld.lld)" OFF)
if(SLURP_USE_LLD)
  find_program(SLURP_LLD_PROGRAM NAMES ld.lld ld.lld-14 REQUIRED)
  target_link_options(slurp_options INTERFACE -fuse-ld=lld)
endif()
# No build folder in the binaries (file names in asserts and debug info are relative to the
# source tree), so a build is the same wherever it is made.
target_compile_options(slurp_options INTERFACE -ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
  -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
# A unity batch includes its sources, so GCC takes them for headers and warns about their
# file-local types in anything they define.
if(SLURP_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(slurp_options INTERFACE -Wno-subobject-linkage)
endif()
if(NOT SLURP_DEBUG_INFO)
  target_compile_options(slurp_options INTERFACE -g0)  # after the build type's -g
endif()
if(SLURP_WERROR)
  target_compile_options(slurp_options INTERFACE -Werror)
endif()
# Any report stops the program (-fno-sanitize-recover), so a test or the bot fails on it.
if(SLURP_SANITIZE)
  target_compile_options(slurp_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  target_link_options(slurp_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Sources compiled on their own in unity builds: they define file-local names that another
# source of their batch defines too.
file(GLOB SLURP_UNITY_ALONE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/demos/*.cpp)
foreach(src assets/DataAsset audio/AudioClip render/TextureLoader ui/SpriteLoader core/Shutdown storage/SaveStore
    storage/PreferenceStore audio/WavFile input/ScriptedInput physics/CapsuleCollider storage/DataFolder)
  list(APPEND SLURP_UNITY_ALONE ${CMAKE_SOURCE_DIR}/src/engine/${src}.cpp)
endforeach()

# slurp_layer(name DIRS dir... DEPS ... [EXCLUDE file...]): a static library slurp_<name> of
# every .cpp/.c under the folders. New source files are picked up without touching any
# CMakeLists (CONFIGURE_DEPENDS). DEPS name the libraries below it (slurp_<layer> or others).
function(slurp_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  set(srcs "")
  foreach(dir ${L_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(APPEND srcs ${found})
  endforeach()
  foreach(ex ${L_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${ex})
  endforeach()
  add_library(slurp_${name} STATIC ${srcs})
  set_source_files_properties(${SLURP_UNITY_ALONE} TARGET_DIRECTORY slurp_${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_link_libraries(slurp_${name} PUBLIC ${L_DEPS} slurp_options)
  # The layer and every layer below it, for whole-archive links.
  set(closure slurp_${name})
  foreach(dep ${L_DEPS})
    get_property(below GLOBAL PROPERTY SLURP_LAYER_CLOSURE_${dep})
    list(APPEND closure ${below})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set_property(GLOBAL PROPERTY SLURP_LAYER_CLOSURE_slurp_${name} ${closure})
endfunction()

# slurp_link_layer(target layer): links the layer and the layers below it whole into an
# executable. Components register themselves from static objects in their own .cpp files, so
# a plain archive link would drop the ones nothing names (the archives then appear again in
# the normal link line, which adds nothing).
function(slurp_link_layer target layer)
  get_property(libs GLOBAL PROPERTY SLURP_LAYER_CLOSURE_slurp_${layer})
  if(NOT libs)
    message(FATAL_ERROR "slurp_link_layer: no layer named ${layer}")
  endif()
  set(whole "")
  foreach(lib ${libs})
    list(APPEND whole "$<TARGET_FILE:${lib}>")
    add_dependencies(${target} ${lib})
  endforeach()
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${whole} -Wl,--no-whole-archive
    ${libs} slurp_deps slurp_options)
endfunction()

# The whole game: the runner and everything below it.
function(slurp_link_game target)
  slurp_link_layer(${target} app)
endfunction()
