# The include rules between src/ folders (docs/layers.md): the real tree keeps them, and a fixture tree with a
# screen including another screen and an SDL header outside engine/sdl is refused with the file and line of each.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME layers COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_layers.py ${CMAKE_SOURCE_DIR})
add_test(NAME layers.refuses_a_broken_include
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_layers.py ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/layers)
set_tests_properties(layers.refuses_a_broken_include PROPERTIES PASS_REGULAR_EXPRESSION
  "src/menu/Page\\.cpp:4: layer menu may not include \"practice/Brush\\.h\"\nsrc/menu/Page\\.cpp:5: SDL header <SDL\\.h> outside engine/sdl\n2 include")
