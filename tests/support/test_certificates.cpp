/*
 * Makes two P-256 keys, a self-signed authority certificate, a server certificate signed with the
 * authority's key, and the authority's PEM text, in that order because each step uses earlier
 * results. When a key or the authority certificate cannot be made, the constructor returns early
 * and the members not yet reached stay null or empty.
 */
#include "support/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace test_support {
namespace {

bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context supplies the certificates from which values such as "hash" and "keyid:always"
    // are computed.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) return false;
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not it succeeded.
    X509_EXTENSION_free(ext);
    return ok;
}

// Returns a certificate the caller must free, or null if any step failed. A null issuer means
// self-signed, in which case issuer_key must be the certificate's own key.
X509* MakeCertificate(EVP_PKEY* key, const char* common_name, long serial, X509* issuer, EVP_PKEY* issuer_key,
                      bool authority) {
    X509* cert = X509_new();
    if (cert == nullptr) return nullptr;
    // Version value 2 means X.509 v3, which extensions require. The validity runs from one hour
    // before creation to 24 hours after it.
    bool ok = X509_set_version(cert, 2) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(cert), serial) == 1 &&
              X509_gmtime_adj(X509_getm_notBefore(cert), -3600) != nullptr &&
              X509_gmtime_adj(X509_getm_notAfter(cert), 86400) != nullptr && X509_set_pubkey(cert, key) == 1;
    X509_NAME* name = X509_get_subject_name(cert);
    ok =
        ok && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                         reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0) == 1;
    // A self-signed certificate copies its own subject as issuer, so the subject name must be
    // filled in before this point.
    X509* signer = issuer ? issuer : cert;
    ok = ok && X509_set_issuer_name(cert, X509_get_subject_name(signer)) == 1;
    // The identifier is a hash of the public key, so the key must be set already. The authority
    // needs one as well, because the server certificate's "keyid:always" fails without it.
    ok = ok && AddExtension(cert, signer, NID_subject_key_identifier, "hash");
    if (authority) {
        ok = ok && AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE") &&
             AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok && AddExtension(cert, signer, NID_authority_key_identifier, "keyid:always") &&
             AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE") &&
             AddExtension(cert, signer, NID_key_usage, "critical,digitalSignature") &&
             AddExtension(cert, signer, NID_ext_key_usage, "serverAuth") &&
             AddExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Signing comes last because the signature covers the names, dates and extensions set above.
    ok = ok && X509_sign(cert, issuer_key, EVP_sha256()) > 0;
    if (!ok) {
        X509_free(cert);
        return nullptr;
    }
    return cert;
}

}  // namespace

TestCertificates::TestCertificates() {
    ca_key_ = EVP_EC_gen("P-256");
    server_key_ = EVP_EC_gen("P-256");
    if (ca_key_ == nullptr || server_key_ == nullptr) return;
    ca_cert_ = MakeCertificate(ca_key_, "Test Authority", 1, nullptr, ca_key_, true);
    if (ca_cert_ == nullptr) return;
    server_cert_ = MakeCertificate(server_key_, "localhost", 2, ca_cert_, ca_key_, false);
    BIO* bio = BIO_new(BIO_s_mem());
    if (bio != nullptr && PEM_write_bio_X509(bio, ca_cert_) == 1) {
        char* data = nullptr;
        // data points into the BIO's own memory, so the text is copied before BIO_free.
        long size = BIO_get_mem_data(bio, &data);
        ca_pem_.assign(data, static_cast<size_t>(size));
    }
    BIO_free(bio);
}

// These free functions accept null, so a partly built object can be destroyed too.
TestCertificates::~TestCertificates() {
    X509_free(server_cert_);
    X509_free(ca_cert_);
    EVP_PKEY_free(server_key_);
    EVP_PKEY_free(ca_key_);
}

}  // namespace test_support
