/*
 * Hashes the text with OpenSSL in one call and writes the digest out byte by byte.
 */
#include "game/util/Md5.h"

#include <cstdio>

#include <openssl/evp.h>

namespace game {

std::string Md5::hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string out;
    // Two digits and the terminating null; a byte of 10 gives "0a".
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        out += pair;
    }
    return out;
}

}  // namespace game
