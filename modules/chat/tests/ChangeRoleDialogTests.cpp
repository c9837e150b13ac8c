// The ship crew's role dialog: its choices by mode, the radio rows, the action button and the
// commands it sends.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChangeRoleDialog.h"
#include "modules/chat/tests/SocialFixture.h"

namespace qm::test {
namespace {

// One template id goes into the seaport settings, the crew roles and the party, so the three
// tables built below refer to the same crew.
constexpr int kCrewTpl = 7;

// A test fills the role table and the crew, opens the dialog through the gui, drives it with
// click() and reads the result from the dialog's row maps and the recorded commands. The last
// argument of openChangeRoleDialog picks the mode: 1 gives the assign button, 0 the swap button.
class ChangeRoleDialogTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        SeaportSettings seaport;
        seaport.m_fields.setInt(12, kCrewTpl);  // "partyTplId"
        store(&World::setSeaportSettings, std::move(seaport));
        // The cast gives null both for a missing widget and for one of another type. The fatal
        // assertion below then keeps the test body from running with a null dialog.
        dialog = std::dynamic_pointer_cast<GUIChangeRoleDialog>(
            gui->findChildByName("changeRoleDialog", true, false));
        ASSERT_TRUE(dialog);
    }

    /// The captain (id 1, code 1) and the crew roles 2.. of the titles given.
    void setRoles(const std::vector<std::string>& titles) {
        // Ids follow the position of the title, starting at 2 because the captain holds 1:
        // {"Боцман", "Кок"} become roles 2 and 3. An empty list leaves the captain's role alone in
        // the table.
        AmfLongMap<PartyRole> roles;
        auto put = [&roles](int id, const std::string& title, int code) {
            PropertyBag& role = roles[id].m_fields;
            role.setInt(0, id);
            role[1] = title;
            role.setInt(2, kCrewTpl);
            role.setInt(3, code);
            role[4] = std::string("static/data/gui/user_menu/setRole.png");
        };
        put(1, "Капитан", 1);
        for (std::size_t i = 0; i < titles.size(); ++i) put(static_cast<int>(i) + 2, titles[i], 0);
        store(&World::setPartyRoles, std::move(roles));
    }
    /// The player's crew: (nick, role id), the player "Я" its captain.
    void setCrew(const std::vector<std::pair<std::string, int>>& members) {
        std::vector<BaseUser> crew;
        crew.push_back(BaseUser(person("Я", {{"roleId", 1}, {"leader", true}})));
        for (const auto& member : members)
            crew.push_back(BaseUser(person(member.first, {{"roleId", member.second}})));
        // The reference edits the stored party in place, so the crew has to be set before the
        // dialog is opened.
        PartyVO& party = data().m_party;
        party.setId("p1");
        party.setTplId(kCrewTpl);
        party.setMembers(crew);
    }
    // The party id must match the one setCrew() gives the party. No role id is passed here; the
    // member's role is given in setCrew().
    static BaseUser member(const std::string& nick) { return BaseUser(person(nick, {{"partyId", "p1"}})); }

    std::vector<std::shared_ptr<GUIChangeRoleDialog::Row>> rows() const {
        std::vector<std::shared_ptr<GUIChangeRoleDialog::Row>> out;
        for (int i = 0; i < dialog->getList()->getItemCount(); ++i)
            out.push_back(
                std::dynamic_pointer_cast<GUIChangeRoleDialog::Row>(dialog->getList()->getItemAt(i)));
        return out;
    }
    /// The text of the first rich-text caption under the widget.
    static std::string captionOf(const cocos2d::CCNode& node) {
        for (const auto& child : node.getChildren()) {
            if (const auto* view = dynamic_cast<const GUIRichTextView*>(child.get())) return view->getText();
            const std::string inner = captionOf(*child);
            if (!inner.empty()) return inner;
        }
        return std::string();
    }
    // Calls the handler directly, without going through touch dispatch, so a click reaches even a
    // button that is not interactive. Rows pass kRowEventId, the buttons 0.
    void click(GUIWidget* sender, int id) {
        dialog->onWidgetEvent(sender, id, GUIWidget::kUiClicked, UiEventPoint{});
    }

    std::shared_ptr<GUIChangeRoleDialog> dialog;
};

TEST_F(ChangeRoleDialogTest, WithoutChoicesTheListIsEmptyAndTheButtonInert) {
    setRoles({});
    setCrew({{"Олег", 0}});
    gui->openChangeRoleDialog(member("Олег"), 1);
    EXPECT_TRUE(dialog->isOpen());
    // The captain's role is the one role in the table, and it is not offered.
    EXPECT_EQ(dialog->getList()->getItemCount(), 0);
    EXPECT_EQ(dialog->getList()->getHeight(), 0);
    ASSERT_TRUE(dialog->getAssignButton());
    EXPECT_FALSE(dialog->getSwapButton());
    EXPECT_EQ(dialog->getAssignButton()->getOpacity(), 127);
    EXPECT_FALSE(dialog->getAssignButton()->isInteractive());
    // The handler itself has to refuse when no row is checked: nothing is sent and the dialog
    // stays open.
    click(dialog->getAssignButton().get(), 0);
    EXPECT_TRUE(sentCommands("partyChangeRole").empty());
    EXPECT_TRUE(dialog->isOpen());
    const std::vector<std::string> texts = labelTexts(*dialog);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Изменить роль персонажа"), texts.end());
}

TEST_F(ChangeRoleDialogTest, RowsActAsARadioGroupAndAssignSendsTheCheckedRole) {
    setRoles({"Боцман", "Кок", "Юнга", "Штурман", "Лекарь", "Канонир"});
    setCrew({{"Олег", 0}});
    gui->openChangeRoleDialog(member("Олег"), 1);
    const auto list = rows();
    // Олег's role 0 matches none of the roles 2..7, so none of the six is dropped. The assertion
    // is fatal because the rows are indexed below.
    ASSERT_EQ(list.size(), 6u);
    // Five rows are visible at a time; every row is as wide as the widest plus 50.
    EXPECT_EQ(dialog->getList()->getHeight(), list[0]->getHeight() * 5);
    int widest = 0;
    for (const auto& row : list) widest = std::max(widest, row->getWidth());
    for (const auto& row : list) EXPECT_EQ(row->getWidth(), widest);

    click(list[0].get(), GUIChangeRoleDialog::kRowEventId);
    EXPECT_TRUE(list[0]->isChecked());
    EXPECT_EQ(dialog->getAssignButton()->getOpacity(), 255);
    EXPECT_TRUE(dialog->getAssignButton()->isInteractive());
    click(list[3].get(), GUIChangeRoleDialog::kRowEventId);
    EXPECT_FALSE(list[0]->isChecked());
    EXPECT_TRUE(list[3]->isChecked());
    // A second click on the checked row clears it, so the group can return to having no choice,
    // and the button dims again.
    click(list[3].get(), GUIChangeRoleDialog::kRowEventId);
    EXPECT_FALSE(list[3]->isChecked());
    EXPECT_EQ(dialog->getAssignButton()->getOpacity(), 127);
    EXPECT_FALSE(dialog->getCheckedRow());

    // Assigning sends the nick with the role of the one row left checked, and closes.
    click(list[1].get(), GUIChangeRoleDialog::kRowEventId);
    click(list[2].get(), GUIChangeRoleDialog::kRowEventId);
    click(dialog->getAssignButton().get(), 0);
    const auto commands = sentCommands("partyChangeRole");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].get("nick").toString(), "Олег");
    // The expected id is looked up by row, so the test does not depend on the order of the rows.
    // The map is read after the dialog has closed and must still hold its entries.
    EXPECT_EQ(commands[0].get("roleId").toInt(), dialog->getRoleOfRow().at(list[2]));
    EXPECT_FALSE(dialog->isOpen());
}

TEST_F(ChangeRoleDialogTest, SwapRowsNameTheMemberAndItsRoleAndSendTheExchange) {
    setRoles({"Боцман", "Кок"});
    // A member whose role the table lacks gets no row.
    setCrew({{"Олег", 0}, {"Ника", 2}, {"Пётр", 3}, {"Гость", 99}});
    gui->openChangeRoleDialog(member("Олег"), 0);
    ASSERT_TRUE(dialog->getSwapButton());
    EXPECT_FALSE(dialog->getAssignButton());
    const auto list = rows();
    // Of the five in the crew, the captain, Олег himself and the guest with role 99 get no row,
    // which leaves Ника and Пётр.
    ASSERT_EQ(list.size(), 2u);
    std::vector<std::string> captions;
    for (const auto& row : list) captions.push_back(captionOf(*row));
    // Sorted because the order of the rows is not part of what is checked.
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(captions, (std::vector<std::string>{"Ника (Боцман)", "Пётр (Кок)"}));

    std::shared_ptr<GUIChangeRoleDialog::Row> nika;
    // The map is keyed by row, so the row of a nick has to be found by value.
    for (const auto& entry : dialog->getNickOfRow())
        if (entry.second == "Ника") nika = entry.first;
    ASSERT_TRUE(nika);
    click(nika.get(), GUIChangeRoleDialog::kRowEventId);
    click(dialog->getSwapButton().get(), 0);
    const auto commands = sentCommands("partyExchangeRoles");
    ASSERT_EQ(commands.size(), 1u);
    // nick1 is the member the dialog was opened for, nick2 the one in the checked row.
    EXPECT_EQ(commands[0].get("nick1").toString(), "Олег");
    EXPECT_EQ(commands[0].get("nick2").toString(), "Ника");
    EXPECT_FALSE(dialog->isOpen());
}

TEST_F(ChangeRoleDialogTest, ASecondOpeningShowsOnlyTheNewMembersChoices) {
    setRoles({"Боцман", "Кок", "Юнга"});
    setCrew({{"Олег", 3}, {"Ника", 2}});
    gui->openChangeRoleDialog(member("Ника"), 0);
    EXPECT_FALSE(dialog->getNickOfRow().empty());
    // The dialog is reopened without being closed, changing both mode and member. Rows left from
    // Олег's opening would add roles 2 and 4 to the list checked below.
    gui->openChangeRoleDialog(member("Олег"), 1);
    gui->openChangeRoleDialog(member("Ника"), 1);
    EXPECT_TRUE(dialog->getNickOfRow().empty());
    EXPECT_FALSE(dialog->getSwapButton());
    EXPECT_EQ(dialog->getNick(), "Ника");
    std::vector<int> roles;
    for (const auto& entry : dialog->getRoleOfRow()) roles.push_back(entry.second);
    std::sort(roles.begin(), roles.end());
    // Of roles 1 to 4, the captain's 1 and Ника's 2 drop out. Role 3 stays on offer although Олег
    // holds it.
    EXPECT_EQ(roles, (std::vector<int>{3, 4}));  // not her own role, not the captain's
    EXPECT_EQ(rows().size(), 2u);
    // One setup per opening, with false for mode 0 and true for mode 1.
    EXPECT_EQ(calls("GUIChangeRoleDialog", "setup"), (std::vector<std::string>{"false", "true", "true"}));
}

}  // namespace
}  // namespace qm::test
