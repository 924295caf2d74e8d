#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// Card codes from a text such as "As Td 2c": rank 2-9, T, J, Q, K, A; suit d 1, c 2, h 3, s 4 (the card
// code is suit × 256 + rank).
inline std::vector<int> cards(const std::string& text) {
    std::vector<int> out;
    std::istringstream in(text);
    std::string c;
    while (in >> c) {
        const int rank = static_cast<int>(std::string("23456789TJQKA").find(c[0])) + 2;
        const int suit = static_cast<int>(std::string("dchs").find(c[1])) + 1;
        out.push_back(suit * 256 + rank);
    }
    return out;
}

}  // namespace testsupport
