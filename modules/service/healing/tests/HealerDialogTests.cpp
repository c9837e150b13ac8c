// The healer dialog and its injury rows: the reply matched by its sequence number, the rows the
// healer may or may not treat, the time label, the cell's item information, the selection and
// the sums it drives, the offer with its money check and the confirmed free heal.

#include "modules/service/healing/tests/HealingFixture.h"

#include "core/utils/Format.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "modules/buffs/GUIBuffData.h"
#include "modules/service/healing/InjuryCheckBox.h"

namespace qm::test {
namespace {

// The tests play the server's side: ask() sends the request, reply() posts the answer on the event
// bus, and toggle() and press() stand for the healer's clicks. With the fixture's skill of 120 %
// the torn wound, raw price 90, costs the healer 108.
class HealerDialogTest : public HealingFixture {
protected:
    void SetUp() override {
        HealingFixture::SetUp();
        dialog = gui->getHealerDialog();
        ASSERT_TRUE(dialog);
    }
    void TearDown() override {
        dialog.reset();
        HealingFixture::TearDown();
    }
    void ask() { dialog->requestHealInfo(BaseUser(person("Пациент"))); }
    // The default seq of -100 is a marker for "the number the dialog is waiting for now"; other
    // values, -1 included, are sent as they are. The flush at the end delivers the posted event
    // before the test looks at the dialog.
    void reply(const AmfLongMap<Injury>& injuries, int myRank = 1, int seq = -100) {
        Model::getInstance()->post(BusEvent::kHealInfo,
                                   {{"seq", seq == -100 ? dialog->getHealInfoSeq() : seq},
                                    {"status", true},
                                    {"healMult", 50},
                                    {"healRank", 1},
                                    {"myHealRank", myRank},
                                    {"injuries", injuries}});
        flush();
    }
    /// The torn wound (healable by rank 1) and the fracture (not).
    static AmfLongMap<Injury> twoInjuries() {
        AmfLongMap<Injury> injuries;
        // Rank 1 goes with quality 2, which the torn wound's item has; the fracture's item has
        // quality 4. The ids 1000 and 1001 are the injuries' own ids, which the offer sends back,
        // as opposed to the template ids 7 and 8.
        injuries[0] = injury(1000, kTornTpl, kTorn, 11520);
        injuries[1] = injury(1001, kFractureTpl, kFracture, 3600);
        return injuries;
    }
    void toggle(int index) {
        const auto& row = dialog->getEntries().at(index).row;
        // The event goes straight to the dialog with the row's inner widget as the sender. It
        // therefore arrives even for a row whose inner widget has no target, which lets a test
        // check that the dialog itself refuses such a row.
        dialog->onWidgetEvent(row->getInner().get(), InjuryCheckBox::kRowEventId, GUIWidget::kUiClicked,
                              UiEventPoint{});
        flush();
    }
    std::shared_ptr<GUIHealerDialog> dialog;
};

TEST_F(HealerDialogTest, RowsTheHealerCanAndCannotTreat) {
    ask();
    reply(twoInjuries());
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->getName(), "healerDialog");
    ASSERT_EQ(dialog->getEntries().size(), 2u);
    const auto& healable = dialog->getEntries().at(0).row;
    const auto& other = dialog->getEntries().at(1).row;
    EXPECT_TRUE(healable->isChecked());
    EXPECT_EQ(healable->getBox()->getOpacity(), 255);
    // Clicks on a healable row are sent to the dialog; the other row has no target, so its clicks
    // lead nowhere.
    EXPECT_EQ(healable->getInner()->getTarget(), dialog.get());
    EXPECT_EQ(healable->getInner()->getEventId(), InjuryCheckBox::kRowEventId);
    EXPECT_EQ(healable->getBackgroundPrefix(),
              "static/data/gui/tilesets/general/buttons/btn_light_green_pressed_h74_");
    EXPECT_EQ(healable->getCell()->getCollectionItemTplId(), 0);
    EXPECT_FALSE(other->isChecked());
    EXPECT_FALSE(other->getCheckMark()->isVisible());
    EXPECT_EQ(other->getBox()->getOpacity(), 60);
    EXPECT_EQ(other->getInner()->getTarget(), nullptr);
    // The tag is the row's index in the reply, here 1.
    EXPECT_EQ(other->getInner()->getTag(), 1);
    EXPECT_EQ(other->getBackgroundPrefix(),
              "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h74_");
    EXPECT_EQ(other->getTitleLabel()->getStoredText(), "Перелом");
    // Only the bare caption so far; the next test sees the remaining time appended after update().
    EXPECT_EQ(other->getTimeLabel()->getStoredText(), "Осталось");
    EXPECT_EQ(dialog->getStatusLabel()->getStoredText(), "Вы выбрали заклинаний для лечения: 1");

    // Pressing either cell opens the item information; the other row names its quality's item.
    for (const auto& [row, collection] :
         {std::make_pair(healable, 0), std::make_pair(other, int(kRankFourItem))}) {
        // The cell gets the click as its own sender and the main screen keeps the parameters it
        // was asked to show. The casts need the exact stored type: an id stored as something other
        // than int would throw, and so would an absent key.
        const auto& cell = row->getCell();
        cell->onWidgetEvent(cell.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        const EventParams& info = gui->getLastItemInfo();
        EXPECT_EQ(boost::any_cast<std::string>(info.at("place")), "healer");
        EXPECT_EQ(boost::any_cast<int>(info.at("npcId")), 0);
        EXPECT_EQ(boost::any_cast<int>(info.at("itemTplId")), row->getInjury().getItemTplId());
        // The healable row passes 0, the other one the collection item of the rank that goes with
        // quality 4, so the healer sees which item the treatment calls for.
        EXPECT_EQ(boost::any_cast<int>(info.at("collectionItemTplId")), collection);
        const auto buff = boost::any_cast<GUIBuffData>(info.at("buff"));
        EXPECT_EQ(buff.getId(), row->getInjury().getId());
        EXPECT_EQ(buff.getTargetNick(), "Пациент");
    }
}

TEST_F(HealerDialogTest, RowWithoutItemTemplateAndItsTimeLabel) {
    // A row built alone, without a dialog. Template 4242 is not in the item table, so the title
    // falls back to "no title" and the cell stays at item 0.
    InjuryCheckBox row(injury(5, 4242, kTorn, 90), 3, nullptr, 600);
    EXPECT_EQ(row.getTitleLabel()->getStoredText(), "no title");
    EXPECT_EQ(row.getCell()->getItemId(), 0);
    EXPECT_EQ(row.getCell()->getCollectionItemTplId(), 0);
    EXPECT_EQ(row.getInner()->getTag(), 3);
    row.update(0.f);
    const std::string shown = row.getTimeLabel()->getStoredText();
    // The expected text comes from the same formatter the label's time has to match, so the test
    // does not depend on how 90 seconds are worded.
    EXPECT_EQ(shown, "Осталось: " + Utils::formatDuration(90, false, 2));
    // Now 110 seconds past the expiry. The label keeps its last text and does not show a negative
    // time.
    now = kNow + 200;
    row.update(0.f);
    EXPECT_EQ(row.getTimeLabel()->getStoredText(), shown);
}

TEST_F(HealerDialogTest, NothingToHealShowsOnlyTheCloseButton) {
    AmfLongMap<Injury> injuries;
    // The fracture alone is above the healer's rank: the row is still listed, but with nothing to
    // choose the sums and both healing buttons are not built at all.
    injuries[0] = injury(1001, kFractureTpl, kFracture, 3600);
    ask();
    reply(injuries);
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_TRUE(dialog->isNothingToHeal());
    EXPECT_EQ(dialog->getStatusLabel()->getStoredText(),
              "У персонажа нет травм, которые вы могли бы вылечить!");
    EXPECT_EQ(dialog->getCostsSection()->getChildCount(), 0);
    EXPECT_EQ(dialog->getSumSection()->getChildCount(), 0);
    EXPECT_EQ(dialog->getProfitSection()->getChildCount(), 0);
    EXPECT_FALSE(dialog->getOfferButton());
    EXPECT_FALSE(dialog->getFreeHealButton());
    ASSERT_TRUE(dialog->getCloseDialogButton());
    EXPECT_EQ(dialog->getButtonsSection()->getChildCount(), 1);
    EXPECT_FALSE(dialog->getEntries().at(0).row->isChecked());
    press(*dialog, dialog->getCloseDialogButton());
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_TRUE(commands("healRequest").empty());
}

TEST_F(HealerDialogTest, ReplyMatchingOnlyByItsSequenceNumber) {
    ask();
    ASSERT_EQ(commands("healInfo").size(), 1u);
    EXPECT_EQ(commands("healInfo")[0].get("nick").toString(), "Пациент");
    // The number before the awaited one stands for an answer to an older request. It is ignored
    // and the wait goes on.
    reply(twoInjuries(), 1, dialog->getHealInfoSeq() - 1);
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_TRUE(dialog->isWaiting());
    // A reply without injuries leaves the dialog closed and no longer listening.
    reply(AmfLongMap<Injury>());
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_FALSE(dialog->isWaiting());
    // The right number comes too late here: the empty reply has already ended the wait.
    reply(twoInjuries(), 1, dialog->getHealInfoSeq());
    EXPECT_FALSE(dialog->isOpen());
    // A refused command leaves nothing to wait for.
    sendResult = -1;
    ask();
    EXPECT_FALSE(dialog->isWaiting());
    reply(twoInjuries(), 1, -1);
    EXPECT_FALSE(dialog->isOpen());
}

TEST_F(HealerDialogTest, DeselectingEveryRowZeroesTheSumsAndDisablesBothButtons) {
    ask();
    reply(twoInjuries());
    // Rows that can be treated start checked, so one toggle clears the whole selection.
    toggle(0);
    EXPECT_FALSE(dialog->getEntries().at(0).row->isChecked());
    EXPECT_EQ(dialog->getCosts(), 0);
    EXPECT_EQ(dialog->getPatientPrice(), 0);
    EXPECT_EQ(dialog->getRequestedSum()->getMoney(), 0);
    EXPECT_EQ(dialog->getStatusLabel()->getStoredText(), "Вы можете излечить игрока");
    // press() calls the dialog's handler directly and does not ask whether the button is enabled,
    // so the dialog has to ignore both clicks itself.
    press(*dialog, dialog->getOfferButton());
    press(*dialog, dialog->getFreeHealButton());
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_TRUE(commands("healRequest").empty());
    // The message window may not exist yet, hence the null check before isOpen().
    EXPECT_FALSE(gui->getMessageWindow() && gui->getMessageWindow()->isOpen());
    // A row the healer cannot treat never toggles.
    toggle(1);
    EXPECT_FALSE(dialog->getEntries().at(1).row->isChecked());
}

TEST_F(HealerDialogTest, ToggleAfterTypingResetsTheAskedSum) {
    ask();
    reply(twoInjuries());
    // A typed sum lasts only until the selection changes. Two toggles restore the same selection,
    // yet the sum returns to the suggested 76 and not to 500. 76 equals the mean of 108 and 45,
    // which is 50 % of the raw 90, truncated.
    dialog->getRequestedSum()->setMoney(500, false);
    toggle(0);
    toggle(0);
    EXPECT_EQ(dialog->getRequestedSum()->getMoney(), 76);
    EXPECT_EQ(dialog->getStatusLabel()->getStoredText(), "Вы выбрали заклинаний для лечения: 1");
}

TEST_F(HealerDialogTest, OfferChecksTheCostsAndSendsTheTypedSum) {
    ask();
    reply(twoInjuries());
    // The healer pays the costs of 108, so 107 stops the offer with an alert and 108 lets it
    // through.
    data().m_money = 107;
    press(*dialog, dialog->getOfferButton());
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_TRUE(commands("healRequest").empty());

    data().m_money = 108;
    // A sum below the costs is allowed: the profit shows 0 instead of -68, and the typed 40 is
    // sent unchanged.
    dialog->getRequestedSum()->setMoney(40, false);
    dialog->updateProfit();
    EXPECT_EQ(dialog->getProfit(), 0);
    press(*dialog, dialog->getOfferButton());
    ASSERT_EQ(commands("healRequest").size(), 1u);
    // Copied, because commands() returns a temporary vector and a reference into it would not
    // outlive this line.
    const core::Amf sentOffer = commands("healRequest")[0];
    EXPECT_EQ(sentOffer.get("nick").toString(), "Пациент");
    EXPECT_EQ(sentOffer.get("cost").toInt(), 40);
    ASSERT_EQ(sentOffer.get("injuries").size(), 1);
    // Only the checked row goes out, under the injury's own id.
    EXPECT_EQ(sentOffer.get("injuries").get(0).toInt(), 1000);
    EXPECT_FALSE(dialog->isOpen());
}

TEST_F(HealerDialogTest, FreeHealAsksFirstAndSendsCostZero) {
    ask();
    reply(twoInjuries());
    press(*dialog, dialog->getFreeHealButton());
    ASSERT_TRUE(gui->getMessageWindow() && gui->getMessageWindow()->isOpen());
    const std::vector<std::string> texts = richTexts(*gui->getMessageWindow());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Вы уверены, что хотите излечить игрока себе в убыток?"),
              texts.end());
    // Answering no closes nothing but the question: the dialog keeps its selection and the button
    // can be pressed again.
    ASSERT_TRUE(pressInMessage("Нет"));
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_TRUE(commands("healRequest").empty());

    press(*dialog, dialog->getFreeHealButton());
    ASSERT_TRUE(pressInMessage("Да"));
    ASSERT_EQ(commands("healRequest").size(), 1u);
    // The cost is 0 whatever stands in the sum field.
    EXPECT_EQ(commands("healRequest")[0].get("cost").toInt(), 0);
    EXPECT_FALSE(dialog->isOpen());
}

TEST_F(HealerDialogTest, WithoutOwnMultiplierFreeHealDoesNothingOfferStillWorks) {
    // Without the healer's own multiplier the costs are 0. The free heal then does not even ask,
    // while the offer still goes out with 22, half of 45 truncated.
    data().m_skills.clear();
    ask();
    reply(twoInjuries());
    EXPECT_EQ(dialog->getCosts(), 0);
    press(*dialog, dialog->getFreeHealButton());
    EXPECT_FALSE(gui->getMessageWindow() && gui->getMessageWindow()->isOpen());
    press(*dialog, dialog->getOfferButton());
    ASSERT_EQ(commands("healRequest").size(), 1u);
    EXPECT_EQ(commands("healRequest")[0].get("cost").toInt(), 22);
}

}  // namespace
}  // namespace qm::test
