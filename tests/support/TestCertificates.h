#pragma once

#include <filesystem>

namespace testsupport {

// A throw-away certificate authority and a server certificate it signed for "localhost" only (so that
// "127.0.0.1" is a host name the certificate does not name),
// made at run time with OpenSSL and written as PEM files into `folder`.
struct TestCertificates {
    std::filesystem::path caFile;       // the CA certificate (the extra bundle a client trusts)
    std::filesystem::path certFile;     // the server's certificate
    std::filesystem::path keyFile;      // the server's private key
    std::filesystem::path otherCaFile;  // a second CA that signed nothing here

    static TestCertificates create(const std::filesystem::path& folder);
    // The paths create() writes in `folder`.
    static TestCertificates in(const std::filesystem::path& folder);
};

}  // namespace testsupport
