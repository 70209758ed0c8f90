# The release packages, made by cpack from this tree's finished build into
# a scratch folder and opened as a user opens them: the files each holds,
# the Debian package's control fields and dependencies, and the packaged
# render tool loading the packaged plug-in. The Linux check exits 77
# (skipped) where the Debian packaging tools are missing.
if(NOT TARGET vornak OR NOT TARGET vornak-render)
  return()
endif()

if(WIN32)
  add_test(NAME vornak_package
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check-windows-package.sh
            ${CMAKE_CPACK_COMMAND} ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/package-check
            vornak-${PROJECT_VERSION}-windows-x64
            ${VORNAK_INSTALL_VST2DIR}/$<TARGET_FILE_NAME:vornak>
            ${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:vornak-render>
            ${CMAKE_INSTALL_DOCDIR} ${VORNAK_VENDOR_VERSION}
            ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  add_test(NAME vornak_package
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check-linux-packages.sh
            ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/package-check
            ${PROJECT_VERSION} vornak-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}
            ${VORNAK_VENDOR_VERSION})
endif()
# cpack installs the tree as `cmake --install` does (the install test):
# one at a time, so that the two never write the tree's install manifest
# together.
set_tests_properties(vornak_package PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 300 RESOURCE_LOCK vornak_install_tree)
if(TEST vornak_install)
  set_tests_properties(vornak_install PROPERTIES RESOURCE_LOCK vornak_install_tree)
endif()
