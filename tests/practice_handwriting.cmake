# The handwriting model's traces for the stroke-set test: tools/kakijun/handwriting.py is the one
# definition of how children draw, so the C++ test reads what it writes instead of keeping a copy.
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
  file(GLOB KANJI_STROKE_SETS CONFIGURE_DEPENDS "${KANJI_RESOURCE_DIR}/Kakijun/*_KakijunList.xml")
  file(GLOB KANJI_KAKIJUN_TOOLS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/kakijun/*.py")
  set(KANJI_HANDWRITING_TRACES "${CMAKE_CURRENT_BINARY_DIR}/handwriting-traces.bin")
  add_custom_command(
    OUTPUT "${KANJI_HANDWRITING_TRACES}"
    COMMAND ${Python3_EXECUTABLE} "${CMAKE_SOURCE_DIR}/tools/kakijun/handwriting.py" --write "${KANJI_HANDWRITING_TRACES}"
    DEPENDS ${KANJI_KAKIJUN_TOOLS} ${KANJI_STROKE_SETS}
    COMMENT "Writing the handwriting model's traces over the stroke sets"
    VERBATIM)
  add_custom_target(handwriting_traces DEPENDS "${KANJI_HANDWRITING_TRACES}")
  add_dependencies(unit_tests handwriting_traces)
  target_compile_definitions(unit_tests PRIVATE KANJI_HANDWRITING_TRACES="${KANJI_HANDWRITING_TRACES}")
else()
  message(WARNING "python3 not found: the stroke-set handwriting test will fail (scripts/install-deps installs it)")
endif()
