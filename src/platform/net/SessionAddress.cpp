/*
 * Decides by text alone, with no name lookup, whether an address may carry session keys;
 * HttpClient asks it before following a redirect.
 */
#include "platform/net/SessionAddress.h"

#include <algorithm>
#include <cctype>

namespace platform {

bool SessionAddress::carriesKeys(const std::string& url) {
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.rfind("https://", 0) == 0) {
        return lower.size() > 8;
    }
    if (lower.rfind("http://", 0) != 0) {
        return false;
    }
    const std::string rest = lower.substr(7);
    const std::size_t end = rest.find_first_of("/?#");
    const std::string authority = end == std::string::npos ? rest : rest.substr(0, end);
    // With a user part, "localhost:x@other" would be cut at the colon below and pass as localhost.
    if (authority.find('@') != std::string::npos) {
        return false;
    }
    std::string host;
    if (!authority.empty() && authority.front() == '[') {
        // An IPv6 host has colons of its own, so it is cut after the bracket: "[::1]:8080" gives
        // "[::1]".
        const std::size_t close = authority.find(']');
        host = close == std::string::npos ? "" : authority.substr(0, close + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

}  // namespace platform
