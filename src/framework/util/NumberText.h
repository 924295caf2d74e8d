#pragma once

#include <string>

namespace framework {

// A number in its shortest decimal form that reads back as the same number: the digits, a leading "-" for a
// negative value and a point with the fraction digits when it is not whole; never the exponent form. NaN
// and infinities give "NaN", "Infinity" and "-Infinity".
std::string shortestDecimal(double value);

}  // namespace framework
