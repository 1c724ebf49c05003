# The app binary end to end, the SDL backend on the offscreen driver, and the app's start-up pieces.
# Only when the SDL backend and kanji-study are built (see cmake/sdl.cmake).
if(NOT TARGET kanji-study)
  return()
endif()

set(KANJI_E2E_DIR "${CMAKE_CURRENT_SOURCE_DIR}/e2e")

# Options and scripted input: no window needed.
add_executable(app_shell_tests "${KANJI_E2E_DIR}/app_shell_test.cpp")
target_link_libraries(app_shell_tests PRIVATE app_shell GTest::gtest_main)
kanji_set_warnings(app_shell_tests)
gtest_discover_tests(app_shell_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

# The backend's drawing, text and sound.
add_executable(sdl_backend_tests "${KANJI_E2E_DIR}/sdl_backend_test.cpp")
target_link_libraries(sdl_backend_tests PRIVATE engine_sdl PkgConfig::SDL2 GTest::gtest_main)
kanji_set_warnings(sdl_backend_tests)
target_compile_definitions(sdl_backend_tests PRIVATE E2E_RESOURCES="${KANJI_E2E_DIR}/resources")
gtest_discover_tests(sdl_backend_tests DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 120 ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

# Reads a screenshot back and checks it is a real frame.
add_executable(png_check "${KANJI_E2E_DIR}/png_check.cpp")
target_link_libraries(png_check PRIVATE engine_sdl)
kanji_set_warnings(png_check)

# Compares screenshots pixel by pixel (before and after a drawing change).
add_executable(png_diff "${KANJI_E2E_DIR}/png_diff.cpp")
target_link_libraries(png_diff PRIVATE engine_sdl)
kanji_set_warnings(png_diff)

function(kanji_e2e_test name)
  # PREFERENCES: the run changes preferences, so it must leave a preference file; without it, it must leave none.
  cmake_parse_arguments(E2E "PREFERENCES" "EXPECT_RC;SCREENSHOT" "ARGS;EXPECT_LOG;PNG_ARGS" ${ARGN})
  string(REPLACE ";" "|" args "${E2E_ARGS}")
  string(REPLACE ";" "|" expect_log "${E2E_EXPECT_LOG}")
  string(REPLACE ";" "|" png_args "${E2E_PNG_ARGS}")
  if(NOT DEFINED E2E_EXPECT_RC)
    set(E2E_EXPECT_RC 0)
  endif()
  set(expect_preferences OFF)
  if(E2E_PREFERENCES)
    set(expect_preferences ON)
  endif()
  add_test(NAME e2e.${name}
    COMMAND ${CMAKE_COMMAND}
      -DAPP=$<TARGET_FILE:kanji-study>
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/e2e/${name}
      "-DARGS=${args}"
      -DEXPECT_RC=${E2E_EXPECT_RC}
      "-DEXPECT_LOG=${expect_log}"
      -DSCREENSHOT=${E2E_SCREENSHOT}
      -DPNG_CHECK=$<TARGET_FILE:png_check>
      "-DPNG_ARGS=${png_args}"
      -DEXPECT_PREFERENCES=${expect_preferences}
      -P ${KANJI_E2E_DIR}/run_app.cmake)
  set_tests_properties(e2e.${name} PROPERTIES TIMEOUT 180)
endfunction()

# The sample scene scripted: the screenshot holds the texts, the rich-text colours and the sprites; the
# damaged sprite, the missing sprite and the script's two wrong lines are logged, and nothing crashes.
kanji_e2e_test(sample_scene
  ARGS --resources ${KANJI_E2E_DIR}/resources --script ${KANJI_E2E_DIR}/sample.script
  SCREENSHOT sample.png
  PNG_ARGS --size 720x1280 --min-colours 200 --colour E53935:300 --colour 1E88E5:300 --colour FFD54F:300
  EXPECT_LOG "scene Sample loaded" "Broken.png" "drawn as a plain rectangle" "Object/NoSuchSprite"
             "unknown command jump" "no active object named NoSuchObject" "screenshot: sample.png")

# A window size given on the command line, and a run that ends after a number of frames.
kanji_e2e_test(size_and_frames
  ARGS --resources ${KANJI_E2E_DIR}/resources --size 360x640 --frames 5
  EXPECT_LOG "360x640" "quitting after 5 frames")

# No font: the app runs, says so, and draws no text.
kanji_e2e_test(missing_font
  ARGS --resources ${KANJI_E2E_DIR}/resources --font /no/such/font.ttf --frames 3
  EXPECT_LOG "no font file at /no/such/font.ttf")

# A first scene that does not exist: a clear error and a non-zero exit, not a crash (nothing is saved).
kanji_e2e_test(missing_scene
  ARGS --resources ${KANJI_E2E_DIR}/resources --scene NoSuchScene --frames 3
  EXPECT_RC 1
  EXPECT_LOG "the first scene NoSuchScene does not load")

# A script that is a folder, or missing: a clear error and a non-zero exit, not a silent empty run.
kanji_e2e_test(script_is_a_folder
  ARGS --resources ${KANJI_E2E_DIR}/resources --script ${KANJI_E2E_DIR}
  EXPECT_RC 1
  EXPECT_LOG "is not a file")
kanji_e2e_test(script_is_missing
  ARGS --resources ${KANJI_E2E_DIR}/resources --script ${KANJI_E2E_DIR}/no-such.script
  EXPECT_RC 1
  EXPECT_LOG "cannot read")

# The app's own resources and their sample scene: tap the start button, move the slider, screenshot.
if(EXISTS "${KANJI_RESOURCE_DIR}/Scenes/Sample.xml")
  kanji_e2e_test(app_sample_scene
    ARGS --resources ${KANJI_RESOURCE_DIR} --scene Sample --script ${KANJI_E2E_DIR}/app_sample.script
    SCREENSHOT app_sample.png
    PNG_ARGS --size 720x1280 --min-colours 100
    EXPECT_LOG "scene Sample loaded" "screenshot: app_sample.png")
endif()

# Drawing only what changed gives the pixels of drawing everything, over a tour of the app's screens.
add_executable(partial_redraw_tests "${KANJI_E2E_DIR}/partial_redraw_test.cpp")
target_link_libraries(partial_redraw_tests PRIVATE app_shell engine_sdl GTest::gtest_main)
target_include_directories(partial_redraw_tests PRIVATE "${CMAKE_SOURCE_DIR}/tests")
kanji_set_warnings(partial_redraw_tests)
target_compile_definitions(partial_redraw_tests PRIVATE KANJI_RESOURCE_DIR="${KANJI_RESOURCE_DIR}")
gtest_discover_tests(partial_redraw_tests DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
