// The host's text for a parameter value: the value in plain decimal, cut
// (never rounded) to a fixed number of characters.
#pragma once

// Writes into text (at least maxLength + 1 bytes): a '-' for negative values,
// the integer part, a point, then fractional digits until the text is
// maxLength characters long. Digits come from the value as a double and are
// cut, so 0.015f (just below 0.015) gives "0.014999". Values of 100000000 or
// more, below -9999999, or NaN give "Huge!". maxLength is 1..31.
void floatToDisplayText(float value, char* text, int maxLength);
