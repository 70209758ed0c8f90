# The built plug-in loaded through the host library, as a host loads it
# (the path it loads: see cmake/BinariesBesideTests.cmake).
if(NOT TARGET vornak)
  return()
endif()

vornak_test_suite(vornak_integration_tests
  SOURCES
    integration/dispatcher_answers_test.cpp
    integration/effect_record_test.cpp
    integration/instance_lifetime_test.cpp
    integration/midi_integration_test.cpp
    integration/processing_test.cpp
    integration/third_party_plugin_test.cpp
  LIBRARIES vornak_host)
vornak_binary_path_definition(vornak_integration_tests VORNAK_PLUGIN_PATH vornak)

# The exported names and the imported libraries of the binary, read from the
# file itself (objdump for the DLL, nm for the shared object).
if(WIN32)
  add_test(NAME vornak_binary_exports
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-binary.sh $<TARGET_FILE:vornak> ${CMAKE_OBJDUMP})
else()
  add_test(NAME vornak_binary_exports
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-binary.sh $<TARGET_FILE:vornak> ${CMAKE_NM})
endif()

# An install into a scratch prefix of this tree holds the plug-in, the tool
# and the README, and the installed tool loads the installed plug-in.
if(WIN32)
  set(_installEmulator ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  set(_installEmulator "")
endif()
add_test(NAME vornak_install
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check-install.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/install-check
          ${VORNAK_INSTALL_VST2DIR}/$<TARGET_FILE_NAME:vornak>
          ${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:vornak-render>
          ${CMAKE_INSTALL_DOCDIR}/README.md
          ${_installEmulator})

# The CLAP build's output against the VST 2.4 build's, both through the host
# library.
if(TARGET vornak_clap)
  vornak_test_suite(vornak_clap_integration_tests
    SOURCES integration/clap_bit_identity_test.cpp
    LIBRARIES vornak_host)
  vornak_binary_path_definition(vornak_clap_integration_tests VORNAK_PLUGIN_PATH vornak)
  vornak_binary_path_definition(vornak_clap_integration_tests VORNAK_CLAP_PATH vornak_clap)
endif()

# Every plug-in binary loaded, used and unloaded round after round in one
# process (the Windows DLLs under wine). In a folder of its own: the VST3
# DLL is placed beside the program under its file name, vornak.vst3, which
# other programs' folders hold as the bundle.
if(TARGET vornak_vst3 AND TARGET vornak_clap AND TARGET vornak_lv2 AND TARGET vornak_lv2_ui)
  vornak_test_suite(vornak_reload_tests
    SOURCES integration/repeated_loads_test.cpp
    LIBRARIES vornak_host vornak_lv2_common)
  set_target_properties(vornak_reload_tests PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/reload)
  vornak_binary_path_definition(vornak_reload_tests VORNAK_PLUGIN_PATH vornak)
  vornak_binary_path_definition(vornak_reload_tests VORNAK_CLAP_PATH vornak_clap)
  vornak_binary_path_definition(vornak_reload_tests VORNAK_LV2_DSP_PATH vornak_lv2)
  vornak_binary_path_definition(vornak_reload_tests VORNAK_LV2_UI_PATH vornak_lv2_ui)
  vornak_binary_path_definition(vornak_reload_tests VORNAK_VST3_BINARY_PATH vornak_vst3)
  if(WIN32)
    target_compile_definitions(vornak_reload_tests PRIVATE
      VORNAK_VST3_PATH="$<TARGET_FILE_NAME:vornak_vst3>")
  else()
    target_compile_definitions(vornak_reload_tests PRIVATE
      VORNAK_VST3_PATH="${VORNAK_VST3_BUNDLE}")
  endif()
endif()
