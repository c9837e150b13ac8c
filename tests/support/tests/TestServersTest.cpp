/*
 * Checks the HTTP and framed TCP test servers from the outside, with real clients: blocking
 * libcurl requests through fetch() and a plain Boost.Asio socket. Each case starts its own server
 * on the stack, gives it files or a handler, sends traffic, and then compares what the client
 * received with what the server recorded. The TLS cases depend on the CA file passed to fetch(),
 * since peer and host name checks stay switched on.
 */
#include "tests/support/FramedTcpTestServer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <curl/curl.h>

using qm::test::FramedTcpTestServer;
using qm::test::HttpReply;
using qm::test::HttpRequest;
using qm::test::HttpTestServer;
using qm::test::TestCertificates;

namespace {

struct CurlResult {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
};

// libcurl's write callback. Returning anything but the full byte count would make libcurl abort
// the transfer with a write error.
size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A plain blocking libcurl request, verifying peers against the given CA.
CurlResult fetch(const std::string& url, const std::string& ca, const std::string& postBody = {},
                 const std::string& range = {}) {
    CurlResult r;
    CURL* h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 requires the certificate to name the host in the URL, which is what makes the wrong-host
    // case fail.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 20L);
    if (!ca.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca.c_str());
    // A body turns the request into a POST. libcurl keeps its own copy of it.
    if (!postBody.empty()) curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, postBody.c_str());
    if (!range.empty()) curl_easy_setopt(h, CURLOPT_RANGE, range.c_str());
    r.code = curl_easy_perform(h);
    // The status stays 0 when no response arrived, for example after a failed handshake.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(h);
    return r;
}

}  // namespace

TEST(HttpTestServer, ServesFilesRangesAndErrorPagesOverVerifiedTls) {
    HttpTestServer server;
    server.addFile("/data/file.bin", "0123456789");

    CurlResult whole = fetch(server.url("/data/file.bin"), server.caFile());
    EXPECT_EQ(whole.code, CURLE_OK);
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body, "0123456789");

    // "4-" asks for offset 4 to the end, so six of the ten bytes come back with status 206.
    CurlResult tail = fetch(server.url("/data/file.bin"), server.caFile(), {}, "4-");
    EXPECT_EQ(tail.status, 206);
    EXPECT_EQ(tail.body, "456789");

    CurlResult missing = fetch(server.url("/nope"), server.caFile());
    // A 404 is still a completed transfer for libcurl, as fetch() does not set
    // CURLOPT_FAILONERROR.
    EXPECT_EQ(missing.code, CURLE_OK);
    EXPECT_EQ(missing.status, 404);
    EXPECT_NE(missing.body.find("Not Found"), std::string::npos);

    ASSERT_EQ(server.requestCount(), 3u);
    // Index 1 is the second request, the ranged one; libcurl adds the "bytes=" prefix.
    EXPECT_EQ(server.requests()[1].header("Range"), "bytes=4-");
}

TEST(HttpTestServer, CertificatesForOtherHostsOrIssuersAreRefused) {
    for (auto tls : {HttpTestServer::Tls::WrongHost, HttpTestServer::Tls::Untrusted}) {
        HttpTestServer server(tls);
        server.addFile("/x", "x");
        CurlResult r = fetch(server.url("/x"), TestCertificates::shared()->caFile());
        EXPECT_EQ(r.code, CURLE_PEER_FAILED_VERIFICATION);
        // Verification fails during the handshake, before the client sends any HTTP request, so
        // nothing is recorded.
        EXPECT_EQ(server.requestCount(), 0u);
    }
}

TEST(HttpTestServer, RecordsFormsAndScriptsReplies) {
    HttpTestServer server(HttpTestServer::Tls::None);
    server.setHandler([](const HttpRequest& req) {
        if (req.path == "/partial") {
            HttpReply r = HttpReply::bytes("abcdefgh");
            r.partialBytes = 3;
            return r;
        }
        return HttpReply::text(200, "got " + req.formField("name"));
    });
    // The form value is percent-decoded on the server: "a%20b" comes back as "a b".
    CurlResult form = fetch(server.url("/form"), {}, "name=a%20b&x=1");
    EXPECT_EQ(form.body, "got a b");
    CurlResult partial = fetch(server.url("/partial"), {});
    // The reply breaks off after 3 of its 8 bytes; libcurl reports the shortfall but has already
    // delivered "abc" to the body.
    EXPECT_EQ(partial.code, CURLE_PARTIAL_FILE);
    EXPECT_EQ(partial.body, "abc");
    ASSERT_GE(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].method, "POST");
}

TEST(FramedTcpTestServer, EchoesFramesAndRecordsThem) {
    FramedTcpTestServer server;
    server.setFrameHandler(
        [](FramedTcpTestServer::Connection& c, const std::string& body) { c.send("re:" + body); });

    boost::asio::io_context io;
    boost::asio::ip::tcp::socket sock(io);
    sock.connect({boost::asio::ip::make_address("127.0.0.1"), server.port()});
    // Two frames, the second split across writes.
    std::string out = FramedTcpTestServer::frame("one") + FramedTcpTestServer::frame("two");
    boost::asio::write(sock, boost::asio::buffer(out.substr(0, 9)));
    boost::asio::write(sock, boost::asio::buffer(out.substr(9)));
    ASSERT_TRUE(server.waitForFrames(2));
    EXPECT_EQ(server.frames(), (std::vector<std::string>{"one", "two"}));

    std::string expect = FramedTcpTestServer::frame("re:one") + FramedTcpTestServer::frame("re:two");
    // Sized to the expected replies because read() blocks until the buffer is full or an error
    // occurs.
    std::string got(expect.size(), '\0');
    boost::asio::read(sock, boost::asio::buffer(got));
    EXPECT_EQ(got, expect);

    server.dropAll();
    char c;
    boost::system::error_code ec;
    sock.read_some(boost::asio::buffer(&c, 1), ec);
    // Any error will do here, be it end of file or a connection reset.
    EXPECT_TRUE(ec);
}
