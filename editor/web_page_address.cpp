/*
 * Defines the logo's web address, which a build definition can replace.
 */
#include "editor/web_page_address.h"

#ifndef VORNAK_WEB_PAGE
#define VORNAK_WEB_PAGE "https://vornak.example/"
#endif

const char* const webPageAddress = VORNAK_WEB_PAGE;
