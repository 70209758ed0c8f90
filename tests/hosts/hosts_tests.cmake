# The built plug-in inside a real digital audio workstation, run headless
# (Linux only). The script exits 77, which ctest reports as skipped, where
# the workstation is not installed.
if(WIN32 OR NOT TARGET vornak)
  return()
endif()

add_test(NAME vornak_daw_ardour
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ardour_render.sh $<TARGET_FILE:vornak>)
set_tests_properties(vornak_daw_ardour PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
