// The injury arithmetic: started hours, the quality factor, the clamp of run-out injuries, missing
// templates, the worked example through the healer dialog, the single truncation of the self-heal
// total against the dialog's per-term sums, and the money check's bank alert.

#include "modules/service/healing/HealPrices.h"
#include "modules/service/healing/tests/HealingFixture.h"

#include <limits>

#include "gui/GUIMoney.h"

namespace qm::test {
namespace {

class HealPricesTest : public HealingFixture {
protected:
    /// The dialog filled from a reply with those injuries and rates.
    std::shared_ptr<GUIHealerDialog> healerWith(const AmfLongMap<Injury>& injuries, int myRank, int rank,
                                                int mult) {
        // The sequence number is read only after the request has set it. A reply with another
        // number would not match, and the dialog would not be filled.
        auto dialog = gui->getHealerDialog();
        dialog->requestHealInfo(BaseUser(person("Пациент")));
        Model::getInstance()->post(BusEvent::kHealInfo, {{"seq", dialog->getHealInfoSeq()},
                                                         {"status", true},
                                                         {"healMult", mult},
                                                         {"healRank", rank},
                                                         {"myHealRank", myRank},
                                                         {"injuries", injuries}});
        flush();
        return dialog;
    }
};

// The cases sit on the edges of the hour rounding: 3601 s already start a second hour, while 7200
// s are exactly two. The worked example is 3.2 hours, so 4 * 10 * 2.25 = 90, and the plain item
// with factor 1 costs 40 for the same time. The unknown id 4242 is tried once as item and once as
// injury, because either one alone must bring the price to 0.
TEST_F(HealPricesTest, RawPriceByHoursQualityAndTemplates) {
    struct Case {
        const char* what;
        double left;
        int itemTplId;
        int injuryId;
        double price;
    } cases[] = {
        {"3601 s are two started hours", 3601, kTornTpl, kTorn, 2 * 10 * 2.25},
        {"7200 s are two hours", 7200, kTornTpl, kTorn, 2 * 10 * 2.25},
        {"1 s is one hour", 1, kTornTpl, kTorn, 10 * 2.25},
        {"the worked example", 11520, kTornTpl, kTorn, 90},
        {"quality 0: factor 1", 11520, kPlainTpl, kPlain, 40},
        {"run out: nothing", -100, kTornTpl, kTorn, 0},
        {"unknown item template", 11520, 4242, kTorn, 0},
        {"unknown injury template", 11520, kTornTpl, 4242, 0},
    };
    const World* world = World::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expiry is given relative to kNow, so the cases hold only while the server time
        // stands at kNow; a drift of two seconds would turn 3601 s into one hour.
        EXPECT_DOUBLE_EQ(Healing::rawInjuryPrice(kNow + c.left, c.injuryId, world->getItemTpl(c.itemTplId)),
                         c.price);
    }
}

TEST_F(HealPricesTest, WorkedExampleCostsPatientPriceAskedSumAndProfit) {
    AmfLongMap<Injury> injuries;
    injuries[0] = injury(1000, kTornTpl, kTorn, 11520);
    auto dialog = healerWith(injuries, 1, 1, 50);
    ASSERT_TRUE(dialog->isOpen());
    // The raw price is 90. The healer's 120 percent makes it 108 and the patient's 50 percent
    // makes it 45.
    EXPECT_EQ(dialog->getCosts(), 108);
    EXPECT_EQ(dialog->getPatientPrice(), 45);
    ASSERT_TRUE(dialog->getRequestedSum());
    // The midpoint of 108 and 45 is 76.5, truncated to 76.
    EXPECT_EQ(dialog->getRequestedSum()->getMoney(), 76);
    EXPECT_EQ(dialog->getTax(), 10);
    // The tax is taken from what exceeds the costs, not from the whole sum: 200 - 108 leaves 92,
    // less 10 percent is 82.8, shown as 82. A sum at or below the costs gives 0 and never a loss.
    for (auto [asked, profit] : std::vector<std::pair<int, int>>{{200, 82}, {100, 0}, {108, 0}, {76, 0}}) {
        dialog->getRequestedSum()->setMoney(asked, false);
        dialog->updateProfit();
        EXPECT_EQ(dialog->getProfit(), profit) << asked;
    }
    // The getters alone would not prove that the labels were rebuilt, so the sums are also looked
    // up in the section's rich texts.
    const std::vector<std::string> texts = richTexts(*dialog->getCostsSection());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "{MONEY 108,1}"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "{MONEY 45,1}"), texts.end());
    // The patient's multiplier applies only when his own rank treats the quality.
    dialog->close();
    // The patient has heal rank 0 here, so his 50 percent is not applied and he would pay the full
    // 90.
    dialog = healerWith(injuries, 1, 0, 50);
    EXPECT_EQ(dialog->getPatientPrice(), 90);
    dialog->close();
    dialog = healerWith(injuries, 2, 2, 50);
    EXPECT_EQ(dialog->getPatientPrice(), 45);
    // Without the healer's own multiplier the treatment costs nothing.
    dialog->close();
    // The patient still pays 45, so the midpoint falls to 22.5 and is shown as 22.
    data().m_skills.clear();
    dialog = healerWith(injuries, 1, 1, 50);
    EXPECT_EQ(dialog->getCosts(), 0);
    EXPECT_EQ(dialog->getRequestedSum()->getMoney(), 22);
}

TEST_F(HealPricesTest, SelfHealTruncatesOnceTheDialogPerTerm) {
    // Each injury's raw price is 35; at 130 % each term is 45.5.
    data().m_skills["injuryHealMult"] = 130.0;
    // 7000 s are two started hours, so the base part is 20 and the raw price of 35 means a factor
    // of 1.75.
    addInjuryBuff(21, kBruiseTpl, kBruise, 7000);
    addInjuryBuff(22, kScratchTpl, kScratch, 7000);
    auto window = gui->getHealRequested();
    ASSERT_TRUE(window);
    window->addRequest(offer("Лекарь", {21, 22}, 50));
    // Here the terms are added before truncation: 45.5 + 45.5 = 91.
    EXPECT_EQ(window->getSelfHealPrice(), 91);
    window->close();

    AmfLongMap<Injury> injuries;
    injuries[0] = injury(21, kBruiseTpl, kBruise, 7000);
    injuries[1] = injury(22, kScratchTpl, kScratch, 7000);
    auto dialog = healerWith(injuries, 1, 1, 130);
    // The dialog truncates each row first, 45 + 45 = 90, one less than the window for the same
    // injuries. Moving the truncation in either place would break one of the two expectations.
    EXPECT_EQ(dialog->getCosts(), 90);
    EXPECT_EQ(dialog->getPatientPrice(), 90);

    // Without the player's multiplier healing himself costs nothing.
    data().m_skills.clear();
    // The window was filled while the skill was still set, so the 0 shows that the price is worked
    // out at the call and not stored.
    EXPECT_EQ(window->getSelfHealPrice(), 0);
}

TEST_F(HealPricesTest, FarExpiriesStopAtTheLargestPriceInsteadOfOverflowing) {
    AmfLongMap<Injury> injuries;
    // 1e12 s are about 278 million hours, a raw price near 6.25 billion. Even half of that is
    // above the largest int, so each row reaches the limit alone and the second row tests the sum.
    injuries[0] = injury(1000, kTornTpl, kTorn, 1e12);
    injuries[1] = injury(1001, kTornTpl, kTorn, 1e12);
    auto dialog = healerWith(injuries, 1, 1, 50);
    EXPECT_EQ(dialog->getCosts(), std::numeric_limits<int>::max());
    EXPECT_EQ(dialog->getPatientPrice(), std::numeric_limits<int>::max());
    // Adding two largest ints as int would overflow and could turn the midpoint negative.
    EXPECT_EQ(dialog->getRequestedSum()->getMoney() >= 0, true);
    // The midpoint is not above the costs, so nothing is left to tax or to earn.
    EXPECT_EQ(dialog->getProfit(), 0);
    EXPECT_EQ(Healing::toPrice(-5.0), 0);
    EXPECT_EQ(Healing::addPrices(std::numeric_limits<int>::max(), 1), std::numeric_limits<int>::max());
}

TEST_F(HealPricesTest, MoneyCheckPassesAtTheAmountAndAlertsBelow) {
    // Exactly the amount asked first, so that check must pass without an alert and one more must
    // fail.
    data().m_money = 76;
    EXPECT_TRUE(Healing::checkHealMoney(76));
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(Healing::checkHealMoney(77));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Сообщение");
    EXPECT_EQ(alerts[0].text,
              "Недостаточно денег для лечения. Воспользуйтесь банком для пополнения своего счета.");
    ASSERT_EQ(alerts[0].buttons.size(), 1u);
    EXPECT_EQ(alerts[0].buttons.front().text, "Банк");
    EXPECT_EQ(alerts[0].buttons.front().style, "Green");
    // The tag is written as a number and not through MainGUI::kOpenBankTag, so a change of that
    // constant shows up here.
    EXPECT_EQ(alerts[0].buttons.front().tag, -63);
}

// The same fracture item is refused for rank 1 and accepted for rank 2, so the result depends on
// the rank and not on the item alone. A null template is refused even for the higher rank.
TEST_F(HealPricesTest, HealableByTheHealersRankQuality) {
    const World* world = World::getInstance();
    EXPECT_TRUE(Healing::isHealable(1, world->getItemTpl(kTornTpl)));
    EXPECT_FALSE(Healing::isHealable(1, world->getItemTpl(kFractureTpl)));
    EXPECT_TRUE(Healing::isHealable(2, world->getItemTpl(kFractureTpl)));
    EXPECT_FALSE(Healing::isHealable(3, world->getItemTpl(kTornTpl)));
    EXPECT_FALSE(Healing::isHealable(2, nullptr));
    // Both buffs carry the fracture injury but different items, and the higher id is added first.
    // Getting the item of buff 3 shows that the id decides and not the order of adding.
    addInjuryBuff(5, kFractureTpl, kFracture, 60);
    addInjuryBuff(3, kTornTpl, kFracture, 60);
    // The first buff by ascending id names the item.
    ASSERT_TRUE(Healing::findOwnInjuryItemTpl(kFracture));
    EXPECT_EQ(Healing::findOwnInjuryItemTpl(kFracture)->m_fields.getInt(0), kTornTpl);
    // Buff 3 has the torn item but not the torn injury, so the search goes by the injury id alone.
    EXPECT_FALSE(Healing::findOwnInjuryItemTpl(kTorn));
}

}  // namespace
}  // namespace qm::test
