# Golden renders: the built plug-in loaded through the host library renders
# a fixed set of cases; the checksums of the output bits must match the
# golden file. On Windows the DLL is copied beside the .exe (loaded by bare
# name, as in the integration tests); the golden file is read from the
# source tree.
if(NOT TARGET vornak)
  return()
endif()

vornak_test_suite(vornak_golden_tests golden vornak_host vornak_dsp)
if(WIN32)
  set(_goldenPluginCopy ${CMAKE_CURRENT_BINARY_DIR}/golden/vornak.dll)
  add_custom_command(OUTPUT ${_goldenPluginCopy}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:vornak> ${_goldenPluginCopy}
    DEPENDS vornak
    COMMENT "Placing vornak.dll beside the golden tests")
  add_custom_target(vornak_golden_plugin ALL DEPENDS ${_goldenPluginCopy})
  add_dependencies(vornak_golden_tests vornak_golden_plugin)
  set_target_properties(vornak_golden_tests PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/golden)
  target_compile_definitions(vornak_golden_tests PRIVATE
    VORNAK_PLUGIN_PATH="$<TARGET_FILE_NAME:vornak>")
else()
  add_dependencies(vornak_golden_tests vornak)
  target_compile_definitions(vornak_golden_tests PRIVATE
    VORNAK_PLUGIN_PATH="$<TARGET_FILE:vornak>")
endif()
target_compile_definitions(vornak_golden_tests PRIVATE
  VORNAK_GOLDEN_FILE_DEFAULT="${CMAKE_CURRENT_LIST_DIR}/golden_linux.txt")
