# The built plug-in inside a real digital audio workstation, run headless
# (Linux only). The script exits 77, which ctest reports as skipped, where
# the workstation is not installed.
if(WIN32 OR NOT TARGET vornak)
  return()
endif()

add_test(NAME vornak_daw_ardour
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ardour_render.sh $<TARGET_FILE:vornak>)
set_tests_properties(vornak_daw_ardour PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# Qtractor's plug-in scanner lists the CLAP build with its ports, its twelve
# parameters and its editor.
if(TARGET vornak_clap)
  add_test(NAME vornak_host_qtractor_clap_scan
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/qtractor_clap_scan.sh $<TARGET_FILE:vornak_clap>)
  set_tests_properties(vornak_host_qtractor_clap_scan PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
