# The render tool's tests: its parts (WAV codec, MIDI files, spectrum)
# and the tool end to end, run as a child process on the real plug-in. In
# the Windows tree the program has a folder of its own with copies of the
# tool and of a test plug-in (both run in wine and are found by bare name),
# and a second test has the Linux tree's build compare its renders with
# this tree's tool.
if(NOT TARGET vornak-render OR NOT TARGET vornak)
  return()
endif()

# A plug-in that crashes while it is inspected.
add_library(vornak_fixture_inspection_crash MODULE
  ${CMAKE_CURRENT_LIST_DIR}/fixtures/inspection_crash_plugin.cpp)
vornak_target_options(vornak_fixture_inspection_crash)
set_target_properties(vornak_fixture_inspection_crash PROPERTIES PREFIX "")
# It stands for someone else's plug-in: in the sanitizer trees its crash must
# stay a real one (a signal), not the undefined-behaviour checker's report.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  target_compile_options(vornak_fixture_inspection_crash PRIVATE -fno-sanitize=all)
endif()

vornak_test_suite(vornak_render_tests
  SOURCES
    render/across_platforms_test.cpp
    render/batch_render_test.cpp
    render/demo_and_reports_test.cpp
    render/demo_texts_test.cpp
    render/file_names_test.cpp
    render/midi_file_test.cpp
    render/output_files_test.cpp
    render/output_format_test.cpp
    render/plugin_inspection_test.cpp
    render/presets_and_settings_test.cpp
    render/program_lists_test.cpp
    render/progress_bar_test.cpp
    render/spectrum_and_signal_test.cpp
    render/render_end_to_end_test.cpp
    render/render_errors_test.cpp
    render/short_input_test.cpp
    render/render_test_support.cpp
    render/tool_runner.cpp
    render/unicode_paths_test.cpp
    render/wav_file_test.cpp
  LIBRARIES vornak_render_core vornak_editor)
add_dependencies(vornak_render_tests vornak)

if(WIN32)
  set_target_properties(vornak_render_tests PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/render)
endif()
vornak_binary_path_definition(vornak_render_tests VORNAK_NO_ENTRY_FIXTURE vornak_fixture_no_entry)
vornak_binary_path_definition(vornak_render_tests VORNAK_CRASH_FIXTURE
  vornak_fixture_inspection_crash)
vornak_binary_path_definition(vornak_render_tests VORNAK_PLUGIN_BINARY vornak)
target_compile_definitions(vornak_render_tests PRIVATE VORNAK_PROJECT_VERSION="${PROJECT_VERSION}")

# The editor's size is asked for only where there is a display: these
# cases run on a private Xvfb (skipped, exit 77, without one).
if(NOT WIN32)
  add_test(NAME vornak_render_reports_on_display
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_on_private_display.sh
            $<TARGET_FILE:vornak_render_tests> --gtest_filter=ReportsOnDisplay.*)
  set_tests_properties(vornak_render_reports_on_display PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 120 LABELS render)
endif()

if(WIN32)
  vornak_place_beside(vornak_render_tests vornak-render)

  set(VORNAK_LINUX_BUILD_DIR ${CMAKE_BINARY_DIR}/../linux CACHE PATH
      "Linux build tree whose render tool the Windows one is compared with")
  add_test(NAME vornak_render_matches_linux
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/matches-linux.sh
            ${VORNAK_LINUX_BUILD_DIR}/tests/vornak_render_tests $<TARGET_FILE:vornak-render>)
  set_tests_properties(vornak_render_matches_linux PROPERTIES SKIP_RETURN_CODE 77)
else()
  add_dependencies(vornak_render_tests vornak-render)
  target_compile_definitions(vornak_render_tests PRIVATE
    VORNAK_RENDER_TOOL="$<TARGET_FILE:vornak-render>"
    VORNAK_WINE_RUN="${PROJECT_SOURCE_DIR}/scripts/wine-run")
  # The other formats' builds, for the programs every format lists.
  if(TARGET vornak_vst3)
    add_dependencies(vornak_render_tests vornak_vst3)
    target_compile_definitions(vornak_render_tests PRIVATE
      VORNAK_VST3_BUNDLE_PATH="${VORNAK_VST3_BUNDLE}")
  endif()
  if(TARGET vornak_clap)
    add_dependencies(vornak_render_tests vornak_clap)
    target_compile_definitions(vornak_render_tests PRIVATE
      VORNAK_CLAP_BINARY="$<TARGET_FILE:vornak_clap>")
  endif()
  if(TARGET vornak_lv2_bundle)
    add_dependencies(vornak_render_tests vornak_lv2_bundle)
    target_compile_definitions(vornak_render_tests PRIVATE
      VORNAK_LV2_BUNDLE_PATH="${VORNAK_LV2_BUNDLE}")
  endif()
endif()

# The demo page in a real browser (headless Chromium): every picture and
# player loads. Skipped where no Chromium is installed.
if(NOT WIN32)
  find_program(VORNAK_PYTHON3 python3)
  if(VORNAK_PYTHON3)
    add_test(NAME vornak_render_demo_in_browser
      COMMAND ${VORNAK_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/demo_in_browser.py
              $<TARGET_FILE:vornak-render>)
    set_tests_properties(vornak_render_demo_in_browser PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endif()
