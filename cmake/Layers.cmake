# Warnings for our own code.
set(SLURP_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)

add_library(slurp_options INTERFACE)
target_compile_options(slurp_options INTERFACE ${SLURP_WARNINGS})
target_include_directories(slurp_options INTERFACE ${CMAKE_SOURCE_DIR}/src)
# Every executable links the whole game; lld links it several times faster than bfd.
find_program(SLURP_LLD NAMES ld.lld ld.lld-14)
if(SLURP_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_link_options(slurp_options INTERFACE -fuse-ld=lld)
elseif(SLURP_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_link_options(slurp_options INTERFACE -fuse-ld=lld)
endif()
if(SLURP_SANITIZE)
  target_compile_options(slurp_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(slurp_options INTERFACE -fsanitize=address,undefined)
endif()

set(SLURP_LAYERS "")

# slurp_layer(name dir DEPS ... [EXCLUDE file...]): a static library of every .cpp/.c under dir.
# New source files are picked up without touching any CMakeLists (CONFIGURE_DEPENDS).
function(slurp_layer name dir)
  cmake_parse_arguments(L "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  foreach(ex ${L_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${dir}/${ex})
  endforeach()
  if(srcs)
    add_library(slurp_${name} STATIC ${srcs})
    target_link_libraries(slurp_${name} PUBLIC ${L_DEPS} slurp_options)
  else()
    add_library(slurp_${name} INTERFACE)
    target_link_libraries(slurp_${name} INTERFACE ${L_DEPS} slurp_options)
  endif()
  set(SLURP_LAYERS ${SLURP_LAYERS} slurp_${name} PARENT_SCOPE)
endfunction()

# Components register themselves from static objects in their own .cpp files, so every layer
# is linked whole into executables (the archives then appear again in the normal link line,
# which adds nothing).
function(slurp_link_game target)
  set(whole "")
  foreach(lib ${SLURP_LAYERS})
    get_target_property(kind ${lib} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      list(APPEND whole "$<TARGET_FILE:${lib}>")
      add_dependencies(${target} ${lib})
    endif()
  endforeach()
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${whole} -Wl,--no-whole-archive
    slurp_app slurp_deps slurp_options)
endfunction()
