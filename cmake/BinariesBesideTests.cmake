# How a test program finds a binary of this build that it loads or runs (the
# plug-in, a test plug-in, the render tool). On Windows the program runs
# under wine and finds the binary by bare file name beside its own .exe, so
# no Linux path has to cross into wine; elsewhere it gets the absolute path
# in the build tree.

# The file name that <target> is written under (what $<TARGET_FILE_NAME>
# gives), known at configure time so that a copy of it can be a rule's
# output.
function(_vornak_target_file_name target outVar)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(prefix "")
    set(suffix "${CMAKE_EXECUTABLE_SUFFIX}")
  elseif(type STREQUAL "MODULE_LIBRARY")
    set(prefix "${CMAKE_SHARED_MODULE_PREFIX}")
    set(suffix "${CMAKE_SHARED_MODULE_SUFFIX}")
  elseif(type STREQUAL "SHARED_LIBRARY")
    set(prefix "${CMAKE_SHARED_LIBRARY_PREFIX}")
    set(suffix "${CMAKE_SHARED_LIBRARY_SUFFIX}")
  else()
    message(FATAL_ERROR "${target} is a ${type}: only programs and loadable libraries are copied")
  endif()
  get_target_property(ownPrefix ${target} PREFIX)
  if(NOT ownPrefix STREQUAL "ownPrefix-NOTFOUND")
    set(prefix "${ownPrefix}")
  endif()
  get_target_property(ownSuffix ${target} SUFFIX)
  if(ownSuffix)
    set(suffix "${ownSuffix}")
  endif()
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(${outVar} "${prefix}${name}${suffix}" PARENT_SCOPE)
endfunction()

# vornak_place_beside(<program> <target>...)
# Copies the file of each <target> into the folder <program> is written to
# (its RUNTIME_OUTPUT_DIRECTORY, which must be set before the call, or its
# build folder) whenever the target is rebuilt, and builds the copies
# before <program>. Programs written to the same folder share one copy.
function(vornak_place_beside program)
  get_target_property(folder ${program} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT folder)
    get_target_property(folder ${program} BINARY_DIR)
  endif()
  file(RELATIVE_PATH folderInTree ${CMAKE_BINARY_DIR} ${folder})
  string(MAKE_C_IDENTIFIER "${folderInTree}" folderId)
  foreach(target IN LISTS ARGN)
    set(copyTarget ${target}_beside_${folderId})
    if(NOT TARGET ${copyTarget})
      _vornak_target_file_name(${target} fileName)
      add_custom_command(OUTPUT ${folder}/${fileName}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${folder}/${fileName}
        DEPENDS ${target}
        COMMENT "Placing ${fileName} in ${folderInTree} beside the test programs")
      add_custom_target(${copyTarget} ALL DEPENDS ${folder}/${fileName})
    endif()
    add_dependencies(${program} ${copyTarget})
  endforeach()
endfunction()

# vornak_binary_path_definition(<program> <definition> <target>)
# Defines the macro <definition> in <program> as the path it loads <target>
# by: on Windows the bare file name, with the file placed beside the
# program (vornak_place_beside), elsewhere the absolute path in the build
# tree. The target is built before the program either way.
function(vornak_binary_path_definition program definition target)
  if(WIN32)
    vornak_place_beside(${program} ${target})
    target_compile_definitions(${program} PRIVATE ${definition}="$<TARGET_FILE_NAME:${target}>")
  else()
    add_dependencies(${program} ${target})
    target_compile_definitions(${program} PRIVATE ${definition}="$<TARGET_FILE:${target}>")
  endif()
endfunction()
