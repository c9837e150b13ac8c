/*
 * Starts other programs and makes X.509 certificates, written as PEM files with their keys. makeCa
 * signs a certificate with its own new key, and makeLeaf reads the CA's two files back to sign a
 * server's certificate, so the CA must be on disk first. Both go the same way: a key, the common
 * fields from newCert, the extensions, the signature, then the key file and the certificate file.
 * OpenSSL objects and open files sit in unique_ptrs, so a throw from fail() on the way releases
 * them.
 */
#include "devserver/net/Certificates.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm::servernet {

// Waits for the program to end. -1 stands for an empty argv, a failed wait or an end by a signal;
// a program that itself exits with 127 looks the same as one that did not start.
int runProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    // posix_spawnp takes pointers to writable text, so they point into this copy, which must not
    // change until the call returns.
    std::vector<std::string> args(argv);
    std::vector<char*> cargs;
    for (auto& a : args) cargs.push_back(a.data());
    // The argument list ends at a null pointer, not at a count.
    cargs.push_back(nullptr);
    // Spawned rather than forked: a fork would copy the server's page tables and leave its pages
    // copy-on-write until the program's exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Actions run in the order they were added: stdout must already be /dev/null when stderr
    // becomes its duplicate.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // The error number is the return value, not errno. The program is looked up in PATH when its
    // name has no slash.
    const int spawned = ::posix_spawnp(&pid, cargs[0], &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return 127;  // not started, as a shell reports it
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // A signal may interrupt the wait while the child still runs. Giving up then would lose
        // its status and leave it unreaped.
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

struct FreeKey {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct FreeCert {
    void operator()(X509* c) const { X509_free(c); }
};
struct FreeExtension {
    void operator()(X509_EXTENSION* e) const { X509_EXTENSION_free(e); }
};
// unique_ptr calls its deleter only for a non-null pointer, so fclose never gets the null of a
// failed fopen.
struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using Key = std::unique_ptr<EVP_PKEY, FreeKey>;
using Cert = std::unique_ptr<X509, FreeCert>;
using File = std::unique_ptr<std::FILE, CloseFile>;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("certificate: " + what);
}

/// A new P-256 key.
Key newKey() {
    Key key(EVP_EC_gen("P-256"));
    if (!key) fail("cannot make a key");
    return key;
}

/// Opens a file for writing from its start; a key file is created owner-only and stays so.
File openForWriting(const std::string& path, bool secret) {
    // The mode given to open counts only when the file is created, so an old key file with wider
    // permissions is removed first.
    if (secret) ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, secret ? 0600 : 0644);
    if (fd < 0) fail("cannot write " + path);
    // Sets the mode exactly, whatever the umask or a file that could not be removed left there.
    if (secret && ::fchmod(fd, 0600) != 0) {
        ::close(fd);
        fail("cannot restrict " + path);
    }
    // Once fdopen succeeds the stream owns the descriptor; until then each failure has to close it
    // by hand.
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        fail("cannot write " + path);
    }
    return File(f);
}

// Writes are buffered, so a full disk may show only at the flush or the close; both results count.
void finishFile(File file, const std::string& path) {
    const bool flushed = std::fflush(file.get()) == 0 && !std::ferror(file.get());
    // release() keeps the deleter from closing the stream a second time. fclose stands first in
    // the condition so that it runs after a failed flush too.
    if (std::fclose(file.release()) != 0 || !flushed) fail("cannot write " + path);
}

void writeKey(const std::string& path, EVP_PKEY* key) {
    File f = openForWriting(path, true);
    // The null cipher leaves the key unencrypted; the file's mode is what restricts it.
    if (PEM_write_PKCS8PrivateKey(f.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        fail("cannot write " + path);
    finishFile(std::move(f), path);
}

void writeCert(const std::string& path, X509* cert) {
    File f = openForWriting(path, false);
    if (PEM_write_X509(f.get(), cert) != 1) fail("cannot write " + path);
    finishFile(std::move(f), path);
}

Key readKey(const std::string& path) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) fail("cannot read " + path);
    Key key(PEM_read_PrivateKey(f.get(), nullptr, nullptr, nullptr));
    if (!key) fail("unreadable key " + path);
    return key;
}

// Returns null for a missing file and for one that does not parse, where readKey throws; the
// callers decide whether that is an error.
Cert readCert(const std::string& path) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return nullptr;
    return Cert(PEM_read_X509(f.get(), nullptr, nullptr, nullptr));
}

void setName(X509_NAME* name, const std::string& commonName) {
    if (X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(commonName.c_str()),
                                   static_cast<int>(commonName.size()), -1, 0) != 1)
        fail("bad common name");
}

/// A version 3 certificate of the key for `days` from now, with the serial (decimal text).
Cert newCert(EVP_PKEY* key, const std::string& commonName, const std::string& serial, int days) {
    Cert cert(X509_new());
    // The version field counts from zero, so 2 means version 3, which extensions require.
    if (!cert || X509_set_version(cert.get(), 2) != 1) fail("cannot make a certificate");
    BIGNUM* bn = nullptr;
    // BN_dec2bn returns how many characters it used. For "12a" that is 2 against a size of 3, so
    // trailing text fails instead of being dropped.
    if (serial.empty() || BN_dec2bn(&bn, serial.c_str()) != static_cast<int>(serial.size())) {
        BN_free(bn);
        fail("bad serial " + serial);
    }
    // Fills the serial that the certificate already owns, so the result is only checked, not
    // freed.
    ASN1_INTEGER* number = BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    if (!number) fail("bad serial " + serial);
    if (!X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0) ||
        !X509_time_adj_ex(X509_getm_notAfter(cert.get()), days, 0, nullptr))
        fail("cannot set the validity");
    setName(X509_get_subject_name(cert.get()), commonName);
    if (X509_set_pubkey(cert.get(), key) != 1) fail("cannot set the key");
    return cert;
}

/// Adds an extension written as in an openssl configuration ("critical,CA:TRUE").
void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    // The context names both certificates: "hash" is worked out from the subject's public key and
    // "keyid" is copied from the issuer's key identifier. The subject's key must therefore be set
    // before this runs.
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, FreeExtension> ext(
        X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
    // X509_add_ext stores a copy, so the extension made here is still freed by its unique_ptr.
    if (!ext || X509_add_ext(cert, ext.get(), -1) != 1) fail("bad extension " + value);
}

// Must come after the last change to the certificate, since the signature covers all its fields.
// X509_sign returns the signature's length, hence the test for a positive value.
void sign(X509* cert, EVP_PKEY* key) {
    if (X509_sign(cert, key, EVP_sha256()) <= 0) fail("cannot sign");
}

}  // namespace

KeyPair makeCa(const std::string& dir, const std::string& name, const std::string& commonName, int days) {
    KeyPair kp{dir + "/" + name + ".pem", dir + "/" + name + ".key"};
    Key key = newKey();
    // Self-signed: a random positive serial of 159 bits, as openssl's own requests make them.
    std::string serial;
    // 159 bits fit 20 bytes with the sign bit clear. Any failure, or a zero, leaves the text empty
    // for the single check below.
    if (BIGNUM* bn = BN_new()) {
        if (BN_rand(bn, 159, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 && !BN_is_zero(bn)) {
            if (char* text = BN_bn2dec(bn)) {
                serial = text;
                OPENSSL_free(text);
            }
        }
        BN_free(bn);
    }
    if (serial.empty()) fail("cannot make a serial");
    Cert cert = newCert(key.get(), commonName, serial, days);
    // Self-signed means that issuer and subject are the same name; newCert has already set the
    // subject.
    if (X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get())) != 1)
        fail("cannot set the issuer");
    addExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // makeLeaf's "keyid" extension takes its value from this identifier.
    addExtension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
    sign(cert.get(), key.get());
    writeKey(kp.keyFile, key.get());
    writeCert(kp.certFile, cert.get());
    return kp;
}

KeyPair makeLeaf(const std::string& dir, const std::string& name, const KeyPair& ca,
                 const std::string& commonName, const std::string& san, const std::string& serial, int days) {
    KeyPair kp{dir + "/" + name + ".pem", dir + "/" + name + ".key"};
    Cert issuer = readCert(ca.certFile);
    if (!issuer) fail("unreadable certificate " + ca.certFile);
    Key issuerKey = readKey(ca.keyFile);
    Key key = newKey();
    Cert cert = newCert(key.get(), commonName, serial, days);
    // A verifier finds the issuer by name, so this must equal the CA's subject.
    if (X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer.get())) != 1)
        fail("cannot set the issuer");
    addExtension(cert.get(), issuer.get(), NID_subject_alt_name, san);
    addExtension(cert.get(), issuer.get(), NID_basic_constraints, "CA:FALSE");
    addExtension(cert.get(), issuer.get(), NID_key_usage, "digitalSignature,keyEncipherment");
    addExtension(cert.get(), issuer.get(), NID_ext_key_usage, "serverAuth");
    addExtension(cert.get(), issuer.get(), NID_subject_key_identifier, "hash");
    addExtension(cert.get(), issuer.get(), NID_authority_key_identifier, "keyid");
    // Signed with the CA's key; the leaf's own key only supplies the public key inside.
    sign(cert.get(), issuerKey.get());
    writeKey(kp.keyFile, key.get());
    writeCert(kp.certFile, cert.get());
    return kp;
}

bool certificateValidFor(const std::string& certFile, long seconds) {
    Cert cert = readCert(certFile);
    if (!cert) return false;
    std::time_t until = std::time(nullptr) + seconds;
    // X509_cmp_time returns 0 on an error, so an unreadable date counts as not valid. With seconds
    // = 86400, a certificate that ends in 12 hours gives false.
    return X509_cmp_time(X509_get0_notAfter(cert.get()), &until) > 0;
}

}  // namespace qm::servernet
