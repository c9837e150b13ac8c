#pragma once
// Certificates made in the process with OpenSSL's library (P-256 keys, SHA-256 signatures), and a
// runner for other programs, started with an argument vector (no shell).

#include <string>
#include <vector>

namespace qm::servernet {

/// Runs a program with an argument vector (no shell), its output discarded; returns its exit
/// status, -1 when it could not be started or did not exit normally.
int runProgram(const std::vector<std::string>& argv);

struct KeyPair {
    std::string certFile;  // PEM certificate
    std::string keyFile;   // PEM private key, mode 0600
};

/// A self-signed CA in dir: <name>.pem and <name>.key. Throws std::runtime_error on failure.
KeyPair makeCa(const std::string& dir, const std::string& name, const std::string& commonName, int days);

/// A server certificate in dir (<name>.pem, <name>.key) for the subjectAltName text san (for
/// example "IP:127.0.0.1,DNS:localhost"), signed by the CA. Throws std::runtime_error on failure.
KeyPair makeLeaf(const std::string& dir, const std::string& name, const KeyPair& ca,
                 const std::string& commonName, const std::string& san, const std::string& serial, int days);

/// True when the certificate file can be read and stays valid for at least this many seconds.
bool certificateValidFor(const std::string& certFile, long seconds);

}  // namespace qm::servernet
