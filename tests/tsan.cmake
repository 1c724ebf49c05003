# The advert tests and the preference store tests built a second time with ThreadSanitizer. The
# advertising SDK raises its events on a thread of its own while the main thread runs the frames, and the
# preference store writes its saves on a thread of its own; this run catches unguarded state between
# them. The program is kept small: those tests, the SDK, the advert manager, the data hub it reads its
# unit identifiers from, and the engine core.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-fsanitize=thread")
set(CMAKE_REQUIRED_LINK_OPTIONS "-fsanitize=thread")
check_cxx_source_compiles("int main() { return 0; }" KANJI_HAVE_TSAN)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)

if(NOT KANJI_HAVE_TSAN)
  message(WARNING "the compiler cannot build with -fsanitize=thread: the advert ThreadSanitizer run is left out")
  return()
endif()

kanji_sources(advert_tsan_engine src/engine)
list(FILTER advert_tsan_engine EXCLUDE REGEX "/src/engine/sdl/")
kanji_sources(advert_tsan_data src/data)
file(GLOB advert_tsan_sources CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/sdk/Advert*.cpp"
  "${CMAKE_SOURCE_DIR}/src/services/CAdmobManeger.cpp"
  "${CMAKE_SOURCE_DIR}/src/services/AdvertComponents.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/services/advert_*.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/engine/preference_store_test.cpp")

add_executable(advert_tsan_tests
  ${advert_tsan_sources} ${advert_tsan_data} ${advert_tsan_engine} ${KANJI_GENERATED_SOURCES})
if(KANJI_GENERATED_TARGETS)
  add_dependencies(advert_tsan_tests ${KANJI_GENERATED_TARGETS})
endif()
target_include_directories(advert_tsan_tests PRIVATE
  "${CMAKE_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}" ${KANJI_GENERATED_INCLUDE})
target_link_libraries(advert_tsan_tests PRIVATE PkgConfig::PUGIXML GTest::gtest_main)
kanji_set_warnings(advert_tsan_tests)
target_compile_options(advert_tsan_tests PRIVATE -fsanitize=thread -g -O1)
target_link_options(advert_tsan_tests PRIVATE -fsanitize=thread)
target_compile_definitions(advert_tsan_tests PRIVATE
  KANJI_RESOURCE_DIR="${KANJI_RESOURCE_DIR}"
  KANJI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_test(NAME advert_tsan COMMAND advert_tsan_tests)
set_tests_properties(advert_tsan PROPERTIES
  ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1"
  TIMEOUT 600)
