# What `cmake --install` puts under the prefix (cmake/InstallDirs.cmake has
# the folders): the plug-in where hosts look for VST 2 plug-ins, the render
# tool, and the documentation.
if(TARGET vornak)
  install(TARGETS vornak LIBRARY DESTINATION ${VORNAK_INSTALL_VST2DIR})
endif()
install(TARGETS vornak-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)
