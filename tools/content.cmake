# Built-in content: content_check verifies src/data/content/kanji.tsv and sentences.tsv and
# turns them into a C++ source compiled into kanji_app. A malformed line fails the build
# with "file:line: reason".
add_executable(content_check
  ${CMAKE_CURRENT_SOURCE_DIR}/content_check/main.cpp
  ${CMAKE_SOURCE_DIR}/src/data/ContentFormat.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/Utf.cpp)
target_include_directories(content_check PRIVATE ${CMAKE_SOURCE_DIR}/src)
kanji_set_warnings(content_check)

set(KANJI_CONTENT_DIR "${CMAKE_SOURCE_DIR}/src/data/content")
# The glob makes the build reconfigure when a content file appears or goes away.
file(GLOB KANJI_CONTENT_PRESENT CONFIGURE_DEPENDS "${KANJI_CONTENT_DIR}/*.tsv")

set(KANJI_CONTENT_ARGS)
set(KANJI_CONTENT_DEPENDS)
foreach(pair "kanji;kanji.tsv" "sentences;sentences.tsv")
  list(GET pair 0 option)
  list(GET pair 1 file)
  if(EXISTS "${KANJI_CONTENT_DIR}/${file}")
    list(APPEND KANJI_CONTENT_ARGS --${option} "${KANJI_CONTENT_DIR}/${file}")
    list(APPEND KANJI_CONTENT_DEPENDS "${KANJI_CONTENT_DIR}/${file}")
  else()
    message(WARNING "src/data/content/${file} is missing: the app is built with no ${option} content")
  endif()
endforeach()

set(KANJI_CONTENT_SOURCE "${CMAKE_CURRENT_BINARY_DIR}/generated/EmbeddedContentData.cpp")
add_custom_command(
  OUTPUT "${KANJI_CONTENT_SOURCE}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/generated"
  COMMAND content_check ${KANJI_CONTENT_ARGS} --output "${KANJI_CONTENT_SOURCE}"
  DEPENDS content_check ${KANJI_CONTENT_DEPENDS}
  COMMENT "Checking and embedding the content files"
  VERBATIM)
add_custom_target(kanji_content DEPENDS "${KANJI_CONTENT_SOURCE}")

list(APPEND KANJI_GENERATED_SOURCES "${KANJI_CONTENT_SOURCE}")
list(APPEND KANJI_GENERATED_TARGETS kanji_content)
