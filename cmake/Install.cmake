# What `cmake --install` puts under the prefix: the plug-in where hosts look
# for VST 2 plug-ins, the render tool, and the documentation.
include(GNUInstallDirs)

# Hosts scan <prefix>/lib/vst on Linux (/usr/lib/vst, /usr/local/lib/vst),
# never a multiarch library folder, so this is not CMAKE_INSTALL_LIBDIR. On
# Windows the folder is VST2 under the prefix: with the prefix
# "C:/Program Files/Common Files" it is the usual shared one.
if(WIN32)
  set(_vst2Default VST2)
else()
  set(_vst2Default lib/vst)
endif()
set(VORNAK_INSTALL_VST2DIR ${_vst2Default} CACHE STRING
  "Folder under the install prefix for the VST 2.4 plug-in")

if(TARGET vornak)
  install(TARGETS vornak LIBRARY DESTINATION ${VORNAK_INSTALL_VST2DIR})
endif()
install(TARGETS vornak-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)
