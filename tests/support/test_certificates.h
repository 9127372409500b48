// A certificate authority and a server certificate for 127.0.0.1 and localhost, made in memory
// when a test needs them, so no key file is ever kept.
#pragma once

#include <filesystem>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace test_support {

class TestCertificates {
public:
    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    bool Ok() const { return ca_cert_ != nullptr && server_cert_ != nullptr; }
    // The authority's certificate as PEM text (what a client must trust).
    const std::string& CaPem() const { return ca_pem_; }
    EVP_PKEY* ServerKey() const { return server_key_; }
    X509* ServerCert() const { return server_cert_; }

private:
    EVP_PKEY* ca_key_ = nullptr;
    X509* ca_cert_ = nullptr;
    EVP_PKEY* server_key_ = nullptr;
    X509* server_cert_ = nullptr;
    std::string ca_pem_;
};

}  // namespace test_support
