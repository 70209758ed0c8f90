# vornak-jack, the standalone JACK program: its parts in unit tests, and the
# program itself on private JACK servers (jackd's dummy backend) driven by
# a small JACK client of the tests (jack_probe.cpp, run_jack_test.sh). The
# live cases exit 77 (skipped) where jackd is missing.
if(NOT TARGET vornak-jack)
  return()
endif()

vornak_test_suite(vornak_jack_tests
  SOURCES
    formats/jack/command_line_test.cpp
    formats/jack/jack_midi_test.cpp
    formats/jack/standalone_effect_test.cpp
    formats/jack/state_file_test.cpp
  LIBRARIES vornak_jack_face)

if(NOT TARGET vornak OR NOT TARGET vornak_vst2_face OR NOT TARGET vornak_host)
  return()
endif()
add_executable(vornak_jack_probe formats/jack/jack_probe.cpp)
vornak_target_options(vornak_jack_probe)
target_link_libraries(vornak_jack_probe PRIVATE vornak_host vornak_vst2_face PkgConfig::JACK)
add_dependencies(vornak_jack_probe vornak vornak-jack)

foreach(jackCase signal midi-state buffer-size damaged-state no-server window)
  add_test(NAME vornak_jack_${jackCase}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_jack_test.sh ${jackCase}
            $<TARGET_FILE:vornak-jack> $<TARGET_FILE:vornak_jack_probe> $<TARGET_FILE:vornak>
            ${CMAKE_CURRENT_BINARY_DIR}/jack)
  set_tests_properties(vornak_jack_${jackCase} PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 60 LABELS jack RESOURCE_LOCK vornak_jack_clients)
endforeach()
# The signal case compares every period bit for bit, and the MIDI case's
# messages are lost with a period the dummy server skips for a late client
# (an xrun): the probe tries again then, and the two cases run alone so that the test run's own load does
# not keep the server late.
set_tests_properties(vornak_jack_signal vornak_jack_midi-state PROPERTIES RUN_SERIAL TRUE)
