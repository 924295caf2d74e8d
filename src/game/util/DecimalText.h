#pragma once

#include <string>

namespace game {

// Numbers written as text by the servers, read without any undefined conversion.
struct DecimalText {
    // The number a text reads as: a decimal number (sign, digits, point, exponent) with blanks around it
    // allowed; the empty or blank text is 0; anything else (hex, "inf", "nan", trailing words) is
    // not-a-number. Too large a number is infinite.
    static double read(const std::string& text);
    // The whole part of a number, cut towards zero; not-a-number, infinities and values outside an int
    // give 0.
    static int wholePart(double number);
};

}  // namespace game
