# The content build step on small fixture files: a malformed line makes content_check fail
# with "file:line: reason" and leaves no generated source behind; good files pass.
set(KANJI_CONTENT_FIXTURES "${CMAKE_CURRENT_SOURCE_DIR}/data/fixtures")

function(kanji_content_check_test name expect_failure expect_output)
  # The checker's arguments travel to the script joined by "|".
  string(REPLACE ";" "|" args "${ARGN}")
  add_test(NAME content_check.${name}
    COMMAND ${CMAKE_COMMAND}
      -DCHECKER=$<TARGET_FILE:content_check>
      "-DARGS=${args}"
      -DEXPECT_FAILURE=${expect_failure}
      "-DEXPECT_OUTPUT=${expect_output}"
      -DGENERATED=${CMAKE_CURRENT_BINARY_DIR}/content_check_${name}.cpp
      -P ${CMAKE_CURRENT_SOURCE_DIR}/data/run_content_check.cmake)
endfunction()

kanji_content_check_test(kanji_too_few_fields TRUE
  "bad_kanji_too_few\\.tsv:2: too few fields: 8, at least 9 needed"
  --kanji ${KANJI_CONTENT_FIXTURES}/bad_kanji_too_few.tsv)
kanji_content_check_test(kanji_count_not_numeric TRUE
  "bad_kanji_count\\.tsv:3: field 8 \\(on-reading count\\) is not a non-negative decimal integer"
  --kanji ${KANJI_CONTENT_FIXTURES}/bad_kanji_count.tsv)
kanji_content_check_test(kanji_fewer_readings_than_counts TRUE
  "bad_kanji_readings\\.tsv:2: fewer readings than the counts: 2 given, 3 counted"
  --kanji ${KANJI_CONTENT_FIXTURES}/bad_kanji_readings.tsv)
kanji_content_check_test(sentences_odd_field_count TRUE
  "bad_sentences_odd\\.tsv:2: odd number of fields: 5"
  --kanji ${KANJI_CONTENT_FIXTURES}/kanji_good.tsv
  --sentences ${KANJI_CONTENT_FIXTURES}/bad_sentences_odd.tsv)
kanji_content_check_test(sentences_last_line_without_lf TRUE
  "bad_sentences_no_final_lf\\.tsv:2: the last line does not end in a line feed"
  --sentences ${KANJI_CONTENT_FIXTURES}/bad_sentences_no_final_lf.tsv)
kanji_content_check_test(good_files_are_embedded FALSE ""
  --kanji ${KANJI_CONTENT_FIXTURES}/kanji_good.tsv
  --sentences ${KANJI_CONTENT_FIXTURES}/sentences_good.tsv)
