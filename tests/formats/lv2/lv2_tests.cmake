# The LV2 bundle of this build: lilv loads it, it sounds as the VST 2.4
# build, and the LV2 tools and hosts take it (Linux; the Windows build
# checks its DLLs under wine, windows_descriptor_test.cpp).
if(NOT TARGET vornak_lv2)
  return()
endif()

if(NOT WIN32 AND TARGET vornak)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VORNAK_TEST_LILV REQUIRED IMPORTED_TARGET lilv-0)
  vornak_test_suite(vornak_lv2_tests
    SOURCES
      formats/lv2/bit_identity_test.cpp
      formats/lv2/lv2_effect_test.cpp
      formats/lv2/lv2_presets_test.cpp
      formats/lv2/lv2_test_host.cpp
    LIBRARIES vornak_lv2_common vornak_lv2_ui_face vornak_host PkgConfig::VORNAK_TEST_LILV)
  add_dependencies(vornak_lv2_tests vornak_lv2_bundle vornak)
  target_compile_definitions(vornak_lv2_tests PRIVATE
    VORNAK_LV2_BUNDLE_PATH="${VORNAK_LV2_BUNDLE}"
    VORNAK_PLUGIN_PATH="$<TARGET_FILE:vornak>")

  # The validator and lilv's tools on the bundle.
  add_test(NAME vornak_lv2_bundle_tools
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_bundle_tools.sh ${VORNAK_LV2_BUNDLE}
            ${VORNAK_LV2_URI})
  set_tests_properties(vornak_lv2_bundle_tools PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()

# The editor in a real X11 window under a private Xvfb, through a UI host
# of ours.
if(NOT WIN32 AND TARGET vornak_vst2_face)
  add_executable(vornak_lv2_ui_window_test ${CMAKE_CURRENT_LIST_DIR}/lv2_ui_window_test.cpp)
  vornak_target_options(vornak_lv2_ui_window_test)
  target_link_libraries(vornak_lv2_ui_window_test PRIVATE
    vornak_lv2_common vornak_vst2_face ${CMAKE_DL_LIBS})
  add_dependencies(vornak_lv2_ui_window_test vornak_lv2_bundle)
  target_compile_definitions(vornak_lv2_ui_window_test PRIVATE
    VORNAK_LV2_BUNDLE_PATH="${VORNAK_LV2_BUNDLE}")
  add_test(NAME vornak_lv2_ui_window_test
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/gui_window/run_x11_window_test.sh
            $<TARGET_FILE:vornak_lv2_ui_window_test> ${CMAKE_CURRENT_BINARY_DIR}/lv2_ui_window)
  set_tests_properties(vornak_lv2_ui_window_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endif()

# The binaries loaded without lilv, on both platforms (the DLLs under wine).
if(TARGET vornak)
  vornak_test_suite(vornak_lv2_binary_tests
    SOURCES formats/lv2/binary_descriptor_test.cpp
    LIBRARIES vornak_lv2_common vornak_host)
  vornak_binary_path_definition(vornak_lv2_binary_tests VORNAK_PLUGIN_PATH vornak)
  vornak_binary_path_definition(vornak_lv2_binary_tests VORNAK_LV2_DSP_PATH vornak_lv2)
  vornak_binary_path_definition(vornak_lv2_binary_tests VORNAK_LV2_UI_PATH vornak_lv2_ui)
  if(NOT WIN32)
    target_link_libraries(vornak_lv2_binary_tests PRIVATE ${CMAKE_DL_LIBS})
  endif()
endif()

# Real LV2 hosts, headless: jalv on a dummy JACK server, Ardour rendering a
# session (each exits 77, skipped, where the host is missing). Named
# vornak_host_* and vornak_daw_*, which the sanitizer run leaves out.
if(NOT WIN32)
  add_test(NAME vornak_host_jalv_lv2
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/hosts/jalv_smoke.sh ${VORNAK_LV2_BUNDLE}
            ${VORNAK_LV2_URI})
  set_tests_properties(vornak_host_jalv_lv2 PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  add_test(NAME vornak_daw_ardour_lv2
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/hosts/ardour_lv2_render.sh ${VORNAK_LV2_BUNDLE}
            ${VORNAK_LV2_URI})
  set_tests_properties(vornak_daw_ardour_lv2 PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()

# The Windows editor in a real window under wine and Xvfb, through a UI
# host of ours (the driving script of tests/editor_window).
if(WIN32 AND TARGET vornak_vst2_face)
  add_executable(vornak_win32_lv2_ui_window_test
    ${CMAKE_CURRENT_LIST_DIR}/win32_lv2_ui_window_test.cpp)
  vornak_target_options(vornak_win32_lv2_ui_window_test)
  target_link_libraries(vornak_win32_lv2_ui_window_test PRIVATE
    vornak_lv2_common vornak_vst2_face)
  set_target_properties(vornak_win32_lv2_ui_window_test PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/lv2_ui_window)
  vornak_place_beside(vornak_win32_lv2_ui_window_test vornak_lv2_ui)
  add_test(NAME vornak_win32_lv2_ui_window_test
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/editor_window/run_win32_editor_window_test.sh
            $<TARGET_FILE:vornak_win32_lv2_ui_window_test>
            ${CMAKE_CURRENT_BINARY_DIR}/lv2_ui_window ${PROJECT_SOURCE_DIR}/scripts/wine-run)
  # The window script's wine prefix, desktop and mouse are shared with the
  # VST 2.4 editor's window test: one of them at a time.
  set_tests_properties(vornak_win32_lv2_ui_window_test PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK vornak_wine_editor_window)
endif()
