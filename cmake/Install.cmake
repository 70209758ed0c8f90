# What `cmake --install` (and every package, cmake/Packaging.cmake) puts
# under the prefix; cmake/InstallDirs.cmake has the folders.
#
#   <VORNAK_INSTALL_VST2DIR>/vornak.so|.dll   the VST 2.4 plug-in
#   <VORNAK_INSTALL_VST3DIR>/vornak.vst3/     the VST3 bundle
#   <bin>/vornak-render                       the render tool
#   <bin>/vornak-jack                         the standalone JACK program
#                                             (Linux, where libjack is found)
#   <doc>/README.md, LICENSE, CHANGELOG.md,   the documentation and the
#         font_table.LICENSE                  licences
#
# Each plug-in format installs its binary into the folder hosts scan for
# that format, VORNAK_INSTALL_<FORMAT>DIR: VST2 below. A format whose
# plug-in is a bundle folder names the path inside the folder, e.g.
#   vornak_install_plugin(vornak_lv2 ${VORNAK_INSTALL_LV2DIR} vornak.lv2)
#   vornak_install_plugin(vornak_vst3 ${VORNAK_INSTALL_VST3DIR}
#                         vornak.vst3/Contents/x86_64-linux)
# and installs the bundle's other files (an LV2 bundle's .ttl files) into
# the same folder.

# vornak_install_plugin(<target> <format folder> [<path inside a bundle>])
function(vornak_install_plugin target folder)
  set(destination ${folder})
  if(ARGC GREATER 2)
    set(destination ${folder}/${ARGV2})
  endif()
  # A plug-in is a MODULE library: on Windows as on Linux its DLL or
  # shared object is the LIBRARY artifact.
  install(TARGETS ${target} LIBRARY DESTINATION ${destination})
endfunction()

if(TARGET vornak)
  vornak_install_plugin(vornak ${VORNAK_INSTALL_VST2DIR})
endif()
if(TARGET vornak_clap)
  vornak_install_plugin(vornak_clap ${VORNAK_INSTALL_CLAPDIR})
endif()

# The LV2 bundle: its two binaries and its generated Turtle in one folder.
if(TARGET vornak_lv2)
  vornak_install_plugin(vornak_lv2 ${VORNAK_INSTALL_LV2DIR} vornak.lv2)
  vornak_install_plugin(vornak_lv2_ui ${VORNAK_INSTALL_LV2DIR} vornak.lv2)
  install(FILES ${VORNAK_LV2_BUNDLE}/manifest.ttl ${VORNAK_LV2_BUNDLE}/vornak.ttl
                ${VORNAK_LV2_BUNDLE}/presets.ttl
          DESTINATION ${VORNAK_INSTALL_LV2DIR}/vornak.lv2)
endif()
# The VST3 bundle whole: its module in the bundle's platform folder (the
# path formats/vst3 builds it at, relative to the build tree) and its
# Contents/Resources/moduleinfo.json.
if(TARGET vornak_vst3)
  get_target_property(_vst3ModuleDir vornak_vst3 LIBRARY_OUTPUT_DIRECTORY)
  file(RELATIVE_PATH _vst3Inside ${PROJECT_BINARY_DIR} ${_vst3ModuleDir})
  vornak_install_plugin(vornak_vst3 ${VORNAK_INSTALL_VST3DIR} ${_vst3Inside})
  file(RELATIVE_PATH _vst3Bundle ${PROJECT_BINARY_DIR} ${VORNAK_VST3_BUNDLE})
  install(FILES ${VORNAK_VST3_BUNDLE}/Contents/Resources/moduleinfo.json
    DESTINATION ${VORNAK_INSTALL_VST3DIR}/${_vst3Bundle}/Contents/Resources)
endif()

install(TARGETS vornak-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET vornak-jack)
  install(TARGETS vornak-jack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The licences go with every install: the project's own (LICENSE) and the
# one of the font data compiled into the toolkit (gui/font_table.LICENSE).
install(FILES
    README.md
    LICENSE
    CHANGELOG.md
    gui/font_table.LICENSE
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
