# The folders of an install under its prefix (GNUInstallDirs), and the
# folder of each plug-in format: the one hosts scan for that format under
# the prefix. On Linux that is <prefix>/lib/<format> (/usr/lib/vst,
# /usr/local/lib/lv2, ~/.local/lib/clap, ...), never a multiarch library
# folder, so it is not CMAKE_INSTALL_LIBDIR. On Windows it is the format's
# folder under the prefix: with the prefix "C:/Program Files/Common Files"
# those are the usual shared ones (VST2, VST3, CLAP, LV2).
# Known before the targets are defined: the render tool finds an installed
# plug-in relative to itself.
include(GNUInstallDirs)

# vornak_plugin_install_dir(<FORMAT> <linux folder> <windows folder> <text>)
# The cache setting VORNAK_INSTALL_<FORMAT>DIR, relative to the prefix.
function(vornak_plugin_install_dir format linuxFolder windowsFolder text)
  if(WIN32)
    set(folder ${windowsFolder})
  else()
    set(folder ${linuxFolder})
  endif()
  set(VORNAK_INSTALL_${format}DIR ${folder} CACHE STRING
    "Folder under the install prefix for the ${text} plug-in")
endfunction()

vornak_plugin_install_dir(VST2 lib/vst VST2 "VST 2.4")
vornak_plugin_install_dir(VST3 lib/vst3 VST3 "VST3")
vornak_plugin_install_dir(CLAP lib/clap CLAP "CLAP")
vornak_plugin_install_dir(LV2 lib/lv2 LV2 "LV2")
