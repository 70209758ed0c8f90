# The audio thread's promise in each face's Linux binary: a render counted
# by an interposing library of heap and lock functions. Left out where a
# sanitizer brings its own allocator, and on Windows (no interposition of
# the C library there).
if(WIN32 OR NOT TARGET vornak OR NOT TARGET vornak_vst3 OR NOT TARGET vornak_clap
   OR NOT TARGET vornak_lv2 OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  return()
endif()

add_library(vornak_audio_thread_calls SHARED realtime/audio_thread_calls.cpp)
vornak_target_options(vornak_audio_thread_calls)
target_link_libraries(vornak_audio_thread_calls PRIVATE ${CMAKE_DL_LIBS})

# The interposing library comes first among the program's libraries, so
# that the loader finds its functions before the C and C++ libraries' own.
vornak_test_suite(vornak_realtime_tests
  SOURCES realtime/audio_thread_test.cpp
  LIBRARIES vornak_audio_thread_calls vornak_host)
add_dependencies(vornak_realtime_tests vornak vornak_vst3 vornak_clap vornak_lv2_bundle)
target_compile_definitions(vornak_realtime_tests PRIVATE
  VORNAK_PLUGIN_PATH="$<TARGET_FILE:vornak>"
  VORNAK_VST3_BUNDLE_PATH="${VORNAK_VST3_BUNDLE}"
  VORNAK_VST3_BINARY_PATH="$<TARGET_FILE:vornak_vst3>"
  VORNAK_CLAP_PATH="$<TARGET_FILE:vornak_clap>"
  VORNAK_LV2_BUNDLE_PATH="${VORNAK_LV2_BUNDLE}"
  VORNAK_LV2_DSP_PATH="$<TARGET_FILE:vornak_lv2>")
