# Runs content_check as the build does and checks its verdict.
#   CHECKER, ARGS (joined by "|"), EXPECT_FAILURE (TRUE/FALSE), EXPECT_OUTPUT (regex), GENERATED
# A generated source from an earlier run is planted first: a failing check must remove it,
# so a stale source can never be compiled in place of the rejected content.
string(REPLACE "|" ";" ARGS "${ARGS}")
file(WRITE "${GENERATED}" "// stale\n")
execute_process(COMMAND "${CHECKER}" ${ARGS} --output "${GENERATED}"
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_VARIABLE output)
message(STATUS "content_check exit ${result}:\n${errors}${output}")

if(EXPECT_FAILURE)
  if(result EQUAL 0)
    message(FATAL_ERROR "content_check accepted a malformed file")
  endif()
  if(NOT errors MATCHES "${EXPECT_OUTPUT}")
    message(FATAL_ERROR "expected a message matching: ${EXPECT_OUTPUT}")
  endif()
  if(EXISTS "${GENERATED}")
    message(FATAL_ERROR "a generated source was left after a failed check")
  endif()
else()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "content_check rejected well-formed files")
  endif()
  file(READ "${GENERATED}" source)
  if(NOT source MATCHES "std::string_view kanjiText\\(\\)" OR NOT source MATCHES "kSentenceBytes")
    message(FATAL_ERROR "the generated source lacks the embedded text")
  endif()
endif()
