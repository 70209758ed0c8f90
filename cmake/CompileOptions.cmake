# Options every target of the project shares. The arithmetic is exactly the
# written one: no contraction into fused multiply-adds, no fast-math, the
# portable x86-64 baseline (SSE2), so Linux and Windows builds give the same
# output bits.

option(VORNAK_WERROR "Treat warnings as errors" OFF)
option(VORNAK_STRICT_WARNINGS
  "Also warn on shadowed names and on implicit conversions that may change a value" ON)

# The warnings of the project's own code, as a target that the code links
# (PRIVATE, so they never reach a consumer's flags). Third-party headers
# (GoogleTest, Google Benchmark) come in as system includes and stay quiet.
add_library(vornak_warnings INTERFACE)
target_compile_options(vornak_warnings INTERFACE -Wall -Wextra)
# gcc and mingw-w64 hold the code to them; clang (the fuzz tree) words its
# conversion warnings differently and keeps the common set.
if(VORNAK_STRICT_WARNINGS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(vornak_warnings INTERFACE -Wshadow -Wconversion -Wsign-conversion)
endif()
if(VORNAK_WERROR)
  target_compile_options(vornak_warnings INTERFACE -Werror)
endif()

function(vornak_target_options target)
  target_compile_options(${target} PRIVATE
    -ffp-contract=off -fno-fast-math -msse2 -mfpmath=sse
    -fvisibility=hidden -fvisibility-inlines-hidden)
  target_link_libraries(${target} PRIVATE vornak_warnings)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A target whose code calls, through our declarations of a C++ plug-in
# interface (VST3), into objects another program built with its own
# declarations: a host's objects in the plug-in, a plug-in's in the host
# library. The undefined-behaviour sanitizer's vptr check would compare those
# objects' run-time types with our declarations' and stop at the first call,
# though the calls are what the interface defines (its binary layout, not
# its C++ types, is the contract); the sanitizer builds leave it out there.
function(vornak_crosses_binary_interfaces target)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*(undefined|vptr)")
    target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
  endif()
endfunction()

if(WIN32)
  # windows.h must not define min and max macros over std::min and std::max.
  add_compile_definitions(NOMINMAX)
  # The DLL must run on a Windows machine that has no compiler runtime.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()
