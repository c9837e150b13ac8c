/*
 * Puts a known bank state on top of the collections fixture before each test and takes it away
 * afterwards. The helpers write to the World, the player's data or the command sender, and tests
 * call them again to replace single parts of that state. Widgets read it when they are created,
 * shown, updated or clicked, so the order of helper and widget calls matters. What the bank does
 * to the outside is collected in the vectors at the end.
 */
#pragma once
// The bank tests' fixture: the collections fixture (part templates 101 and up, the player's bag,
// commands recorded) with "paymentSettings", the bank's "settings", the player's id, reals, loan,
// money bonus and punishments, a session descriptor, a settable server time, the URL opener and
// the alerts recorded. Everything is reset after each test.

#include <string>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/collections/tests/CollectionsTestSupport.h"
#include "protocol/session/SessionDescriptor.h"

namespace qm::test {

class BankTest : public CollectionsTest {
protected:
    static constexpr int kDiscountId = 1;
    static constexpr int kBonusId = 2;
    static constexpr int kBonusItem = 105;
    static constexpr int kUid = 7;

    void SetUp() override {
        CollectionsTest::SetUp();
        // The discount collection needs two parts and the bonus collection one, so owning only A
        // leaves the first incomplete.
        setCollection({{"0", A}, {"1", B}}, {}, "Скидка", kDiscountId);
        setCollection({{"0", C}}, {}, "Сундук", kBonusId);
        setPayment(15, kBonusItem);
        setBankSettings("en", true);
        auto& d = user()->getData();
        d.m_id = kUid;
        d.m_real = 1000;
        // Both hooks are static and capture this fixture, so they have to be removed before it is
        // destroyed.
        Platform::setUrlOpener([this](const std::string& url) { urls.push_back(url); });
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text, const auto&, bool,
                                         bool) { alerts.emplace_back(title, text); });
        setSession("h");
        setServerTime(1000.0);
    }
    void TearDown() override {
        Platform::setUrlOpener(nullptr);
        MainGUI::setAlertObserver(nullptr);
        CommandSender::getInstance()->setSession(nullptr);
        auto& d = user()->getData();
        d.m_id = 0;
        d.m_loan = PropertyBag();
        d.m_maxLoan = 0;
        d.m_moneyBonus = UserMoneyBonus();
        d.m_punishments.clear();
        // This flushes the model, so it runs before the base fixture is torn down.
        setServerTime(0.0);
        CollectionsTest::TearDown();
    }

    // Replaces the whole settings record, so arguments left out return to their defaults instead
    // of keeping the last value. The %i in a URL marks the place of the player's id.
    void setPayment(int discountValue, int bonusItem, const std::string& pwUrl = "pay/wallet?uid=%i",
                    const std::string& smsUrl = "pay/sms?uid=%i") {
        store(&World::setPaymentSettings,
              PaymentSettings(object({{"discountCollection", kDiscountId},
                                      {"discountDescription", "Скидка на покупку"},
                                      {"discountValue", discountValue},
                                      {"bonusCollection", kBonusId},
                                      {"bonusDescription", "Сундук в подарок"},
                                      {"bonusItemTplId", bonusItem},
                                      {"minPayment", 500},
                                      {"pwUrl", pwUrl},
                                      {"smsUrl", smsUrl}})));
    }
    void setBankSettings(const std::string& mode, bool loanPage) {
        store(&World::setSettings, Settings(object({{"globalStoreNpc", kStoreNpc},
                                                    {"bankMode", mode},
                                                    {"loanValidity", 604800.0},
                                                    {"showLoanPageOnMobile", loanPage}})));
    }
    static void setSession(const std::string& gameDomain) {
        CommandSender::getInstance()->setSession(SessionDescriptor::fromReply(
            object({{"game_domain", gameDomain}, {"info_domain", "https://site"}})));
    }
    // The clock is set the way a server response sets it, from its "time" field. The flush then
    // delivers whatever that change has queued.
    static void setServerTime(double now) {
        CommandSender::getInstance()->onResponse(object({{"time", now}}));
        flush();
    }
    // Writes the player's data without a flush; a widget takes the bonus into account the next
    // time it reads it.
    static void setBonus(int bonus, double expireTime, int limit) {
        auto& b = user()->getData().m_moneyBonus;
        b.setValue(bonus);
        b.setExpireTime(expireTime);
        b.setLimit(limit);
    }
    // The loan is a property bag read by position: 0 is the amount, 1 the maximum and 3 the expiry
    // time. Position 2 is left unset here.
    static void setLoan(int amount, int max, double expireTime) {
        PropertyBag loan;
        const core::Amf record = object({{"amount", amount}, {"max", max}, {"expireTime", expireTime}});
        PropertyBag::readInt(loan, record, 0, "amount");
        PropertyBag::readInt(loan, record, 1, "max");
        PropertyBag::readDouble(loan, record, 3, "expireTime");
        user()->getData().m_loan = loan;
    }

    // URLs and alerts are kept in the order they came. The test framework builds a new fixture for
    // each test, so both start empty.
    std::vector<std::string> urls;
    std::vector<std::pair<std::string, std::string>> alerts;
};

}  // namespace qm::test
