# The one warning list of the project. Every target of ours calls kanji_set_warnings(target).
# Warnings are errors when KANJI_WERROR is on (scripts/test and CI turn it on), so a newer compiler's false
# positive cannot break a user's build of the app.
option(KANJI_WERROR "Treat warnings as errors" OFF)

function(kanji_set_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(warnings -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
    # GCC 12 warns falsely about overlapping copies inside std::string at -O3 (GCC bug 105329); later versions
    # do not.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      list(APPEND warnings -Wno-restrict)
    endif()
    if(KANJI_WERROR)
      list(APPEND warnings -Werror)
    endif()
  elseif(MSVC)
    set(warnings /W4)
    if(KANJI_WERROR)
      list(APPEND warnings /WX)
    endif()
  endif()
  target_compile_options(${target} PRIVATE ${warnings})
endfunction()
