# The real binary killed at varied moments of a scripted writing practice; the preference file must hold
# every writing finished more than a second before each kill. Only when kanji-study is built.
if(NOT TARGET kanji-study)
  return()
endif()

add_executable(kill_tests "${CMAKE_CURRENT_SOURCE_DIR}/e2e/kill_test.cpp")
target_link_libraries(kill_tests PRIVATE engine GTest::gtest_main)
target_compile_options(kill_tests PRIVATE ${KANJI_WARNINGS})
add_dependencies(kill_tests kanji-study)
target_compile_definitions(kill_tests PRIVATE
  KILL_APP="$<TARGET_FILE:kanji-study>"
  KILL_RESOURCES="${KANJI_RESOURCE_DIR}"
  KILL_WRITE_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/e2e/write_ai.script"
  KILL_WORK="${CMAKE_CURRENT_BINARY_DIR}/e2e/kill")
gtest_discover_tests(kill_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 240)
