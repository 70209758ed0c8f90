# The folders of an install under its prefix (GNUInstallDirs), and where the
# plug-in goes: hosts scan <prefix>/lib/vst on Linux (/usr/lib/vst,
# /usr/local/lib/vst), never a multiarch library folder, so that is not
# CMAKE_INSTALL_LIBDIR. On Windows the folder is VST2 under the prefix: with
# the prefix "C:/Program Files/Common Files" it is the usual shared one.
# Known before the targets are defined: the render tool finds an installed
# plug-in relative to itself.
include(GNUInstallDirs)

if(WIN32)
  set(_vst2Default VST2)
else()
  set(_vst2Default lib/vst)
endif()
set(VORNAK_INSTALL_VST2DIR ${_vst2Default} CACHE STRING
  "Folder under the install prefix for the VST 2.4 plug-in")
