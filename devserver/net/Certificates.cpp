#include "devserver/net/Certificates.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm::servernet {

int runProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<std::string> args(argv);
    std::vector<char*> cargs;
    for (auto& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    // Spawned rather than forked: a fork would copy the server's page tables and leave its pages
    // copy-on-write until the program's exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keep openssl quiet: its progress output would only clutter the logs.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, cargs[0], &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return 127;  // not started, as a shell reports it
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

void check(int rc, const char* what) {
    if (rc != 0) throw std::runtime_error(std::string("openssl failed: ") + what);
}

void ownerOnly(const std::string& path) {
    if (::chmod(path.c_str(), 0600) != 0) throw std::runtime_error("cannot restrict " + path);
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

KeyPair makeCa(const std::string& dir, const std::string& name, const std::string& commonName, int days) {
    KeyPair kp{dir + "/" + name + ".pem", dir + "/" + name + ".key"};
    check(runProgram({"openssl",
                      "req",
                      "-x509",
                      "-newkey",
                      "ec",
                      "-pkeyopt",
                      "ec_paramgen_curve:prime256v1",
                      "-nodes",
                      "-keyout",
                      kp.keyFile,
                      "-out",
                      kp.certFile,
                      "-days",
                      std::to_string(days),
                      "-subj",
                      "/CN=" + commonName,
                      "-addext",
                      "basicConstraints=critical,CA:TRUE",
                      "-addext",
                      "keyUsage=critical,keyCertSign,cRLSign"}),
          "CA");
    ownerOnly(kp.keyFile);
    return kp;
}

KeyPair makeLeaf(const std::string& dir, const std::string& name, const KeyPair& ca,
                 const std::string& commonName, const std::string& san, const std::string& serial, int days) {
    KeyPair kp{dir + "/" + name + ".pem", dir + "/" + name + ".key"};
    const std::string csr = dir + "/" + name + ".csr";
    const std::string ext = dir + "/" + name + ".ext";
    writeText(ext, "subjectAltName=" + san +
                       "\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
                       "extendedKeyUsage=serverAuth\n");
    check(runProgram({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                      "-keyout", kp.keyFile, "-out", csr, "-subj", "/CN=" + commonName}),
          "leaf request");
    ownerOnly(kp.keyFile);
    check(runProgram({"openssl", "x509", "-req", "-in", csr, "-CA", ca.certFile, "-CAkey", ca.keyFile,
                      "-set_serial", serial, "-days", std::to_string(days), "-out", kp.certFile, "-extfile",
                      ext}),
          "leaf signing");
    ::unlink(csr.c_str());
    ::unlink(ext.c_str());
    return kp;
}

bool certificateValidFor(const std::string& certFile, long seconds) {
    return runProgram({"openssl", "x509", "-checkend", std::to_string(seconds), "-noout", "-in", certFile}) ==
           0;
}

}  // namespace qm::servernet
