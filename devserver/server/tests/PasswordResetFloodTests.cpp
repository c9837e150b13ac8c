// Password-reset codes against a client that asks for them without a pause, over the double's own
// protocol: an account keeps its newest few codes, one e-mail gets a few a minute (past them the
// request is refused with its text and sends nothing), and wrong codes end only the codes of the
// account their tag names, so that another player's reset still works.

#include "devserver/server/AccountEndpoint.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "devserver/server/tests/StateDatabaseTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace password_reset_flood_tests {

using qm::devserver::AccountEndpoint;
using qm::devserver::AccountStore;
using qm::test::DevServerProcess;

namespace {

/// The codes the outbox sent each e-mail, oldest first.
std::map<std::string, std::vector<std::string>> sentCodes(const DevServerProcess& server) {
    std::ifstream in(server.dataDir() + "/outbox.log");
    std::map<std::string, std::vector<std::string>> out;
    for (std::string line; std::getline(in, line);) {
        const std::size_t space = line.find(' ');
        if (space != std::string::npos) out[line.substr(0, space)].push_back(line.substr(space + 1));
    }
    return out;
}

/// The reset codes the account's row keeps.
std::size_t storedCodes(const DevServerProcess& server, int accountId) {
    qm::test::DatabaseView view(server.dataDir());
    const std::string row = view.row("accounts", "id", accountId);
    core::Amf record;
    if (row.empty() || record.decode(row.data(), static_cast<int>(row.size())) <= 0) return 0;
    return record.get("resetCodes").members().size();
}

/// A code of the same tag with another secret.
std::string wrongSecret(const std::string& code) {
    return code.substr(0, AccountStore::kResetTagLength) +
           std::string(AccountStore::kResetSecretLength, code.back() == '0' ? '1' : '0');
}

}  // namespace

// One client floods one e-mail, then several in turn, over a few of the double's minutes: each account's row keeps its newest codes only, each minute gives an
// e-mail no more than its count (the others are refused with the count's text and send nothing),
// and the newest code sent resets the password. Wrong codes with the tag of one account's code end
// that account's codes after their tries, and another account's code still works.
TEST(PasswordResetFlood, CodesAreBoundedPerAccountAndAMinuteAndWrongCodesEndOnlyTheirAccountsCodes) {
    DevServerProcess server;
    // The double's minute lasts 0.6 s.
    server.setClockScale(100);
    ASSERT_TRUE(server.start()) << server.stderrText();
    qm::test::AuthConnection client(server);
    ASSERT_TRUE(client.ok());
    const std::vector<std::string> emails = {"victim@example.ru", "a@example.ru", "b@example.ru",
                                             "c@example.ru", "other@example.ru"};
    for (const std::string& email : emails) {
        const core::Amf made = client.auth("createAccount", "email=" + email + "&password=secret77");
        ASSERT_TRUE(made.get("status").toBool()) << made.get("error").toString();
    }

    // The flood: the victim alone, then the victim and three others in turn, each until every
    // target had more codes than an account keeps and a refusal.
    struct Asked {
        int sent = 0;
        int refused = 0;
        std::chrono::steady_clock::time_point first, last;  // around its first and last request
    };
    std::map<std::string, Asked> asked;
    auto flood = [&](const std::vector<std::string>& targets) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto done = [&] {
            for (const std::string& email : targets)
                if (asked[email].sent <= static_cast<int>(AccountStore::kResetCodesKept) ||
                    asked[email].refused == 0)
                    return false;
            return true;
        };
        for (std::size_t i = 0; !done() && std::chrono::steady_clock::now() < until; ++i) {
            Asked& a = asked[targets[i % targets.size()]];
            const auto before = std::chrono::steady_clock::now();
            if (a.sent + a.refused == 0) a.first = before;
            const core::Amf r = client.auth("getResetPasswordCode", "email=" + targets[i % targets.size()]);
            a.last = std::chrono::steady_clock::now();
            ASSERT_TRUE(r.isArray());
            if (r.get("status").toBool()) {
                ++a.sent;
            } else {
                EXPECT_EQ(r.get("error").toString(), qm::devserver::text::kResetCodesTooFast);
                ++a.refused;
            }
        }
    };
    ASSERT_NO_FATAL_FAILURE(flood({emails[0]}));
    ASSERT_NO_FATAL_FAILURE(flood({emails[0], emails[1], emails[2], emails[3]}));

    const auto sent = sentCodes(server);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(emails[i]);
        const Asked& a = asked[emails[i]];
        EXPECT_GT(a.refused, 0);
        // Past the kept codes, and each one in the outbox; a refusal sends nothing.
        EXPECT_GT(a.sent, static_cast<int>(AccountStore::kResetCodesKept));
        ASSERT_EQ(sent.count(emails[i]), 1u);
        EXPECT_EQ(sent.at(emails[i]).size(), static_cast<std::size_t>(a.sent));
        // At most the count of each of the double's minutes the requests spanned.
        const double seconds = std::chrono::duration<double>(a.last - a.first).count();
        const double minute = AccountEndpoint::kResetWindowSeconds / server.clockScale();
        EXPECT_LE(a.sent, static_cast<int>((seconds / minute + 1) * AccountEndpoint::kResetCodesPerWindow))
            << a.sent << " codes in " << seconds << " s";
    }
    // The accounts' ids are their order of creation.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(storedCodes(server, i + 1), AccountStore::kResetCodesKept) << emails[i];

    // The other player asks for a code; wrong codes come: with the victim's newest code's tag,
    // without a tag, with a tag of no code. The victim's codes end after their tries.
    const core::Amf otherAsked = client.auth("getResetPasswordCode", "email=other@example.ru");
    ASSERT_TRUE(otherAsked.get("status").toBool()) << otherAsked.get("error").toString();
    const std::string otherCode = sentCodes(server).at("other@example.ru").back();
    const std::string victimNewest = sent.at(emails[0]).back();
    const std::string victimKept = sent.at(emails[0])[sent.at(emails[0]).size() - 2];
    for (int i = 0; i < AccountStore::kResetCodeTries; ++i)
        for (const std::string& wrong :
             {wrongSecret(victimNewest), std::string("0000"),
              std::string(AccountStore::kResetTagLength + AccountStore::kResetSecretLength, 'f')}) {
            const core::Amf r =
                client.auth("confirmResetPasswordCode", "resetCode=" + wrong + "&newPassword=wrong-pass");
            EXPECT_FALSE(r.get("status").toBool());
            EXPECT_EQ(r.get("error").toString(), qm::devserver::text::kBadResetCode);
        }
    EXPECT_EQ(storedCodes(server, 1), 0u);
    const core::Amf ended =
        client.auth("confirmResetPasswordCode", "resetCode=" + victimKept + "&newPassword=taken-pass");
    EXPECT_FALSE(ended.get("status").toBool()) << "the victim's codes ended after their wrong tries";

    // The other player's reset works, and so does a newest code of a flooded account.
    const core::Amf reset =
        client.auth("confirmResetPasswordCode", "resetCode=" + otherCode + "&newPassword=other-new");
    EXPECT_TRUE(reset.get("status").toBool()) << reset.get("error").toString();
    EXPECT_TRUE(client.auth("login", "email=other@example.ru&password=other-new").get("status").toBool());
    const core::Amf flooded = client.auth(
        "confirmResetPasswordCode", "resetCode=" + sent.at(emails[1]).back() + "&newPassword=a-new-pass");
    EXPECT_TRUE(flooded.get("status").toBool()) << flooded.get("error").toString();
    EXPECT_TRUE(client.auth("login", "email=a@example.ru&password=a-new-pass").get("status").toBool());

    // The codes are kept across a restart.
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start()) << server.stderrText();
    const core::Amf afterRestart =
        qm::test::request(server.baseUrl() + "/auth.php?action=confirmResetPasswordCode&output=amf",
                          server.caFile(),
                          "resetCode=" + sent.at(emails[2]).back() + "&newPassword=b-new-pass")
            .amf();
    EXPECT_TRUE(afterRestart.get("status").toBool()) << afterRestart.get("error").toString();
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

}  // namespace password_reset_flood_tests
