# The SDL2 backend (window, drawing, text, sound, input) and the app binary.
# Only src/engine/sdl includes SDL headers; everything above it sees the engine's interfaces.
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF IMPORTED_TARGET SDL2_ttf>=2.20)  # TTF_SetFontSize
pkg_check_modules(SDL2_IMAGE IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FONTCONFIG IMPORTED_TARGET fontconfig)

if(NOT (SDL2_FOUND AND SDL2_TTF_FOUND AND SDL2_IMAGE_FOUND AND SDL2_MIXER_FOUND AND FONTCONFIG_FOUND))
  message(WARNING "SDL2, SDL2_ttf, SDL2_image, SDL2_mixer or fontconfig is missing (run scripts/install-deps): "
                  "the window backend and the kanji-study binary are not built")
  return()
endif()

file(GLOB ENGINE_SDL_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/engine/sdl/*.cpp")
add_library(engine_sdl STATIC ${ENGINE_SDL_SOURCES})
target_link_libraries(engine_sdl
  PUBLIC engine
  PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_TTF PkgConfig::SDL2_IMAGE PkgConfig::SDL2_MIXER PkgConfig::FONTCONFIG)
kanji_set_warnings(engine_sdl)
# The renderer's own blending loops are written for the compiler to widen; GCC's cheapest cost model (its
# default at -O2) leaves them a pixel at a time, three to four times slower.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties("${CMAKE_SOURCE_DIR}/src/engine/sdl/PixelRows.cpp"
                              PROPERTIES COMPILE_OPTIONS "-fvect-cost-model=dynamic")
endif()

# The app's start-up pieces that need no window (options, scripted input, component registration),
# kept apart from main() so tests can link them.
file(GLOB APP_SHELL_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/app/*.cpp")
list(FILTER APP_SHELL_SOURCES EXCLUDE REGEX "/src/app/main\\.cpp$")
add_library(app_shell STATIC ${APP_SHELL_SOURCES})
target_link_libraries(app_shell PUBLIC kanji_app)
kanji_set_warnings(app_shell)

add_executable(kanji-study "${CMAKE_SOURCE_DIR}/src/app/main.cpp")
target_link_libraries(kanji-study PRIVATE app_shell engine_sdl)
kanji_set_warnings(kanji-study)
target_compile_definitions(kanji-study PRIVATE KANJI_DEFAULT_RESOURCE_DIR="${KANJI_RESOURCE_DIR}")
set_target_properties(kanji-study PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/src/app")
