# The product's version has one home: the project() call in the root
# CMakeLists.txt. This file hands it to the code as the header
# vornak_version.h, generated into the build tree; a target that reports
# the version links vornak_version and includes "vornak_version.h".
#
# Hosts get the plug-in's vendor version as one number,
# major * 1000 + minor * 100 + patch (1.0.0 is 1000), which stays ordered
# only while minor < 10 and patch < 100.
if(PROJECT_VERSION_MINOR GREATER 9 OR PROJECT_VERSION_PATCH GREATER 99)
  message(FATAL_ERROR "Version ${PROJECT_VERSION}: the vendor version number "
    "(major * 1000 + minor * 100 + patch) needs a minor below 10 and a patch below 100")
endif()
math(EXPR VORNAK_VENDOR_VERSION
  "${PROJECT_VERSION_MAJOR} * 1000 + ${PROJECT_VERSION_MINOR} * 100 + ${PROJECT_VERSION_PATCH}")

configure_file(${CMAKE_CURRENT_LIST_DIR}/vornak_version.h.in
  ${PROJECT_BINARY_DIR}/generated/vornak_version.h @ONLY)

add_library(vornak_version INTERFACE)
target_include_directories(vornak_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
