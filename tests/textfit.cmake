# Every interface text in its box, measured with the app's font and the renderer's line breaker.
# Only when the SDL backend is built (see cmake/sdl.cmake).
if(NOT TARGET engine_sdl)
  return()
endif()

add_executable(text_fit_tests "${CMAKE_CURRENT_SOURCE_DIR}/textfit/text_fit_test.cpp")
target_include_directories(text_fit_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(text_fit_tests PRIVATE app_shell engine_sdl GTest::gtest_main)
kanji_set_warnings(text_fit_tests)
target_compile_definitions(text_fit_tests PRIVATE KANJI_RESOURCE_DIR="${KANJI_RESOURCE_DIR}")
gtest_discover_tests(text_fit_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
