// Where the host tests find their test plug-ins.
#pragma once

#include <string>

inline std::string fixturePath(const char* name) {
    return std::string(VORNAK_FIXTURE_DIR) + name + VORNAK_FIXTURE_SUFFIX;
}
