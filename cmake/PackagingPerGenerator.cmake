# Read by cpack once per generator (CPACK_PROJECT_CONFIG_FILE in
# cmake/Packaging.cmake). The Debian package installs under /usr; an
# archive holds the install's folders (bin, lib/vst, share) at its top, to
# unpack into any prefix.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
