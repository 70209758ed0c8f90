# Golden renders: the built plug-in loaded through the host library renders
# a fixed set of cases; the checksums of the output bits must match the
# golden file, which is read from the source tree. On Windows the program
# has a folder of its own, with its copy of the DLL.
if(NOT TARGET vornak)
  return()
endif()

vornak_test_suite(vornak_golden_tests
  SOURCES
    golden/golden_cases.cpp
    golden/golden_file.cpp
    golden/golden_render.cpp
    golden/golden_signal.cpp
    golden/golden_test.cpp
  LIBRARIES vornak_host vornak_dsp)
if(WIN32)
  set_target_properties(vornak_golden_tests PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/golden)
endif()
vornak_binary_path_definition(vornak_golden_tests VORNAK_PLUGIN_PATH vornak)
target_compile_definitions(vornak_golden_tests PRIVATE
  VORNAK_GOLDEN_FILE_DEFAULT="${CMAKE_CURRENT_LIST_DIR}/golden_linux.txt")
