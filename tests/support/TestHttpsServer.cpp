/*
 * Serves the test routes over TLS, with certificates written to a temporary folder that the server
 * object owns.
 */
#include "support/TestHttpsServer.h"

namespace testsupport {
namespace {

std::unique_ptr<httplib::Server> tlsServer(const TempFolder& folder) {
    TestCertificates certs = TestCertificates::create(folder.path());
    return std::make_unique<httplib::SSLServer>(certs.certFile.c_str(), certs.keyFile.c_str());
}

}  // namespace

// The base class is built first, so tlsServer() has written the files before folder_ takes the
// folder over and in() works out their paths again.
TestHttpsServer::TestHttpsServer(std::unique_ptr<TempFolder> folder)
    : TestHttpServer(tlsServer(*folder)),
      folder_(std::move(folder)),
      certs_(TestCertificates::in(folder_->path())) {
    start();
}

std::string TestHttpsServer::url(const std::string& path) const {
    return "https://localhost:" + std::to_string(port()) + path;
}

}  // namespace testsupport
