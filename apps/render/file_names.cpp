/*
 * Filters names and text byte by byte: numberedFileName puts a padded number before what
 * fileNameFor leaves of a name, while htmlEscaped works on its own.
 */
#include "apps/render/file_names.h"

#include <cctype>

std::string fileNameFor(const std::string& name) {
    std::string result;
    for (char c : name) {
        unsigned char u = (unsigned char)c;
        // The range test comes first, so the bytes of a multi-byte UTF-8 character are dropped
        // whatever the C locale counts as a letter: "Bass 1/é" gives "Bass_1".
        if (u < 0x80 && (std::isalnum(u) || c == '-' || c == '_'))
            result += c;
        else if (c == ' ')
            result += '_';
    }
    return result.empty() ? "program" : result;
}

std::string numberedFileName(int number, int digits, const std::string& name) {
    // digits is a minimum, not a limit: with 2 digits, 7 becomes "07" and 123 stays "123".
    std::string text = std::to_string(number);
    while ((int)text.size() < digits) text = "0" + text;
    return text + "-" + fileNameFor(name);
}

std::string htmlEscaped(const std::string& text) {
    std::string result;
    for (char c : text) {
        switch (c) {
            case '&':
                result += "&amp;";
                break;
            case '<':
                result += "&lt;";
                break;
            case '>':
                result += "&gt;";
                break;
            case '"':
                result += "&quot;";
                break;
            case '\'':
                result += "&#39;";
                break;
            default:
                // Control characters have no place in the page.
                if ((unsigned char)c >= 0x20 || c == '\t') result += c;
        }
    }
    return result;
}
