# The built plug-in loaded through the host library, as a host loads it.
# On Linux the test program gets the plug-in's absolute path; on Windows the
# DLL is copied beside the .exe and loaded by bare name, so no Linux path has
# to cross into wine.
if(NOT TARGET vornak)
  return()
endif()

vornak_test_suite(vornak_integration_tests integration vornak_host)
if(WIN32)
  set(_pluginCopy ${CMAKE_CURRENT_BINARY_DIR}/vornak.dll)
  add_custom_command(OUTPUT ${_pluginCopy}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:vornak> ${_pluginCopy}
    DEPENDS vornak
    COMMENT "Placing vornak.dll beside the integration tests")
  add_custom_target(vornak_integration_plugin ALL DEPENDS ${_pluginCopy})
  add_dependencies(vornak_integration_tests vornak_integration_plugin)
  target_compile_definitions(vornak_integration_tests PRIVATE
    VORNAK_PLUGIN_PATH="$<TARGET_FILE_NAME:vornak>")
else()
  add_dependencies(vornak_integration_tests vornak)
  target_compile_definitions(vornak_integration_tests PRIVATE
    VORNAK_PLUGIN_PATH="$<TARGET_FILE:vornak>")
endif()

# The exported names and the imported libraries of the binary, read from the
# file itself (objdump for the DLL, nm for the shared object).
if(WIN32)
  add_test(NAME vornak_binary_exports
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-binary.sh $<TARGET_FILE:vornak> ${CMAKE_OBJDUMP})
else()
  add_test(NAME vornak_binary_exports
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-binary.sh $<TARGET_FILE:vornak> ${CMAKE_NM})
endif()
