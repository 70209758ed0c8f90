# The CLAP build's editor in a real X11 window on Xvfb (skipped, exit 77,
# where Xvfb is missing).
if(WIN32 OR NOT TARGET vornak_clap OR NOT TARGET vornak_vst2_face)
  return()
endif()
add_executable(vornak_x11_clap_editor_window_test
  ${CMAKE_CURRENT_LIST_DIR}/x11_clap_editor_window_test.cpp)
vornak_target_options(vornak_x11_clap_editor_window_test)
target_link_libraries(vornak_x11_clap_editor_window_test PRIVATE vornak_host vornak_vst2_face)
add_dependencies(vornak_x11_clap_editor_window_test vornak_clap)
target_compile_definitions(vornak_x11_clap_editor_window_test PRIVATE
  VORNAK_CLAP_PATH="$<TARGET_FILE:vornak_clap>")
add_test(NAME vornak_x11_clap_editor_window_test
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/gui_window/run_x11_window_test.sh
          $<TARGET_FILE:vornak_x11_clap_editor_window_test>
          ${CMAKE_CURRENT_BINARY_DIR}/clap_editor_window)
set_tests_properties(vornak_x11_clap_editor_window_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
