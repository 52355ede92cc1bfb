# Every third-party library comes from a Debian package (scripts/setup.sh installs them).
if(EMSCRIPTEN)
  include(cmake/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
# Debian's Bullet CONFIG package is broken: use pkg-config.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
# Fonts: FreeType checks a font's tables and glyph data (a cut font file must not crash us).
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# Images and Ogg sounds: decoders made for their one format, which refuse anything else by its
# header (stb_image decodes whatever it recognises, whatever the file's name).
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
# The command line of the runner (header-only).
find_package(CLI11 2 CONFIG REQUIRED)
# Crash reports: backward-cpp walks and prints the stack (header-only).
find_path(BACKWARD_INCLUDE_DIR backward.hpp REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)

# Third-party headers are SYSTEM so their warnings never show up in our build.
add_library(slurp_deps INTERFACE)
target_include_directories(slurp_deps SYSTEM INTERFACE ${STB_INCLUDE_DIR} ${BULLET_INCLUDE_DIRS} ${BACKWARD_INCLUDE_DIR})
target_compile_definitions(slurp_deps INTERFACE GLM_FORCE_DEPTH_ZERO_TO_ONE=0 GLM_ENABLE_EXPERIMENTAL)
target_link_libraries(slurp_deps INTERFACE
  SDL2::SDL2 PkgConfig::BULLET PkgConfig::EPOXY PkgConfig::OPENAL PkgConfig::FREETYPE
  PkgConfig::PNG PkgConfig::VORBISFILE glm::glm
  nlohmann_json::nlohmann_json ${STB_LIBRARY} Threads::Threads)
