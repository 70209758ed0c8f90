// Program names as file names and as page text.
#include "apps/render/file_names.h"

#include <gtest/gtest.h>

namespace {

// Checks by example how program names become portable file names and escaped page text.
TEST(FileNames, KeepLettersDigitsDashAndUnderscore) {
    // Spaces become underscores and other characters outside the set are dropped; if nothing is
    // left, the name is "program".
    const std::pair<const char*, const char*> cases[] = {
        {"LP Moog", "LP_Moog"},
        {"FIL W-Shape", "FIL_W-Shape"},
        {"EQ Peek tight", "EQ_Peek_tight"},
        {"a/b\\c:d*e?f\"g<h>i|j", "abcdefghij"},
        {"../../etc", "etc"},
        {"snake_case", "snake_case"},
        {"Caf\xC3\xA9", "Caf"},
        {"", "program"},
        {"...", "program"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(fileNameFor(name), expected) << name;
    EXPECT_EQ(numberedFileName(3, 2, "LP Moog"), "03-LP_Moog");
    EXPECT_EQ(numberedFileName(42, 3, "x"), "042-x");
    // The width is a minimum: longer numbers are not cut.
    EXPECT_EQ(numberedFileName(123, 2, "x"), "123-x");
}

TEST(FileNames, HtmlTextIsEscaped) {
    EXPECT_EQ(htmlEscaped("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&#39;");
    // The control character is dropped, the tab kept.
    EXPECT_EQ(htmlEscaped(std::string("x\x01y\tz", 5)), "xy\tz");
}

}  // namespace
