# A measuring program, built but never run by ctest: it times
# processReplacing of the built plug-in loaded through the host library.
# Run it by hand (under scripts/wine-run for the Windows build) with the
# plug-in's path.
if(NOT TARGET vornak)
  return()
endif()

add_executable(vornak_process_call_timing ${CMAKE_CURRENT_LIST_DIR}/process_call_timing.cpp)
vornak_target_options(vornak_process_call_timing)
target_link_libraries(vornak_process_call_timing PRIVATE vornak_host)
add_dependencies(vornak_process_call_timing vornak)
