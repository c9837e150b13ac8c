// The double's stand-in "money" page of the payment systems: with --payments a known "uid" and a
// request the bank facts accept credit gold or reals and tell the online character; the link page
// only answers; everything else is refused and credits nothing.
#include <gtest/gtest.h>

#include <string>

#include "devserver/content/BankFacts.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "tests/support/PeerPlayer.h"

namespace qm::test {
namespace {

namespace dc = qm::devcontent;

// The query is appended as given, so callers percent-encode it themselves, as the phone cases do
// by writing the brackets of params[phone] as %5B and %5D.
std::string moneyUrl(const DevServerProcess& server, const std::string& query) {
    return "https://127.0.0.1:" + std::to_string(server.httpsPort()) + dc::kBankMoneyPath + "?" + query;
}

// A line counts when the page's payment text stands at its very start (rfind with position 0 tests
// a prefix) and " credited " follows somewhere. The result is a running total, so callers compare
// it with the sum of all payments so far.
int moneyCredits(const DevServerProcess& server) {
    int n = 0;
    for (const std::string& line : server.lines())
        if (line.rfind(std::string("payment ") + dc::kBankMoneyPath, 0) == 0 && line.find(" credited ") != std::string::npos)
            ++n;
    return n;
}

// The order matters: the refusals run while the total is still 0, then two payments raise it to 2,
// and the link page must leave it there.
TEST(DevServerMoneyPage, PaymentsAreCreditedFromTheFactsAndTheRestIsRefused) {
    DevServerProcess server;
    ASSERT_TRUE(server.start({"--payments"})) << server.stderrText();
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("money@example.org", "Меценат"));
    ASSERT_TRUE(peer.enter());
    // Balances read before any payment. The later checks add to them, so the test does not depend
    // on what a new character starts with.
    const int coins = peer.userInfo().get("money").get("1").toInt();
    const int reals = peer.userInfo().get("money").get("2").toInt();
    const std::string uid = "uid=" + std::to_string(peer.uid());
    const std::string offers = "&payType=" + std::to_string(dc::kPayTypeOffers);
    const std::string phone = "&payType=" + std::to_string(dc::kPayTypePhone);

    struct Refused {
        const char* name;
        std::string query;
    };
    // Most rows spoil one value: for example, the short phone has nine digits where the accepted
    // request below has ten. The row without a uid drops the leading "&" of its first parameter
    // with substr(1).
    const Refused refused[] = {
        {"unknown uid", "uid=999999" + offers + "&goldMode=false&sum=1.000000"},
        {"no uid", offers.substr(1) + "&goldMode=false&sum=1.000000"},
        {"unknown system", uid + "&payType=1&goldMode=false&sum=1.000000"},
        {"test mode", uid + "&payType=" + std::to_string(dc::kPayTypeTest) + "&goldMode=false&sum=1.000000"},
        {"zero", uid + offers + "&goldMode=false&sum=0.000000"},
        {"too much", uid + offers + "&goldMode=false&sum=10000.000000"},
        {"a fraction", uid + offers + "&goldMode=true&sum=1.500000"},
        {"no phone", uid + phone + "&goldMode=false&sum=1.000000"},
        {"a short phone", uid + phone + "&goldMode=false&sum=1.000000&params%5Bphone%5D=916123456"},
    };
    for (const Refused& test : refused) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(request(moneyUrl(server, test.query), server.caFile()).status, 400);
    }
    // One count after the loop covers every row, since a single credit among them would leave it
    // above 0.
    EXPECT_EQ(moneyCredits(server), 0);

    // Without this a userInfo left from entering could end the wait below before the payment's own
    // one came.
    peer.clearEvents();
    ASSERT_EQ(request(moneyUrl(server, uid + offers + "&goldMode=true&sum=5.000000&mobilePlatform=desktop"),
                      server.caFile())
                  .status,
              200);
    auto told = peer.waitFor("userInfo");
    ASSERT_TRUE(told);
    // In gold mode the sum counts gold pieces, so sum=5.000000 must raise balance "1" by five
    // times the coins of one gold piece.
    EXPECT_EQ(told->get("money").get("1").toInt(), coins + 5 * dc::kBankCoinsPerGold);
    // Drops the events of the gold payment, so that the next userInfo belongs to the reals.
    peer.clearEvents();
    ASSERT_EQ(request(moneyUrl(server, uid + phone +
                                           "&goldMode=false&sum=1.000000&params%5Bphone%5D=9161234567&mobilePlatform=desktop"),
                      server.caFile())
                  .status,
              200);
    told = peer.waitFor("userInfo");
    ASSERT_TRUE(told);
    // Without gold mode a sum of 1.000000 is one whole real, which balance "2" holds as
    // hundredths.
    EXPECT_EQ(told->get("money").get("2").toInt(), reals + dc::kBankHundredthsPerReal);
    EXPECT_EQ(moneyCredits(server), 2);

    // The link page answers and credits nothing.
    EXPECT_EQ(request(moneyUrl(server, uid + "&payType=" + std::to_string(dc::kPayTypeLink)), server.caFile()).status,
              200);
    // The status 200 alone would not tell an answer from a payment, so the total is compared
    // again.
    EXPECT_EQ(moneyCredits(server), 2);
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

// The uid belongs to an online character, and the expected 403 differs from the 400 that the test
// above expects for a bad request.
TEST(DevServerMoneyPage, WithoutTheOptionThePageCreditsNothing) {
    DevServerProcess server;
    ASSERT_TRUE(server.start({})) << server.stderrText();
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("nomoney@example.org", "Бережливый"));
    ASSERT_TRUE(peer.enter());
    EXPECT_EQ(request(moneyUrl(server, "uid=" + std::to_string(peer.uid()) + "&payType=" +
                                           std::to_string(dc::kPayTypeOffers) + "&goldMode=false&sum=1.000000"),
                      server.caFile())
                  .status,
              403);
    EXPECT_EQ(moneyCredits(server), 0);
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

}  // namespace
}  // namespace qm::test
