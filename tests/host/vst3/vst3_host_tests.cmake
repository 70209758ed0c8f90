# The VST3 face's own tests (through its interfaces) and the VST3 build
# through the host library, compared with the VST 2.4 build; the bundle's
# moduleinfo.json against the answers of the module's factory.
if(NOT TARGET vornak_vst3_face)
  return()
endif()

vornak_test_suite(vornak_vst3_tests
  SOURCES
    formats/vst3/host_value_limits_test.cpp
    formats/vst3/outputs_and_activation_test.cpp
    formats/vst3/view_listener_test.cpp
    formats/vst3/vst3_effect_test.cpp
  LIBRARIES vornak_vst3_face vornak_host)

if(NOT TARGET vornak)
  return()
endif()
vornak_test_suite(vornak_vst3_host_tests
  SOURCES
    host/vst3/bit_identity_test.cpp
    host/vst3/module_info_test.cpp
  LIBRARIES vornak_host vornak_engine)
add_dependencies(vornak_vst3_host_tests vornak vornak_vst3)
if(WIN32)
  # Under wine the programs find the plug-ins beside themselves.
  vornak_place_beside(vornak_vst3_host_tests vornak)
  _vornak_target_file_name(vornak _vst2Name)
  add_custom_command(TARGET vornak_vst3_host_tests POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${VORNAK_VST3_BUNDLE}
            $<TARGET_FILE_DIR:vornak_vst3_host_tests>/vornak.vst3)
  target_compile_definitions(vornak_vst3_host_tests PRIVATE VORNAK_VST2_NAME="${_vst2Name}")
else()
  target_compile_definitions(vornak_vst3_host_tests PRIVATE
    VORNAK_VST2_PATH="$<TARGET_FILE:vornak>"
    VORNAK_VST3_BUNDLE_PATH="${VORNAK_VST3_BUNDLE}")
endif()
