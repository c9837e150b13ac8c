// The certificates the servers make: a CA and a server certificate that chains to it, names its
// host, and has owner-only keys; the validity check that decides whether they are made again.

#include "devserver/net/Certificates.h"
#include "tests/support/TestCertificates.h"

#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

using namespace qm::servernet;

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so the empty Cert of a failed read
// needs no test here.
struct FreeCert {
    void operator()(X509* c) const { X509_free(c); }
};
using Cert = std::unique_ptr<X509, FreeCert>;

// Gives an empty Cert both when the file cannot be opened and when it holds no PEM certificate, so
// callers test the pointer before using it.
Cert readCert(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    Cert c(PEM_read_X509(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    return c;
}

// False also when the key file is missing or unreadable. An EXPECT_FALSE on it therefore proves a
// mismatch only for a key file that has matched some certificate elsewhere, as the CA's key does
// below.
bool keyMatches(const std::string& keyFile, X509* cert) {
    std::FILE* f = std::fopen(keyFile.c_str(), "rb");
    if (!f) return false;
    EVP_PKEY* key = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    const bool ok = key && X509_check_private_key(cert, key) == 1;
    // EVP_PKEY_free accepts null, so a key that failed to parse takes the same way out.
    EVP_PKEY_free(key);
    return ok;
}

/// Whether the leaf verifies against the CA alone as a TLS server certificate.
int verify(X509* ca, X509* leaf) {
    X509_STORE* store = X509_STORE_new();
    // The store takes a reference of its own; the caller's Cert still owns the certificate and
    // frees it as usual.
    X509_STORE_add_cert(store, ca);
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    // No untrusted intermediates are passed, so the leaf's issuer has to be found in the store
    // itself.
    X509_STORE_CTX_init(ctx, store, leaf, nullptr);
    X509_STORE_CTX_set_purpose(ctx, X509_PURPOSE_SSL_SERVER);
    const int ok = X509_verify_cert(ctx);
    const int error = ok == 1 ? X509_V_OK : X509_STORE_CTX_get_error(ctx);
    // The context points into the store, so it goes first.
    X509_STORE_CTX_free(ctx);
    X509_STORE_free(store);
    return error;
}

// Only the permission bits are kept. A failed stat gives 0, which can never equal 0600, so a
// missing file fails the mode checks too.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(Certificates, ALeafChainsToItsCaNamesItsHostAndKeepsItsKeysToTheOwner) {
    qm::test::TempDir dir;
    const KeyPair ca = makeCa(dir.path(), "ca", "Test CA", 3);
    const KeyPair leaf =
        makeLeaf(dir.path(), "server", ca, "127.0.0.1", "IP:127.0.0.1,DNS:localhost", "1001", 2);
    // An unrelated CA in the same directory: the issuer that must not verify the leaf, and the
    // second serial to compare.
    const KeyPair other = makeCa(dir.path(), "other", "Other CA", 3);
    for (const std::string& key : {ca.keyFile, leaf.keyFile, other.keyFile})
        EXPECT_EQ(modeOf(key), 0600u) << key;

    Cert caCert = readCert(ca.certFile), leafCert = readCert(leaf.certFile),
         otherCert = readCert(other.certFile);
    ASSERT_TRUE(caCert && leafCert && otherCert);
    EXPECT_TRUE(keyMatches(ca.keyFile, caCert.get()));
    EXPECT_TRUE(keyMatches(leaf.keyFile, leafCert.get()));
    // The CA's key was just shown to be readable, so false here means that the keys really differ.
    EXPECT_FALSE(keyMatches(ca.keyFile, leafCert.get()));

    EXPECT_EQ(X509_check_ca(caCert.get()), 1);
    EXPECT_EQ(X509_check_ca(leafCert.get()), 0);
    EXPECT_EQ(verify(caCert.get(), leafCert.get()), X509_V_OK);
    EXPECT_NE(verify(otherCert.get(), leafCert.get()), X509_V_OK) << "another CA does not vouch for it";
    EXPECT_EQ(X509_check_ip_asc(leafCert.get(), "127.0.0.1", 0), 1);
    EXPECT_EQ(X509_check_host(leafCert.get(), "localhost", 0, 0, nullptr), 1);
    EXPECT_NE(X509_check_host(leafCert.get(), "wrong-host.invalid", 0, 0, nullptr), 1);
    const ASN1_INTEGER* serial = X509_get0_serialNumber(leafCert.get());
    EXPECT_EQ(ASN1_INTEGER_get(serial), 1001);
    // Two CAs made one after the other differ in their serials.
    EXPECT_NE(ASN1_INTEGER_cmp(X509_get0_serialNumber(caCert.get()), X509_get0_serialNumber(otherCert.get())),
              0);

    // Made again in place: a new key, and the old files replaced whole.
    const KeyPair again = makeLeaf(dir.path(), "server", ca, "127.0.0.1", "IP:127.0.0.1", "1002", 2);
    // leafCert still holds the earlier certificate in memory although its file has been replaced,
    // which lets the new key be tested against the old certificate.
    Cert renewed = readCert(again.certFile);
    ASSERT_TRUE(renewed);
    EXPECT_TRUE(keyMatches(again.keyFile, renewed.get()));
    EXPECT_FALSE(keyMatches(again.keyFile, leafCert.get()));
    EXPECT_EQ(modeOf(again.keyFile), 0600u);

    // Three inputs that must throw: a serial that is no number, an unknown kind of alternative
    // name, and an issuer whose files do not exist.
    EXPECT_THROW(makeLeaf(dir.path(), "bad", ca, "x", "IP:127.0.0.1", "not-a-number", 2), std::runtime_error);
    EXPECT_THROW(makeLeaf(dir.path(), "bad", ca, "x", "NOPE:127.0.0.1", "7", 2), std::runtime_error);
    EXPECT_THROW(makeLeaf(dir.path(), "bad", KeyPair{dir.file("none.pem"), dir.file("none.key")}, "x",
                          "IP:127.0.0.1", "7", 2),
                 std::runtime_error);
}

TEST(Certificates, ValidityCountsTheDaysLeftAndRefusesWhatIsNoCertificate) {
    qm::test::TempDir dir;
    const KeyPair ca = makeCa(dir.path(), "ca", "Test CA", 3);
    const KeyPair leaf = makeLeaf(dir.path(), "server", ca, "127.0.0.1", "IP:127.0.0.1", "5", 2);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read below.
    std::ofstream(dir.file("junk.pem"))
        << "-----BEGIN CERTIFICATE-----\nnot base64\n-----END CERTIFICATE-----\n";
    struct Case {
        std::string file;
        long seconds;
        bool valid;
    };
    // The CA is made for 3 days, so 2 days (172800 s) fit and 4 do not; the leaf has 2 days, so 1
    // fits and 3 do not. The key file is well-formed PEM but holds no certificate, so it is
    // refused like the junk.
    const Case cases[] = {
        {ca.certFile, 0, true},
        {ca.certFile, 2L * 86400, true},
        {ca.certFile, 4L * 86400, false},
        {leaf.certFile, 86400, true},
        {leaf.certFile, 3L * 86400, false},
        {dir.file("missing.pem"), 0, false},
        {dir.file("junk.pem"), 0, false},
        {ca.keyFile, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(certificateValidFor(c.file, c.seconds), c.valid) << c.file << " for " << c.seconds << " s";
}

}  // namespace
