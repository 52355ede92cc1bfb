# The browser build (Emscripten): the libraries scripts/web.sh built from their Debian source
# packages into SLURP_WEB_PREFIX, Emscripten's own OpenAL and WebGL 2, and the header-only
# libraries copied from their Debian packages. Nothing comes from Emscripten's ports.
set(SLURP_WEB_PREFIX "" CACHE PATH "Libraries built for the browser (scripts/web.sh)")
if(NOT SLURP_WEB_PREFIX OR NOT EXISTS "${SLURP_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The browser build needs SLURP_WEB_PREFIX from scripts/web.sh (no libSDL2.a in '${SLURP_WEB_PREFIX}')")
endif()
set(p ${SLURP_WEB_PREFIX})

function(slurp_web_lib var)
  foreach(name ${ARGN})
    if(EXISTS "${p}/lib/${name}")
      set(${var} "${p}/lib/${name}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "The browser build: none of ${ARGN} in ${p}/lib")
endfunction()
slurp_web_lib(web_sdl libSDL2.a)
slurp_web_lib(web_bullet_dynamics libBulletDynamics.a)
slurp_web_lib(web_bullet_collision libBulletCollision.a)
slurp_web_lib(web_linear_math libLinearMath.a)
slurp_web_lib(web_freetype libfreetype.a)
slurp_web_lib(web_z libz.a)
set(web_libs ${web_sdl} ${web_bullet_dynamics} ${web_bullet_collision} ${web_linear_math} ${web_freetype})
if(EXISTS "${p}/lib/libpng16.a" OR EXISTS "${p}/lib/libpng.a")
  slurp_web_lib(web_png libpng16.a libpng.a)
  list(APPEND web_libs ${web_png})
endif()
if(EXISTS "${p}/lib/libvorbisfile.a")
  slurp_web_lib(web_vorbisfile libvorbisfile.a)
  slurp_web_lib(web_vorbis libvorbis.a)
  slurp_web_lib(web_ogg libogg.a)
  list(APPEND web_libs ${web_vorbisfile} ${web_vorbis} ${web_ogg})
endif()
list(APPEND web_libs ${web_z})  # FreeType's and libpng's

# The implementations of the stb headers the game includes (natively libstb.so carries them).
add_library(slurp_web_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/StbImplementations.c)
target_include_directories(slurp_web_stb SYSTEM PRIVATE ${p}/include/stb)
target_compile_options(slurp_web_stb PRIVATE -w)

# C++ exceptions as natively: a save or asset that does not parse is caught, logged and set
# aside. Emscripten's default leaves catching out, so any throw stopped the page (a corrupt
# save, every start after it). WebAssembly's own exceptions cost nothing until one is thrown.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

add_library(slurp_deps INTERFACE)
# libc++ 13's coroutines are the TS ones (see engine/core/Routine.h).
target_compile_options(slurp_deps INTERFACE -Wno-deprecated-experimental-coroutine)
target_include_directories(slurp_deps SYSTEM INTERFACE ${p}/include ${p}/include/SDL2 ${p}/include/bullet
  ${p}/include/freetype2 ${p}/include/stb)
target_compile_definitions(slurp_deps INTERFACE GLM_FORCE_DEPTH_ZERO_TO_ONE=0 GLM_ENABLE_EXPERIMENTAL)
target_link_libraries(slurp_deps INTERFACE ${web_libs} slurp_web_stb)
# -sUSE_SDL=0: our SDL2, not Emscripten's SDL 1 emulation. No threads (they need cross-origin
# isolation headers a plain host does not send). IDBFS keeps the data folder in IndexedDB.
target_link_options(slurp_deps INTERFACE -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0 -sINVOKE_RUN=0 -sMODULARIZE=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ENV','callMain','ccall','UTF8ToString','addRunDependency','removeRunDependency']"
  "-sEXPORTED_FUNCTIONS=['_main','_slurp_web_interrupt','_slurp_web_probe']")

# The command line's parser (header-only, from its Debian package): the page's query string
# becomes the same options.
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${p}/include)
