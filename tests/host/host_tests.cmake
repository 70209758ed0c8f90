# The host library's tests and the small test plug-ins they load. The
# plug-ins are built beside the test program: on Windows the program loads
# them by bare name (found beside the .exe, so no path crosses into wine), on
# Linux by absolute path.
function(vornak_host_fixture name source)
  add_library(${name} MODULE ${CMAKE_CURRENT_LIST_DIR}/fixtures/${source})
  vornak_target_options(${name})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

vornak_host_fixture(vornak_fixture_no_entry no_entry.cpp)
vornak_host_fixture(vornak_fixture_null_entry null_entry.cpp)
vornak_host_fixture(vornak_fixture_bad_magic bad_magic.cpp)
vornak_host_fixture(vornak_fixture_echo echo_plugin.cpp)
vornak_host_fixture(vornak_fixture_echo_main echo_plugin.cpp)
target_compile_definitions(vornak_fixture_echo_main PRIVATE ECHO_ENTRY_AS_MAIN)

vornak_test_suite(vornak_host_tests
  SOURCES
    host/host_callback_test.cpp
    host/midi_event_list_test.cpp
    host/plugin_loading_test.cpp
    host/typed_calls_test.cpp
  LIBRARIES vornak_host)
add_dependencies(vornak_host_tests
  vornak_fixture_no_entry vornak_fixture_null_entry vornak_fixture_bad_magic
  vornak_fixture_echo vornak_fixture_echo_main)
if(WIN32)
  set(_fixtureDir "")
else()
  set(_fixtureDir "${CMAKE_CURRENT_BINARY_DIR}/")
endif()
target_compile_definitions(vornak_host_tests PRIVATE
  VORNAK_FIXTURE_DIR="${_fixtureDir}"
  VORNAK_FIXTURE_SUFFIX="${CMAKE_SHARED_MODULE_SUFFIX}")
