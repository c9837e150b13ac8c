/*
 * Builds throw-away certificate material for tests by running servernet's CA and leaf makers
 * inside a fresh temporary folder. The constructor makes the two CAs first, since a leaf needs its
 * issuer's key pair, then three leaves that differ in host name or issuer. shared() creates one
 * instance under a mutex and keeps a reference to it, so the folder lives at least until static
 * destruction; the destructor then deletes it.
 */
#include "tests/support/TestCertificates.h"

#include "devserver/net/Certificates.h"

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
    return servernet::runProgram(std::vector<std::string>(argv));
}

namespace {
std::string makeTempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset and falls back to /tmp.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qmtest-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated buffer.
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) throw std::runtime_error("cannot create a temporary folder");
    return buf.data();
}
}  // namespace

TempDir::TempDir() : m_path(makeTempDir()) {}

TempDir::~TempDir() {
    // With an error_code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

namespace {

TestCertificates::KeyPair convert(const servernet::KeyPair& kp) {
    return {kp.certFile, kp.keyFile};
}

}  // namespace

TestCertificates::TestCertificates() {
    m_dir = makeTempDir();
    const servernet::KeyPair ca = servernet::makeCa(m_dir, "ca", "Quillmoor Test CA", 3);
    const servernet::KeyPair other = servernet::makeCa(m_dir, "otherca", "Untrusted Test CA", 3);
    m_caFile = ca.certFile;
    m_server = convert(
        servernet::makeLeaf(m_dir, "server", ca, "127.0.0.1", "IP:127.0.0.1,DNS:localhost", "1001", 2));
    m_wrongHost = convert(servernet::makeLeaf(m_dir, "wronghost", ca, "wrong-host.invalid",
                                              "DNS:wrong-host.invalid", "1002", 2));
    m_untrusted = convert(
        servernet::makeLeaf(m_dir, "untrusted", other, "127.0.0.1", "IP:127.0.0.1,DNS:localhost", "1003", 2));
}

TestCertificates::~TestCertificates() {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

std::shared_ptr<TestCertificates> TestCertificates::shared() {
    static std::mutex mutex;
    static std::shared_ptr<TestCertificates> instance;
    std::lock_guard<std::mutex> lock(mutex);
    // The private constructor is out of make_shared's reach, hence the plain new.
    if (!instance) instance.reset(new TestCertificates());
    return instance;
}

}  // namespace qm::test
