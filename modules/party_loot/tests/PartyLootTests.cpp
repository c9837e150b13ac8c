// The party loot windows on the main screen in the world state: the loot rows and their votes,
// the leader's controls, rows matched by item id, the drop-mode options and the distribution
// window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUICheckBox.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/chat/GUILootPopup.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/party_loot/GUILootDistribution.h"
#include "modules/party_loot/GUIPartyItem.h"
#include "modules/party_loot/GUIPartyLootDialog.h"
#include "modules/party_loot/LootPage.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {
namespace {

using core::Amf;
using TextButton = Gui::Default::Button::Detail::ButtonWithTextImplFrame;

// The one item template of these tests. SetUp registers it with the title "Добыча", which the rows
// then show as the item name.
constexpr int kLootTpl = 7;

/// The text of the first label inside the widget.
std::string labelText(const std::shared_ptr<GUIWidget>& widget) {
    if (auto label = std::dynamic_pointer_cast<GUILabel>(widget)) return label->getText();
    if (auto frame = std::dynamic_pointer_cast<GUIFrame>(widget))
        for (const auto& child : frame->getChildren()) {
            // Goes depth first and passes over empty texts, so an icon or a blank label in front
            // of the real caption does not end the search.
            const std::string text = labelText(child);
            if (!text.empty()) return text;
        }
    return std::string();
}

// Each test fills the user's party record, posts the bus event that announces the change and
// flushes, then reads the widgets. Commands to the server are collected in sent, which tests clear
// before counting a new step.
class PartyLootTest : public UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        setItemTpls({{kLootTpl, {{1, std::string("Добыча")}}}});
        // The pass from loading to world comes before the two lookups, which search the main
        // screen by window name.
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        dialog = std::dynamic_pointer_cast<GUIPartyLootDialog>(gui->findChildByName("partyLootDialog", true, false));
        distribution =
            std::dynamic_pointer_cast<GUILootDistribution>(gui->findChildByName("lootDistrWindow", true, false));
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(distribution);
        // The same nick as the "Me" member built by party(), which lets the leader flag of that
        // member apply to the local player.
        data().name = "Me";
        // Drops whatever was sent while the main screen came up, so tests count only their own
        // commands.
        sent.clear();
    }
    void TearDown() override {
        // The fixture's own references go first, so they do not keep the two windows alive past
        // the teardown of the main screen.
        dialog.reset();
        distribution.reset();
        data().m_party.clear();
        gui->setState(MainGUI::kStateTornDown);
        UserModelFixture::TearDown();
    }
    // Field 2 holds the nick and field 15 the leader flag.
    static BaseUser member(const std::string& nick, bool leader) {
        BaseUser user;
        user.m_fields[2] = nick;
        user.m_fields[15] = leader;
        return user;
    }
    // place maps a drop mode to a count: {{"3", 2}} is two pieces under a vote. A vote of 0 means
    // the player has not voted yet.
    static PartyItem lootItem(const std::string& id, const Amf& place, int vote = 0) {
        return PartyItem(object({{"id", id}, {"itemTplId", kLootTpl}, {"place", place}, {"vote", vote}}));
    }
    /// A party led by the leader nick, with the items and the drop mode, read as event 128 does.
    void party(const std::string& leader, int dropMode, const std::vector<PartyItem>& items) {
        // The record is filled completely before the event is posted, because the event carries no
        // data and listeners have to read the party from the user. Any leader name other than "Me"
        // or "Ann" gives a party without a leader.
        PartyVO& p = data().m_party;
        p.setId("party-1");
        p.setMembers({member("Me", leader == "Me"), member("Ann", leader == "Ann")});
        p.setDropMode(dropMode);
        // Keyed by item id: the order of the argument does not matter, and of two items with one
        // id the later stays.
        AmfMap<PartyItem> map;
        for (const PartyItem& item : items) map[item.getId()] = item;
        p.setItems(map);
        Model::getInstance()->post(BusEvent::kPartyChanged, {});
        flush();
    }
    // This is the page's live vector, not a copy. An index may mean another row after an item is
    // added or removed.
    const std::vector<std::shared_ptr<GUIPartyItem>>& rows() const { return dialog->getLootPage()->getRows(); }
    /// The captions of a row's controls, left to right (buttons and labels).
    static std::vector<std::string> controls(const GUIPartyItem& row) {
        // Buttons come out in square brackets and labels bare, so an expected list also tells
        // which kind of control is shown. Other children are skipped.
        std::vector<std::string> out;
        for (const auto& child : row.getControls()->getChildren()) {
            if (auto button = std::dynamic_pointer_cast<TextButton>(child))
                out.push_back("[" + button->getLabel()->getText() + "]");
            else if (auto label = std::dynamic_pointer_cast<GUILabel>(child))
                out.push_back(label->getText());
        }
        return out;
    }
    static void press(const std::shared_ptr<GUIWidget>& button) {
        // A fatal assertion leaves only this helper. With an empty button the test is marked
        // failed, but the caller goes on with its next line.
        ASSERT_TRUE(button);
        // Calls the widget's handler directly with a click code, so the button needs no position
        // on screen and the dialog need not be open.
        button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        flush();
    }
    // The index counts all children of the controls frame, while controls() leaves some out. The
    // two agree only where the row holds nothing but buttons and labels.
    std::shared_ptr<GUIWidget> controlAt(const GUIPartyItem& row, int index) const {
        return std::dynamic_pointer_cast<GUIWidget>(row.getControls()->getChildAt(index));
    }
    std::vector<Amf> commands(const std::string& name) const {
        std::vector<Amf> out;
        // Keeps the order of sending and leaves sent as it is, so repeated calls without a clear
        // see the older commands again.
        for (const Amf& command : sent)
            if (command.get("cmd").toString() == name) out.push_back(command);
        return out;
    }
    void clickOption(int index) {
        // The page gets the click as its option would report it, with the option as sender and its
        // index as the event id. An index without an option throws from at().
        dialog->getOptionPage()->onWidgetEvent(dialog->getOptionPage()->getOptions().at(index).get(), index,
                                               GUIWidget::kUiClicked, UiEventPoint{});
        flush();
    }
    std::vector<bool> checks() const {
        std::vector<bool> out;
        for (const auto& [index, option] : dialog->getOptionPage()->getOptions()) out.push_back(option->isChecked());
        return out;
    }

    std::shared_ptr<GUIPartyLootDialog> dialog;
    std::shared_ptr<GUILootDistribution> distribution;
};

TEST_F(PartyLootTest, RowsShowCountVotesAndWhatIsListed) {
    // Five items give three rows. "c" is in random mode and "d" has two place entries, so both are
    // left out; "a", "b" and "e" remain, in id order.
    party("Ann", 3,
          {lootItem("a", places({{"3", 2}})), lootItem("b", places({{"3", 1}}), 2), lootItem("c", places({{"1", 1}})),
           lootItem("d", places({{"2", 1}, {"3", 1}})), lootItem("e", places({{"x", 4}}))});
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_EQ(dialog->getLootPage()->getList()->getItemCount(), 3);
    // This reference is used again after the item event below, which relies on the update going
    // into the existing row object instead of replacing it.
    const GUIPartyItem& vote = *rows()[0];
    EXPECT_EQ(vote.getItem().getId(), "a");
    EXPECT_EQ(vote.getCell()->getCount(), 2);
    EXPECT_EQ(vote.getNameLabel()->getText(), "Добыча");
    EXPECT_EQ(controls(vote), (std::vector<std::string>{"[Нужно]", "[Не откажусь]", "[Отказаться]"}));
    EXPECT_EQ(controls(*rows()[1]), (std::vector<std::string>{"Вы уже проголосовали: Нужно"}));
    // A key that is no number: listed, no controls.
    EXPECT_EQ(rows()[2]->getItem().getId(), "e");
    EXPECT_EQ(rows()[2]->getDropMode(), 0);
    EXPECT_TRUE(controls(*rows()[2]).empty());

    // The vote values in button order, which are not ascending: "Нужно" sends 2, "Не откажусь" 3
    // and "Отказаться" 1.
    const int votes[] = {2, 3, 1};
    for (int i = 0; i < 3; ++i) {
        // Cleared before each press, so the size check proves that one click sends exactly one
        // vote.
        sent.clear();
        press(controlAt(vote, i));
        // Fatal on purpose: the next lines index the first command, which must exist.
        ASSERT_EQ(commands("voteForItem").size(), 1u) << i;
        EXPECT_EQ(commands("voteForItem")[0].get("itemId").toString(), "a");
        EXPECT_EQ(commands("voteForItem")[0].get("vote").toInt(), votes[i]);
    }
    // The vote shows once the item comes back with it (event 131), not on the click.
    EXPECT_EQ(controls(vote).size(), 3u);
    // The same id and count come back with vote 3, so the three buttons give way to the text for
    // "Не откажусь".
    Model::getInstance()->post(BusEvent::kPartyItemChanged, {{"item", lootItem("a", places({{"3", 2}}), 3)}});
    flush();
    EXPECT_EQ(controls(vote), (std::vector<std::string>{"Вы уже проголосовали: Не откажусь"}));
}

TEST_F(PartyLootTest, LeaderModeControlsFollowTheLeadership) {
    party("Me", 2, {lootItem("a", places({{"2", 1}}))});
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(controls(*rows()[0]), (std::vector<std::string>{"[Выбрать получателя предмета]"}));
    ASSERT_TRUE(rows()[0]->getRecipientButton());

    // The same item under another leader: the row must swap the button for the waiting text and
    // also let go of its recipient button.
    party("Ann", 2, {lootItem("a", places({{"2", 1}}))});
    EXPECT_EQ(controls(*rows()[0]), (std::vector<std::string>{"Ожидайте, добычу распределяет лидер группы"}));
    EXPECT_FALSE(rows()[0]->getRecipientButton());

    // The lead passes without a rebuild: opening the dialog shows the button.
    data().m_party.setMembers({member("Me", true), member("Ann", false)});
    dialog->open();
    flush();
    EXPECT_EQ(controls(*rows()[0]), (std::vector<std::string>{"[Выбрать получателя предмета]"}));

    // The button hands the row to the loot popup, which opens.
    press(rows()[0]->getRecipientButton());
    ASSERT_TRUE(gui->getLootPopup());
    // Compares pointers: the popup must hold this very row, not another one built for the same
    // item.
    EXPECT_EQ(gui->getLootPopup()->getItem(), rows()[0]);
    dialog->close();
    flush();
}

TEST_F(PartyLootTest, RowsAreMatchedByItemId) {
    party("Ann", 3, {lootItem("a", places({{"3", 2}})), lootItem("b", places({{"3", 5}}))});
    ASSERT_EQ(rows().size(), 2u);
    // A vote on "b" goes to "b".
    press(controlAt(*rows()[1], 0));
    ASSERT_EQ(commands("voteForItem").size(), 1u);
    EXPECT_EQ(commands("voteForItem")[0].get("itemId").toString(), "b");

    // New data of "b" updates its row only: the count and the vote.
    Model::getInstance()->post(BusEvent::kPartyItemChanged, {{"item", lootItem("b", places({{"3", 4}}), 1)}});
    flush();
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[0]->getItem().getId(), "a");
    EXPECT_EQ(controls(*rows()[0]).size(), 3u);
    EXPECT_EQ(rows()[1]->getCell()->getCount(), 4);
    EXPECT_EQ(controls(*rows()[1]), (std::vector<std::string>{"Вы уже проголосовали: Отказаться"}));

    // An unlisted id adds a row.
    Model::getInstance()->post(BusEvent::kPartyItemChanged, {{"item", lootItem("c", places({{"3", 1}}))}});
    flush();
    EXPECT_EQ(rows().size(), 3u);

    // 132 takes the one row from the rows and the list; an unknown id changes nothing.
    dialog->getLootPage()->removeItem("a");
    dialog->getLootPage()->removeItem("zz");
    // Rows and list are checked separately because the page keeps both. A removal that reached
    // only one of them would show here.
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(dialog->getLootPage()->getList()->getItemCount(), 2);
    EXPECT_FALSE(dialog->getLootPage()->findItem("a"));
    EXPECT_TRUE(dialog->getLootPage()->findItem("b"));

    // The party dissolved (129): no rows, no option checked.
    data().m_party.clear();
    Model::getInstance()->post(BusEvent::kPartyReset, {});
    flush();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(dialog->getLootPage()->getList()->getItemCount(), 0);
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false}));
}

TEST_F(PartyLootTest, OptionsFollowThePartyAndOnlyTheLeaderChangesThem) {
    party("Me", 2, {});
    // The option index is the drop mode less one: mode 2 checks option 1, and mode 3 would check
    // option 2.
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false}));
    const auto& options = dialog->getOptionPage()->getOptions();
    EXPECT_EQ(options.at(0)->getTitleLabel()->getText(), "Случайное");
    EXPECT_EQ(options.at(1)->getTitleLabel()->getText(), "Определяет лидер");
    EXPECT_EQ(options.at(2)->getTitleLabel()->getText(), "Голосование");
    const cocos2d::ccColor3B green = Gui::getNamedColor("green");
    const cocos2d::ccColor3B standart = Gui::getNamedColor("standart");
    for (int i = 0; i < 3; ++i) {
        // The option in force has its title and description in green, and the other two options
        // use the standard colour.
        const cocos2d::ccColor3B want = i == 1 ? green : standart;
        for (const auto& label : {options.at(i)->getTitleLabel(), options.at(i)->getDescriptionLabel()}) {
            const cocos2d::ccColor3B colour = label->getColor();
            // Compared as lists of ints, so a failure prints the three colour components as
            // numbers.
            EXPECT_EQ(std::vector<int>({colour.r, colour.g, colour.b}), std::vector<int>({want.r, want.g, want.b}))
                << i;
        }
    }
    // The stacked options: "Случайное" on top, "Голосование" at the bottom.
    dialog->open();
    flush();
    // The positions are read right after this, so the layout is brought up to date first. In
    // cocos2d y grows upwards, and the upper option therefore has the larger value.
    dialog->getOptionPage()->updateLayout();
    EXPECT_GT(options.at(0)->getY(), options.at(1)->getY());
    EXPECT_GT(options.at(1)->getY(), options.at(2)->getY());

    // The checked option sends nothing; another sends its mode and moves no check.
    clickOption(1);
    EXPECT_TRUE(commands("changePartyDropMode").empty());
    clickOption(2);
    ASSERT_EQ(commands("changePartyDropMode").size(), 1u);
    // Option index 2 stands for mode 3, so the value sent is one more than the index clicked.
    EXPECT_EQ(commands("changePartyDropMode")[0].get("dropMode").toInt(), 3);
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false}));
    // Only the server's answer moves the check. Until it arrives the old option stays checked,
    // which the line before proves.
    postServerData(event("partyDropModeChanged", {{"dropMode", Amf(3)}}));
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, true}));

    // A member's click sends nothing.
    sent.clear();
    // Mode 3 checks option 2, so the click on option 0 is a real change. Nothing being sent is
    // then due to the missing leadership and not to clicking the checked option.
    party("Ann", 3, {});
    clickOption(0);
    EXPECT_TRUE(commands("changePartyDropMode").empty());
    dialog->close();
    flush();
}

TEST_F(PartyLootTest, TheCaptionFrameShowsTheShownPage) {
    dialog->open();
    flush();
    // Looks the frame up anew on each call, so it can be used again after the page changes. It
    // gives "?" unless the frame holds exactly one child and that child is a label, which also
    // catches a caption added beside the old one.
    const auto caption = [this] {
        const auto& frame = dialog->getSheet()->getCaption();
        if (!frame || frame->getChildren().size() != 1) return std::string("?");
        auto label = std::dynamic_pointer_cast<GUILabel>(frame->getChildren().front());
        return label ? label->getText() : std::string("?");
    };
    EXPECT_EQ(caption(), "Распределение добычи");
    dialog->getSheet()->selectPage(dialog->getOptionPage());
    flush();
    EXPECT_EQ(caption(), "Способ распределения добычи");
    dialog->close();
    flush();
}

TEST_F(PartyLootTest, DistributionSendsThePickedCountOrAll) {
    const PartyItem item = lootItem("a", places({{"2", 7}}));
    struct Case {
        const char* button;
        int picked;  // 0: the picker untouched
        int cnt;     // -1: nothing sent
    };
    // With 7 pieces on offer, "all" ignores the picker and sends 7, and "distribute" sends what
    // the picker shows: 1 if untouched, 5 if set to 5. "cancel" sends nothing even with 3 picked,
    // and neither does closing the window.
    const Case cases[] = {{"all", 0, 7}, {"distribute", 0, 1}, {"distribute", 5, 5}, {"cancel", 3, -1}, {"close", 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        sent.clear();
        gui->openLootDistribution("Ann", item, 7);
        flush();
        ASSERT_TRUE(distribution->isOpen());
        EXPECT_EQ(labelText(distribution->getAllButton()), "Все(7)");
        // Checked on each pass: the 5 or 3 picked in an earlier case must not carry over to the
        // next opening.
        EXPECT_EQ(distribution->getCountPicker()->getCount(), 1);
        if (c.picked) distribution->getCountPicker()->setCount(c.picked);
        const std::string which = c.button;
        if (which == "close") {
            distribution->close();
        } else {
            const auto& button = which == "all"          ? distribution->getAllButton()
                                 : which == "distribute" ? distribution->getDistributeButton()
                                                         : distribution->getCancelButton();
            // The click goes to the window's handler with the button as sender, and the window
            // tells its buttons apart by that pointer.
            distribution->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        }
        flush();
        EXPECT_FALSE(distribution->isOpen());
        // A closed window keeps neither its content nor its picker, so every opening builds them
        // again.
        EXPECT_TRUE(distribution->getContent()->getChildren().empty());
        EXPECT_FALSE(distribution->getCountPicker());
        const auto drops = commands("dropToPartyMember");
        if (c.cnt < 0) {
            EXPECT_TRUE(drops.empty());
            continue;
        }
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0].get("itemId").toString(), "a");
        EXPECT_EQ(drops[0].get("nick").toString(), "Ann");
        EXPECT_EQ(drops[0].get("cnt").toInt(), c.cnt);
    }
    // A second setup while open refills the window for the new item.
    gui->openLootDistribution("Ann", item, 7);
    // Opened for another player and item with no close in between. Everything checked below must
    // come from this second call.
    gui->openLootDistribution("Bob", lootItem("b", places({{"2", 3}})), 3);
    flush();
    EXPECT_EQ(labelText(distribution->getAllButton()), "Все(3)");
    // Five children are one full set. Content added to that of the first call would give a larger
    // number.
    EXPECT_EQ(distribution->getContent()->getChildren().size(), 5u);
    EXPECT_EQ(distribution->getNick(), "Bob");
    distribution->close();
    flush();
}

}  // namespace
}  // namespace qm::test
