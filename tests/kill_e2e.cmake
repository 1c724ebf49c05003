# The real binary killed at varied moments of a scripted writing practice; the preference file must hold
# every writing finished more than a second before each kill. Only when kanji-study is built.
if(NOT TARGET kanji-study)
  return()
endif()

add_executable(kill_tests "${CMAKE_CURRENT_SOURCE_DIR}/e2e/kill_test.cpp")
target_link_libraries(kill_tests PRIVATE engine GTest::gtest_main)
kanji_set_warnings(kill_tests)
add_dependencies(kill_tests kanji-study)
target_compile_definitions(kill_tests PRIVATE
  KILL_APP="$<TARGET_FILE:kanji-study>"
  KILL_RESOURCES="${KANJI_RESOURCE_DIR}"
  KILL_WRITE_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/e2e/write_ai.script"
  KILL_WORK="${CMAKE_CURRENT_BINARY_DIR}/e2e/kill")
# Each chain kills the app at wall-clock moments and checks a one-second margin: run alone, so that a machine
# busy with other tests cannot shift those moments.
gtest_discover_tests(kill_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE)
