# The render tool's tests: its parts (WAV codec, MIDI files, spectrum)
# and the tool end to end, run as a child process on the real plug-in. In
# the Windows tree the tool is copied beside the test program (both run in
# wine and find each other without Linux paths), and a second test has the
# Linux tree's build compare its renders with this tree's tool.
if(NOT TARGET vornak-render)
  return()
endif()

vornak_test_suite(vornak_render_tests render vornak_render_core)
add_dependencies(vornak_render_tests vornak-render vornak vornak_fixture_no_entry)

if(WIN32)
  set(_renderTestDir ${CMAKE_CURRENT_BINARY_DIR}/render)
  set_target_properties(vornak_render_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${_renderTestDir})
  set(_copies ${_renderTestDir}/vornak-render${CMAKE_EXECUTABLE_SUFFIX}
              ${_renderTestDir}/vornak_fixture_no_entry${CMAKE_SHARED_MODULE_SUFFIX})
  add_custom_command(OUTPUT ${_copies}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_renderTestDir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:vornak-render> ${_renderTestDir}/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:vornak_fixture_no_entry> ${_renderTestDir}/
    DEPENDS vornak-render vornak_fixture_no_entry
    COMMENT "Placing vornak-render.exe and a test plug-in beside the render tests")
  add_custom_target(vornak_render_test_programs ALL DEPENDS ${_copies})
  add_dependencies(vornak_render_tests vornak_render_test_programs)
  target_compile_definitions(vornak_render_tests PRIVATE
    VORNAK_NO_ENTRY_FIXTURE="$<TARGET_FILE_NAME:vornak_fixture_no_entry>")

  set(VORNAK_LINUX_BUILD_DIR ${CMAKE_BINARY_DIR}/../linux CACHE PATH
      "Linux build tree whose render tool the Windows one is compared with")
  add_test(NAME vornak_render_matches_linux
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/matches-linux.sh
            ${VORNAK_LINUX_BUILD_DIR}/tests/vornak_render_tests $<TARGET_FILE:vornak-render>)
  set_tests_properties(vornak_render_matches_linux PROPERTIES SKIP_RETURN_CODE 77)
else()
  target_compile_definitions(vornak_render_tests PRIVATE
    VORNAK_RENDER_TOOL="$<TARGET_FILE:vornak-render>"
    VORNAK_NO_ENTRY_FIXTURE="$<TARGET_FILE:vornak_fixture_no_entry>"
    VORNAK_WINE_RUN="${PROJECT_SOURCE_DIR}/scripts/wine-run")
endif()
