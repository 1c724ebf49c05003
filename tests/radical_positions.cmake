# tools/radical_positions.tsv, which the kanji content test reads for the place of each radical, must be what
# tools/radical_positions.py derives from the KanjiVG files in tools/sources.
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
  add_test(NAME radical_positions.agree_with_kanjivg
    COMMAND ${Python3_EXECUTABLE} "${CMAKE_SOURCE_DIR}/tools/radical_positions.py")
else()
  message(WARNING "python3 not found: the radical place table is not compared with KanjiVG (scripts/install-deps installs it)")
endif()
