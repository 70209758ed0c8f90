# The built plug-in inside a real digital audio workstation, run headless
# (Linux only). The script exits 77, which ctest reports as skipped, where
# the workstation is not installed.
if(WIN32 OR NOT TARGET vornak)
  return()
endif()

add_test(NAME vornak_daw_ardour
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ardour_render.sh $<TARGET_FILE:vornak>)
set_tests_properties(vornak_daw_ardour PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# The VST3 bundle in the same workstation, its renders compared bit for bit
# with the VST 2.4 build's of the same settings; its scanner's report
# checked against the bundle's moduleinfo.json.
if(TARGET vornak_vst3)
  add_test(NAME vornak_daw_ardour_vst3
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ardour_vst3_render.sh ${VORNAK_VST3_BUNDLE}
            $<TARGET_FILE:vornak>)
  set_tests_properties(vornak_daw_ardour_vst3 PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()

# Qtractor's plug-in scanner lists the CLAP build with its ports, its twelve
# parameters and its editor.
if(TARGET vornak_clap)
  add_test(NAME vornak_host_qtractor_clap_scan
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/qtractor_clap_scan.sh $<TARGET_FILE:vornak_clap>)
  set_tests_properties(vornak_host_qtractor_clap_scan PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
