# The release packages, made by CPack from the install rules
# (cmake/Install.cmake): on Linux a Debian package and a .tar.gz, on Windows
# a .zip. `cpack --preset linux` (or `cpack --preset windows`) after a build
# of that preset writes them into its build folder.
set(VORNAK_PACKAGE_CONTACT "${VORNAK_VENDOR} <packages@vornak.example>" CACHE STRING
  "Maintainer of the packages: name and address")

set(CPACK_PACKAGE_NAME vornak)
set(CPACK_PACKAGE_VENDOR "${VORNAK_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${VORNAK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "${VORNAK_WEB_PAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stereo filter and distortion effect (VST 2.4 plug-in)")
# The long description, in lines short enough for the Debian control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Vornak is a stereo audio effect: a multi-mode filter with 47 types and a"
  "distortion stage with nine types, mixed with the dry signal, with 100"
  "programs, MIDI control, preset files and an editor. The package holds"
  "the VST 2.4 plug-in and vornak-render, a command-line host that renders"
  "audio files through it.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
# Release binaries without their symbol tables; the plug-in's exported
# entry points stay (they are dynamic symbols).
set(CPACK_STRIP_FILES ON)
# Only what the install rules name.
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\\\.git")

if(WIN32)
  # vornak-1.0.0-windows-x64.zip: one folder holding the install layout and,
  # at its top, a read-me saying where the DLL goes.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME vornak-${PROJECT_VERSION}-windows-x64)
  # The read-me names the folders of this build's install, with Windows'
  # separators and line ends.
  string(REPLACE "/" "\\" VST2_FOLDER "${VORNAK_INSTALL_VST2DIR}")
  string(REPLACE "/" "\\" BIN_FOLDER "${CMAKE_INSTALL_BINDIR}")
  string(REPLACE "/" "\\" DOC_FOLDER "${CMAKE_INSTALL_DOCDIR}")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/README-windows.txt.in
    ${PROJECT_BINARY_DIR}/packaging/windows/README.txt @ONLY NEWLINE_STYLE CRLF)
  set(CPACK_INSTALLED_DIRECTORIES ${PROJECT_BINARY_DIR}/packaging/windows .)
else()
  # vornak_1.0.0_amd64.deb and vornak-1.0.0-linux-x86_64.tar.gz.
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_PACKAGE_FILE_NAME vornak-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})

  # The Debian package installs under /usr: the plug-in in /usr/lib/vst,
  # where hosts look, and the tool in /usr/bin. Its dependencies are what
  # the binaries link (dpkg-shlibdeps reads them: libX11 for the editor,
  # libsndfile for the tool, the C and C++ runtimes).
  # (cmake/PackagingPerGenerator.cmake sets the prefix for the .deb only:
  # the .tar.gz holds bin, lib/vst and share at its top.)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingPerGenerator.cmake)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_NAME vornak)
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORNAK_PACKAGE_CONTACT}")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The editor's file dialogs: the desktop's portal and the editor's own
  # chooser need nothing installed; a dialog program is the better one
  # where no portal runs.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "zenity | kdialog")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
