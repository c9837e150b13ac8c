#pragma once
// The shard directories served by a local HTTPS server on 127.0.0.1 for the lifetime of the
// object: the main screen's lobby states fetch them, and no fetch may leave the machine. Both
// directories are empty AMF arrays unless replaced with serve(). The directory hosts are restored
// when the object goes.

#include <string>

#include "core/amf/Amf.h"
#include "game/account/CrossShard.h"
#include "net/curl/CurlClient.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"

namespace qm::test {

class LocalShardDirectory {
public:
    LocalShardDirectory() {
        Varnok::Network::CurlClient::setCaFile(TestCertificates::shared()->caFile());
        const std::string host = "127.0.0.1:" + std::to_string(m_server.port());
        setShardDirectoryHosts(host, host + "/t");
        serve(core::Amf(core::AmfKind::Array), false);
        serve(core::Amf(core::AmfKind::Array), true);
    }
    ~LocalShardDirectory() { setShardDirectoryHosts(m_mainHost, m_testHost); }
    LocalShardDirectory(const LocalShardDirectory&) = delete;
    LocalShardDirectory& operator=(const LocalShardDirectory&) = delete;

    void serve(const core::Amf& directory, bool testDirectory) {
        m_server.addFile(testDirectory ? "/t/shared/data/crossshard.amf" : "/shared/data/crossshard.amf",
                         encodeAmf(directory));
    }
    HttpTestServer& server() { return m_server; }

private:
    static std::string hostOf(const std::string& address) {
        const std::string scheme = "https://";
        return address.substr(scheme.size(), address.find("/shared/data/") - scheme.size());
    }

    const std::string m_mainHost = hostOf(getShardDirectoryAddress(false));
    const std::string m_testHost = hostOf(getShardDirectoryAddress(true));
    HttpTestServer m_server;
};

}  // namespace qm::test
