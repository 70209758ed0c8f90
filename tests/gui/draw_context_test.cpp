#include <gtest/gtest.h>
#include "gui/vstgui.h"
TEST(Placeholder, Builds) {}
