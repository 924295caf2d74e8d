#pragma once

#include <cmath>
#include <string>

namespace game {

// One product of the store's catalogue. Its kind (chips, premium cash, props) is its class.
class ProductVO {
  public:
    virtual ~ProductVO() = default;

    std::string id;  // the catalogue id
    std::string pid;
    std::string displayName;
    std::string name;
    std::string price;
    bool hasOff = false;
    double num = NAN;
};

}  // namespace game
