# Stress runs over a covering array of settings (in process and through the
# built binary) and the soak. The program replaces operator new to count
# allocations. Its length is fixed by the work it does; the timeout only
# catches a hang.
if(NOT TARGET vornak)
  return()
endif()

vornak_test_suite(vornak_stress_tests
  SOURCES
    stress/allocation_counter.cpp
    stress/covering_array.cpp
    stress/covering_array_test.cpp
    stress/soak_test.cpp
    stress/stress_binary_test.cpp
    stress/stress_cases.cpp
    stress/stress_direct_test.cpp
  LIBRARIES vornak_vst2_face vornak_host
  PROPERTIES TIMEOUT 900)
vornak_binary_path_definition(vornak_stress_tests VORNAK_PLUGIN_PATH vornak)
