/*
 * Builds a small certificate set with OpenSSL and writes it as PEM files: a CA, a "localhost"
 * server certificate signed by that CA, and an unrelated second CA. create() makes the CA first,
 * because its name, key and extensions go into the server certificate, then writes the files and
 * frees the OpenSSL objects. in() only computes the paths, so it can find the files of an earlier
 * create() again.
 */
#include "support/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace testsupport {
namespace {

EVP_PKEY* newKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (key == nullptr) {
        throw std::runtime_error("cannot make a test key");
    }
    return key;
}

// Values such as "hash" and "keyid" are worked out from the certificates in the context, so the
// subject's public key must already be set, and an issuer needs its own key identifier before it
// can be referred to.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    // The certificate stores its own copy, at the end of its list (-1), so the extension is still
    // freed here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A null issuer makes a self-signed CA; otherwise the result is a server certificate that cannot
// sign others. The caller owns the returned certificate.
X509* newCert(const char* commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, long serial) {
    X509* cert = X509_new();
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago until 24 hours ahead, so a slightly slow clock still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    X509_set_issuer_name(cert, issuer != nullptr ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer != nullptr ? issuer : cert;
    if (issuer == nullptr) {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(cert, signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert, signer, NID_key_usage, "critical,digitalSignature");
        addExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        addExtension(cert, signer, NID_subject_alt_name, "DNS:localhost");
        addExtension(cert, signer, NID_authority_key_identifier, "keyid");
    }
    // The signature covers all the fields above, so signing comes last; a change after it would
    // make the signature invalid.
    X509_sign(cert, issuerKey != nullptr ? issuerKey : key, EVP_sha256());
    return cert;
}

void writeCert(X509* cert, const std::filesystem::path& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    PEM_write_X509(f, cert);
    std::fclose(f);
}

}  // namespace

TestCertificates TestCertificates::in(const std::filesystem::path& folder) {
    return {folder / "ca.pem", folder / "server.pem", folder / "server.key", folder / "other-ca.pem"};
}

TestCertificates TestCertificates::create(const std::filesystem::path& folder) {
    TestCertificates out = in(folder);
    EVP_PKEY* caKey = newKey();
    X509* ca = newCert("Poker Test CA", caKey, nullptr, nullptr, 1);
    EVP_PKEY* serverKey = newKey();
    X509* server = newCert("localhost", serverKey, ca, caKey, 2);
    EVP_PKEY* otherKey = newKey();
    X509* other = newCert("Poker Other CA", otherKey, nullptr, nullptr, 3);
    writeCert(ca, out.caFile);
    writeCert(server, out.certFile);
    writeCert(other, out.otherCaFile);
    FILE* f = std::fopen(out.keyFile.c_str(), "w");
    // No cipher is given, so the key is written unencrypted and loads without a password.
    PEM_write_PrivateKey(f, serverKey, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    for (X509* c : {ca, server, other}) {
        X509_free(c);
    }
    for (EVP_PKEY* k : {caKey, serverKey, otherKey}) {
        EVP_PKEY_free(k);
    }
    return out;
}

}  // namespace testsupport
