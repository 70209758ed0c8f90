# Stress runs over a covering array of settings (in process and through the
# built binary) and the soak. The program replaces operator new to count
# allocations. Its length is fixed by the work it does; the timeout only
# catches a hang.
if(NOT TARGET vornak)
  return()
endif()

vornak_test_suite(vornak_stress_tests stress vornak_vst2_face vornak_host)
set_tests_properties(vornak_stress_tests PROPERTIES TIMEOUT 900)
if(WIN32)
  # integration_tests.cmake places the DLL beside the test programs.
  add_dependencies(vornak_stress_tests vornak_integration_plugin)
  target_compile_definitions(vornak_stress_tests PRIVATE
    VORNAK_PLUGIN_PATH="$<TARGET_FILE_NAME:vornak>")
else()
  add_dependencies(vornak_stress_tests vornak)
  target_compile_definitions(vornak_stress_tests PRIVATE
    VORNAK_PLUGIN_PATH="$<TARGET_FILE:vornak>")
endif()
