# Options every target of the project shares. The arithmetic is exactly the
# written one: no contraction into fused multiply-adds, no fast-math, the
# portable x86-64 baseline (SSE2), so Linux and Windows builds give the same
# output bits.
function(vornak_target_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra
    -ffp-contract=off -fno-fast-math -msse2 -mfpmath=sse
    -fvisibility=hidden -fvisibility-inlines-hidden)
  if(VORNAK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

option(VORNAK_WERROR "Treat warnings as errors" OFF)

if(WIN32)
  # The DLL must run on a Windows machine that has no compiler runtime.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()
