// The maker's web page, which the editor's logo opens.
#pragma once

// A build setting (CMake cache variable VORNAK_WEB_PAGE).
extern const char* const webPageAddress;
