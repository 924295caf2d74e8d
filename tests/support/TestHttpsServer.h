#pragma once

#include <memory>

#include "support/TempFolder.h"
#include "support/TestCertificates.h"
#include "support/TestHttpServer.h"

namespace testsupport {

// The test web server over TLS, with a certificate for "localhost" from a CA made for this
// server alone (certificates().caFile).
class TestHttpsServer : public TestHttpServer {
  public:
    TestHttpsServer() : TestHttpsServer(std::make_unique<TempFolder>()) {}

    // "https://localhost:<port>" + path.
    std::string url(const std::string& path) const override;
    const TestCertificates& certificates() const { return certs_; }

  private:
    explicit TestHttpsServer(std::unique_ptr<TempFolder> folder);

    std::unique_ptr<TempFolder> folder_;
    TestCertificates certs_;
};

}  // namespace testsupport
