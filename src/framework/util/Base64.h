#pragma once

#include <string>
#include <string_view>

namespace framework {

class Base64 {
  public:
    // Standard alphabet, "=" padding, no line breaks, of the text's UTF-8 bytes.
    static std::string encode(std::string_view data);
};

}  // namespace framework
