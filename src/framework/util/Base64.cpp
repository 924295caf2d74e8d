/*
 * Encodes bytes as Base64 through OpenSSL's block encoder.
 */
#include "framework/util/Base64.h"

#include <openssl/evp.h>

#include <vector>

namespace framework {

std::string Base64::encode(std::string_view data) {
    if (data.empty()) {
        return {};
    }
    // Each started group of 3 bytes takes 4 characters, plus one for the closing NUL: 5 bytes need
    // 4 * 2 + 1 = 9.
    std::vector<unsigned char> out(4 * ((data.size() + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(data.data()),
                                        static_cast<int>(data.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), written > 0 ? written : 0);
}

}  // namespace framework
