# Runs kanji-study once without a display and checks what it did.
#   APP, WORK (a fresh folder; the app runs in it and keeps its data in WORK/data), ARGS ("|"-separated),
#   EXPECT_RC (default 0), EXPECT_LOG ("|"-separated fragments the output must hold),
#   SCREENSHOT (a file in WORK that must exist), PNG_CHECK and PNG_ARGS ("|"-separated) to check it,
#   EXPECT_PREFERENCES (ON: WORK/data/preferences.xml must be a preference file; OFF: the run changed no
#   preference, so it must have written none).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE "|" ";" args "${ARGS}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
          ${APP} --data-dir "${WORK}/data" ${args}
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out
  TIMEOUT 120)
message("${out}")
if(NOT DEFINED EXPECT_RC)
  set(EXPECT_RC 0)
endif()
if(NOT "${rc}" STREQUAL "${EXPECT_RC}")
  message(FATAL_ERROR "kanji-study ended with ${rc}, expected ${EXPECT_RC}")
endif()
if(EXPECT_LOG)
  string(REPLACE "|" ";" fragments "${EXPECT_LOG}")
  foreach(fragment ${fragments})
    string(FIND "${out}" "${fragment}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the output lacks \"${fragment}\"")
    endif()
  endforeach()
endif()
if(SCREENSHOT)
  if(NOT EXISTS "${WORK}/${SCREENSHOT}")
    message(FATAL_ERROR "no screenshot ${WORK}/${SCREENSHOT}")
  endif()
  string(REPLACE "|" ";" png_args "${PNG_ARGS}")
  execute_process(COMMAND ${PNG_CHECK} "${WORK}/${SCREENSHOT}" ${png_args} RESULT_VARIABLE png_rc)
  if(NOT png_rc EQUAL 0)
    message(FATAL_ERROR "the screenshot ${SCREENSHOT} fails its check")
  endif()
endif()
set(prefs "${WORK}/data/preferences.xml")
if(EXPECT_PREFERENCES)
  if(NOT EXISTS "${prefs}")
    message(FATAL_ERROR "no preference file ${prefs}")
  endif()
  file(READ "${prefs}" content)
  string(FIND "${content}" "<preferences" root)
  if(root EQUAL -1)
    message(FATAL_ERROR "${prefs} is not a preference file:\n${content}")
  endif()
elseif(EXISTS "${prefs}")
  message(FATAL_ERROR "${prefs} was written, but nothing changed")
endif()
