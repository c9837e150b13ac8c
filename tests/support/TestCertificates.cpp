#include "tests/support/TestCertificates.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace qm::test {

int runProgram(const std::initializer_list<std::string>& argv) {
    std::vector<std::string> args(argv);
    std::vector<char*> cargs;
    for (auto& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // Keep openssl quiet: its progress output would only clutter test logs.
        std::FILE* devnull = std::fopen("/dev/null", "w");
        if (devnull) {
            ::dup2(::fileno(devnull), STDOUT_FILENO);
            ::dup2(::fileno(devnull), STDERR_FILENO);
        }
        ::execvp(cargs[0], cargs.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {
std::string makeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qmtest-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) throw std::runtime_error("cannot create a temporary folder");
    return buf.data();
}
}  // namespace

TempDir::TempDir() : m_path(makeTempDir()) {}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

namespace {

void check(int rc, const char* what) {
    if (rc != 0) throw std::runtime_error(std::string("openssl failed: ") + what);
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

void makeCa(const std::string& dir, const std::string& name, const std::string& cn) {
    check(runProgram({"openssl",
                      "req",
                      "-x509",
                      "-newkey",
                      "ec",
                      "-pkeyopt",
                      "ec_paramgen_curve:prime256v1",
                      "-nodes",
                      "-keyout",
                      dir + "/" + name + ".key",
                      "-out",
                      dir + "/" + name + ".pem",
                      "-days",
                      "3",
                      "-subj",
                      "/CN=" + cn,
                      "-addext",
                      "basicConstraints=critical,CA:TRUE",
                      "-addext",
                      "keyUsage=critical,keyCertSign,cRLSign"}),
          "CA");
}

TestCertificates::KeyPair makeLeaf(const std::string& dir, const std::string& name, const std::string& ca,
                                   const std::string& cn, const std::string& san, const std::string& serial) {
    const std::string key = dir + "/" + name + ".key";
    const std::string csr = dir + "/" + name + ".csr";
    const std::string pem = dir + "/" + name + ".pem";
    const std::string ext = dir + "/" + name + ".ext";
    writeText(ext, "subjectAltName=" + san +
                       "\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
                       "extendedKeyUsage=serverAuth\n");
    check(runProgram({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                      "-keyout", key, "-out", csr, "-subj", "/CN=" + cn}),
          "leaf request");
    check(runProgram({"openssl", "x509", "-req", "-in", csr, "-CA", dir + "/" + ca + ".pem", "-CAkey",
                      dir + "/" + ca + ".key", "-set_serial", serial, "-days", "2", "-out", pem, "-extfile",
                      ext}),
          "leaf signing");
    return {pem, key};
}

}  // namespace

TestCertificates::TestCertificates() {
    m_dir = makeTempDir();
    makeCa(m_dir, "ca", "Quillmoor Test CA");
    makeCa(m_dir, "otherca", "Untrusted Test CA");
    m_caFile = m_dir + "/ca.pem";
    m_server = makeLeaf(m_dir, "server", "ca", "127.0.0.1", "IP:127.0.0.1,DNS:localhost", "1001");
    m_wrongHost = makeLeaf(m_dir, "wronghost", "ca", "wrong-host.invalid", "DNS:wrong-host.invalid", "1002");
    m_untrusted = makeLeaf(m_dir, "untrusted", "otherca", "127.0.0.1", "IP:127.0.0.1,DNS:localhost", "1003");
}

TestCertificates::~TestCertificates() {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

std::shared_ptr<TestCertificates> TestCertificates::shared() {
    static std::mutex mutex;
    static std::shared_ptr<TestCertificates> instance;
    std::lock_guard<std::mutex> lock(mutex);
    if (!instance) instance.reset(new TestCertificates());
    return instance;
}

}  // namespace qm::test
