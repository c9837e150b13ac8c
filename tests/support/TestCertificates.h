#pragma once

#include <memory>
#include <string>

namespace qm::test {

// A throw-away PKI for the local HTTPS test server, made with the server core's `openssl` runner in a
// temporary folder that is removed when the last holder lets go of it.
//
//  - ca():           the test CA that clients are told to trust;
//  - server():       a certificate for 127.0.0.1 and "localhost", issued by that CA;
//  - wrongHost():    issued by the same CA, but only for "wrong-host.invalid";
//  - untrusted():    for 127.0.0.1, issued by a second CA that no client trusts.
class TestCertificates {
public:
    struct KeyPair {
        std::string certFile;  // PEM certificate chain
        std::string keyFile;   // PEM private key
    };

    // Made once per process; throws std::runtime_error when openssl fails.
    static std::shared_ptr<TestCertificates> shared();

    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    const std::string& directory() const { return m_dir; }
    const std::string& caFile() const { return m_caFile; }
    const KeyPair& server() const { return m_server; }
    const KeyPair& wrongHost() const { return m_wrongHost; }
    const KeyPair& untrusted() const { return m_untrusted; }

private:
    TestCertificates();

    std::string m_dir;
    std::string m_caFile;
    KeyPair m_server;
    KeyPair m_wrongHost;
    KeyPair m_untrusted;
};

// Runs a program with an argument vector (no shell); returns its exit status, -1 when it
// could not be started.
int runProgram(const std::initializer_list<std::string>& argv);

// A fresh temporary folder, removed with its contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}  // namespace qm::test
