# The writing practice end to end: kanji-study on the offscreen driver writes 愛 (4001, 13 strokes) three times
# from a script of drags along its stroke set's centre lines, and must end with the kanji unlocked in its saved
# preference file. A second test checks that the committed script is what the generator makes today, so a
# change to the stroke set or to the scene's panel placement cannot leave a stale script behind.
# Only when the SDL backend and kanji-study are built (see cmake/sdl.cmake).
if(NOT TARGET kanji-study)
  return()
endif()

set(KANJI_PRACTICE_E2E_CHECK "${CMAKE_CURRENT_BINARY_DIR}/practice_e2e_check.cmake")
file(WRITE "${KANJI_PRACTICE_E2E_CHECK}" [=[
# MODE run: runs APP on the script and checks the saved preferences (KEYS: "key=value|key=value").
# MODE fresh: runs the generator (GENERATOR, GENERATOR_ARGS "|"-separated) and compares with SCRIPT.
if(MODE STREQUAL "fresh")
  get_filename_component(work_dir "${WORK}" DIRECTORY)
  file(MAKE_DIRECTORY "${work_dir}")
  string(REPLACE "|" ";" gen_args "${GENERATOR_ARGS}")
  execute_process(COMMAND ${PYTHON} ${GENERATOR} ${gen_args}
                  OUTPUT_FILE "${WORK}.script" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the generator failed: ${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}.script" "${SCRIPT}" RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "${SCRIPT} is stale: regenerate it with tools/make_practice_script.py ${GENERATOR_ARGS}")
  endif()
  return()
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
          ${APP} --data-dir "${WORK}/data" --resources "${RESOURCES}" --scene WritePractice --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 120)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kanji-study ended with ${rc}")
endif()
set(prefs "${WORK}/data/preferences.xml")
if(NOT EXISTS "${prefs}")
  message(FATAL_ERROR "no preference file ${prefs}")
endif()
file(READ "${prefs}" content)
string(REPLACE "|" ";" keys "${KEYS}")
foreach(pair ${keys})
  string(REPLACE "=" ";" kv "${pair}")
  list(GET kv 0 key)
  list(GET kv 1 value)
  if(NOT content MATCHES "<int key=\"${key}\" +value=\"${value}\"")
    message(FATAL_ERROR "${prefs} lacks ${key} = ${value}:\n${content}")
  endif()
endforeach()
]=])

add_test(NAME e2e.practice_write_ai_three_times
  COMMAND ${CMAKE_COMMAND} -DMODE=run
    -DAPP=$<TARGET_FILE:kanji-study>
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/e2e/practice_write_ai
    -DRESOURCES=${KANJI_RESOURCE_DIR}
    -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/e2e/write_ai.script
    "-DKEYS=KanjiId_4001=1|KanjiId_4001_Renshu=3"
    -P ${KANJI_PRACTICE_E2E_CHECK})
set_tests_properties(e2e.practice_write_ai_three_times PROPERTIES TIMEOUT 180)

find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
  add_test(NAME e2e.practice_write_ai_script_is_current
    COMMAND ${CMAKE_COMMAND} -DMODE=fresh
      -DPYTHON=${Python3_EXECUTABLE}
      -DGENERATOR=${CMAKE_SOURCE_DIR}/tools/make_practice_script.py
      "-DGENERATOR_ARGS=--kanji|4001|--times|3"
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/e2e/practice_write_ai_generated
      -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/e2e/write_ai.script
      -P ${KANJI_PRACTICE_E2E_CHECK})
endif()
