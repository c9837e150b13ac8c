// The double's stand-in payment pages: only with --payments and a known "uid" does a fetch credit
// the test payment (plus the running bonus) and tell the online character; anything else is
// refused and credits nothing.
#include <gtest/gtest.h>

#include <string>

#include "devserver/content/BankFacts.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "tests/support/PeerPlayer.h"

namespace qm::test {
namespace {

namespace dc = qm::devcontent;

// The path must begin with a slash, because it follows the port number directly.
std::string payUrl(const DevServerProcess& server, const std::string& pathAndQuery) {
    return "https://127.0.0.1:" + std::to_string(server.httpsPort()) + pathAndQuery;
}

// Matches the payment lines of whatever page wrote them, so one total covers the wallet, SMS and
// pp.php addresses together.
int creditLines(const DevServerProcess& server) {
    int n = 0;
    for (const std::string& line : server.lines())
        if (line.rfind("payment ", 0) == 0 && line.find(" credited ") != std::string::npos) ++n;
    return n;
}

// Refusals come first, so the count of 0 after them and of 1 after the single payment are both
// exact.
TEST(DevServerPayments, AKnownUidIsCreditedAndToldAndEverythingElseIsRefused) {
    DevServerProcess server;
    ASSERT_TRUE(server.start({"--payments"})) << server.stderrText();
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("payer@example.org", "Плательщик"));
    ASSERT_TRUE(peer.enter());
    // The balance before the payment is the base for the expected one; it must be read before the
    // page is fetched.
    const int reals = peer.userInfo().get("money").get("2").toInt();
    const std::string uid = std::to_string(peer.uid());
    EXPECT_EQ(peer.userInfo().get("maxLoan").toInt(), dc::kBankMaxLoan);

    struct Refused {
        const char* name;
        std::string target;
        long status;
    };
    // In the row with two uids both are the known one, so it is the repetition that is refused and
    // not the value.
    const Refused refused[] = {
        {"unknown uid", "/pay/wallet?uid=999999", 400},
        {"no uid", "/pay/sms", 400},
        {"text uid", "/pay/sms?uid=abc", 400},
        {"two uids", "/pp.php?uid=" + uid + "&uid=" + uid, 400},
        {"negative uid", "/pp.php?uid=-1", 400},
    };
    for (const Refused& test : refused) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(request(payUrl(server, test.target), server.caFile()).status, test.status);
    }
    // The third argument turns the fetch into a POST. It gets 403 although the uid is known, while
    // a bad uid in a GET gets 400.
    EXPECT_EQ(request(payUrl(server, "/pay/wallet?uid=" + uid), server.caFile(), std::string("x=1")).status,
              403)
        << "a POST";
    EXPECT_EQ(creditLines(server), 0);

    // Forgets the userInfo of the entry, which would otherwise satisfy the wait below with the old
    // balance.
    peer.clearEvents();
    const HttpResult paid = request(payUrl(server, "/pay/wallet?uid=" + uid), server.caFile());
    EXPECT_EQ(paid.status, 200);
    const auto told = peer.waitFor("userInfo");
    ASSERT_TRUE(told);
    // The fetch names no sum: the amount is the fixed test payment, and here nothing is expected
    // on top of it.
    EXPECT_EQ(told->get("money").get("2").toInt(), reals + dc::kBankTestPayment);
    EXPECT_EQ(creditLines(server), 1);
    bool logged = false;
    // The whole line is compared, so its wording is fixed: for uid 7 it reads "payment /pay/wallet
    // uid 7 credited " and the amount, with the path logged without its query.
    for (const std::string& line : server.lines())
        logged = logged || line == "payment /pay/wallet uid " + uid + " credited " +
                                       std::to_string(dc::kBankTestPayment);
    EXPECT_TRUE(logged) << testing::PrintToString(server.lines());
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

// The requests are well formed and the uid is known, yet each page must answer 403. The one count
// after the loop covers all three.
TEST(DevServerPayments, WithoutTheOptionThePagesCreditNothing) {
    DevServerProcess server;
    ASSERT_TRUE(server.start({})) << server.stderrText();
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("nopay@example.org", "Скупой"));
    ASSERT_TRUE(peer.enter());
    for (const char* path : {"/pay/wallet", "/pay/sms", "/pp.php"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(
            request(payUrl(server, std::string(path) + "?uid=" + std::to_string(peer.uid())), server.caFile())
                .status,
            403);
    }
    EXPECT_EQ(creditLines(server), 0);
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

}  // namespace
}  // namespace qm::test
