/*
 * Prints the render command's messages to stderr, each under the command's name; a note carries no
 * word for its severity.
 */
#include "apps/render/render_status.h"

#include <cstdio>

void printError(const std::string& message) {
    std::fprintf(stderr, "vornak-render: error: %s\n", message.c_str());
}

void printWarning(const std::string& message) {
    std::fprintf(stderr, "vornak-render: warning: %s\n", message.c_str());
}

void printNote(const std::string& message) {
    std::fprintf(stderr, "vornak-render: %s\n", message.c_str());
}
