#include "formats/vst2/float_display.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kMaxText = 31;

void writeLimited(const char* source, char* text, int maxLength) {
    int length = (int)std::strlen(source);
    if (length > maxLength) length = maxLength;
    std::memcpy(text, source, (size_t)length);
    text[length] = 0;
}

}  // namespace

void floatToDisplayText(float value, char* text, int maxLength) {
    if (maxLength < 1) maxLength = 1;
    if (maxLength > kMaxText) maxLength = kMaxText;

    double v = (double)value;
    bool negative = v < 0;
    if (negative) v = -v;
    // Only these magnitudes fit the text; the limits leave room for eight
    // integer digits, or seven and the sign.
    if (!(negative ? v <= 9999999.0 : v < 100000000.0)) {
        writeLimited("Huge!", text, maxLength);
        return;
    }

    char built[kMaxText + 16];
    int length = 0;
    if (negative) built[length++] = '-';

    double integral = std::floor(v);
    char digits[12];
    int digitCount = 0;
    uint64_t whole = (uint64_t)integral;
    do {
        digits[digitCount++] = (char)('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    while (digitCount > 0) built[length++] = digits[--digitCount];
    built[length++] = '.';

    // The fraction of a float has at most 24 significant bits and each
    // step by ten adds fewer than 2.4, so for up to twelve digits (hosts ask
    // for at most seven) every step is exact in a double and floor() cuts
    // the digit without rounding.
    int fractionDigits = maxLength - length;
    if (fractionDigits > 0) {
        double fraction = v - integral;
        for (int i = 0; i < fractionDigits; ++i) {
            fraction *= 10.0;
            double digit = std::floor(fraction);
            built[length++] = (char)('0' + (int)digit);
            fraction -= digit;
        }
    }
    built[length] = 0;
    writeLimited(built, text, maxLength);
}
