#pragma once

#include <string>

namespace platform {

// Where session keys may travel: an https address, or a plain http address whose host is this machine's
// loopback ("127.0.0.1", "localhost", "[::1]"). Any other address, an http one naming a user or an unknown
// scheme, is refused. Every address that carries a key (the login, the web CGI and its later payment and
// upload addresses) and every redirect hop is held to this rule.
class SessionAddress {
  public:
    static bool carriesKeys(const std::string& url);
};

}  // namespace platform
