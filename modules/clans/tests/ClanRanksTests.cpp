// The ranks tab over the clan rank events (184, 196, 197) and its tiles, and the rank
// permissions editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/thread/MainThreadQueue.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/GUIClanRolesSetupPage.h"
#include "modules/clans/GUIPermissionsList.h"
#include "modules/clans/tests/ClanTestSupport.h"
#include "modules/main_screen/hud/GUIRenameWindow.h"
#include "data/AchievementToItemRecords.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

const char* const kAccessNames[] = {"accept", "diplom", "rights"};

// Fixture for the ranks tab. The clan constants turn an access name into a code, and that code,
// not the record id, picks the title: "accept" is code 1, held by record 2 as "Приём", while
// record 1 is "Права".
class ClanRanksTest : public ClanTest {
protected:
    void SetUp() override {
        ClanTest::SetUp();
        // Three accesses whose ids and codes run against their names.
        AmfLongMap<ClanRoleAccess> accesses;
        accesses[1] = ClanRoleAccess(object({{"code", 3}, {"order", 1}, {"title", "Права"}}));
        accesses[2] = ClanRoleAccess(object({{"code", 1}, {"order", 2}, {"title", "Приём"}}));
        accesses[3] = ClanRoleAccess(object({{"code", 2}, {"order", 3}, {"title", "Дипломатия"}}));
        world->setClanAccesses(std::move(accesses));
        AmfMap<AmfMap<int>> consts;
        consts["access"] = AmfMap<int>{};
        consts["access"]["accept"] = 1;
        consts["access"]["diplom"] = 2;
        consts["access"]["rights"] = 3;
        world->setClanConst(std::move(consts));
    }
    // Empties both tables before the base tear-down, so the three accesses do not reach other
    // tests.
    void TearDown() override {
        world->setClanAccesses({});
        world->setClanConst({});
        ClanTest::TearDown();
    }
    // Shows a page without opening the window: it borrows the window's sheet and gets
    // onPageShown() called directly, so the test has to call onPageHidden() itself.
    std::shared_ptr<GUIClanRolesSetupPage> shownPage() {
        auto page = std::make_shared<GUIClanRolesSetupPage>("", "", cocos2d::CCSize(1200, 900),
                                                            gui->getClanInfoWindow()->getSheet());
        page->init();
        page->onPageShown();
        return page;
    }
    // getTiles() runs from the lowest order to the highest, so index 0 is the newcomer's tile and
    // the last is the leader's. Reversing it gives the order seen on screen.
    static std::vector<std::string> titles(const GUIClanRolesSetupPage& page) {
        // On screen: the highest order first.
        std::vector<std::string> out;
        const auto& tiles = page.getTiles();
        for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) out.push_back((*it)->getTitleLabel()->getText());
        return out;
    }
    // Only the granted accesses are put in the map; the others are missing rather than false,
    // which leaves the page to fill them in.
    static ClanRole rank(const std::string& id, const std::string& title, std::initializer_list<const char*> granted = {}) {
        core::Amf permissions(core::AmfKind::Array);
        for (const char* name : granted) permissions[name] = true;
        return ClanRole(object({{"id", id}, {"title", title}, {"permissions", permissions}}));
    }
    /// The player a member holding rank "r" of the clan with the ranks.
    void memberWithRank(std::vector<ClanRole> ranks) {
        joinClan(false, std::move(ranks));
        // The member is there once joinClan() has run, so the rank is set afterwards. The ranks
        // passed in need one with id "r" for this to point at.
        user().m_clan.findMember("Я")->m_fields[34] = std::string("r");
    }
    // Plays the server's answer: the player's clan is updated before the event goes out, so a
    // handler that reads the clan finds the new state.
    void post196(const std::string& id, const std::string& title, AmfMap<bool> permissions = {}) {
        ClanRole r;
        r.m_fields[0] = id;
        r.m_fields[1] = title;
        r.m_fields[2] = permissions;
        user().m_clan.setRole(r);
        post(BusEvent::kClanRoleChanged, {{"id", id}, {"title", title}, {"permissions", permissions}});
    }
};

TEST_F(ClanRanksTest, MessagesForNoClanAndNoRights) {
    auto page = shownPage();
    ASSERT_NE(page->getMessage(), nullptr);
    EXPECT_EQ(page->getMessage()->getText(), "Вы не состоите в клане");
    page->onPageHidden();
    // Membership with some other permission is not enough: without "rights" the tab shows a
    // message and no tiles.
    memberWithRank({rank("r", "Рядовой", {"diplom"})});
    page->onPageShown();
    ASSERT_NE(page->getMessage(), nullptr);
    EXPECT_EQ(page->getMessage()->getText(), "У вас недостаточно полномочий для просмотра этой страницы");
    EXPECT_TRUE(page->getTiles().empty());
    // Gaining "rights" turns the page into the editor at the next rank event, losing it back.
    user().m_clan.setRole(rank("r", "Рядовой", {"rights"}));
    post(BusEvent::kClanMemberChanged);
    EXPECT_EQ(page->getMessage(), nullptr);
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Глава клана", "Рядовой", "Новичок"}));
    user().m_clan.setRole(rank("r", "Рядовой"));
    // No rank has the id "zz", so there is no tile to remove, yet the event still makes the page
    // recheck the rights and bring the message back.
    post(BusEvent::kClanRoleRemoved, {{"id", std::string("zz")}});
    ASSERT_NE(page->getMessage(), nullptr);
    page->onPageHidden();
}

TEST_F(ClanRanksTest, TilesRunLeaderFirstTheRanksReversedNewbieLast) {
    joinClan(true);
    auto page = shownPage();
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Глава клана", "Новичок"}));
    // The leader and newcomer tiles are not ranks of the clan: they stand even when it has none,
    // and can be neither renamed nor removed.
    for (const auto& tile : page->getTiles()) {
        EXPECT_TRUE(tile->isFixed());
        EXPECT_EQ(tile->getRemoveButton(), nullptr);
        EXPECT_EQ(tile->getRenameButton(), nullptr);
    }
    page->onPageHidden();
    user().m_clan.clear();
    joinClan(true, {rank("a", "Альфа"), rank("b", "Бета", {"rights"})});
    page->onPageShown();
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Глава клана", "Бета", "Альфа", "Новичок"}));
    // Permissions completed with false for every known access.
    const auto& beta = page->getTiles()[2]->getRank().m_fields.get<AmfMap<bool>>(2);
    EXPECT_EQ(beta.size(), 3u);
    EXPECT_TRUE(beta.at("rights"));
    EXPECT_FALSE(beta.at("accept"));
    // A new rank stands right after the leader; 196 for a shown one changes it in place.
    post196("c", "Гамма");
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Глава клана", "Гамма", "Бета", "Альфа", "Новичок"}));
    AmfMap<bool> diplom;
    diplom["diplom"] = true;
    post196("a", "Альфа-2", diplom);
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Глава клана", "Гамма", "Бета", "Альфа-2", "Новичок"}));
    EXPECT_TRUE(page->getTiles()[1]->getRank().m_fields.get<AmfMap<bool>>(2).at("diplom"));
    user().m_clan.removeRole("b");
    post(BusEvent::kClanRoleRemoved, {{"id", std::string("b")}});
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Глава клана", "Гамма", "Альфа-2", "Новичок"}));
    page->onPageHidden();
}

TEST_F(ClanRanksTest, AddingRanksUpToSixteenTiles) {
    joinClan(true, {rank("1", "Новое звание"), rank("2", "Новое звание 1")});
    auto page = shownPage();
    page->onAddRankClicked();
    ASSERT_EQ(commands.size(), 1u);
    // Creating and renaming share this command; a new rank is the one sent without a roleId. Its
    // title takes the first free number, 2 here, since the plain name and 1 are taken.
    EXPECT_EQ(commands[0].get("cmd").toString(), "editClanRole");
    EXPECT_FALSE(commands[0].hasKey("roleId"));
    EXPECT_EQ(commands[0].get("title").toString(), "Новое звание 2");
    EXPECT_EQ(commands[0].get("permissions").members().size(), 3u);
    // Not again before an answer.
    EXPECT_FALSE(page->getAddButton()->isInteractive());
    post196("3", "Новое звание 2");
    EXPECT_TRUE(page->getAddButton()->isInteractive());
    page->onPageHidden();

    user().m_clan.clear();
    // With just the numbered title in use the plain one is free again, and it is preferred to a
    // number.
    joinClan(true, {rank("2", "Новое звание 1")});
    EXPECT_EQ(GUIClanRolesSetupPage::makeNewRankTitle(), "Новое звание");

    std::vector<ClanRole> fourteen;
    // Numbers from 10 to 23 give keys of equal length, so string order matches numeric order.
    // Fourteen ranks and the two fixed tiles reach the limit of 16.
    for (int i = 0; i < 14; ++i) fourteen.push_back(rank("k" + std::to_string(10 + i), "Звание " + std::to_string(i)));
    user().m_clan.clear();
    joinClan(true, fourteen);
    commands.clear();
    page->onPageShown();
    EXPECT_EQ(page->getTiles().size(), 16u);
    page->onAddRankClicked();
    EXPECT_TRUE(commands.empty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Внимание|Максимальное число званий в клане равно 16-и!");
    // A 17th rank arriving is not shown; a removal lets the button work again.
    post196("zz", "Лишнее");
    EXPECT_EQ(page->getTiles().size(), 16u);
    // Disabled by hand to show that a removal enables it, as the answer to an add does. The clan
    // itself still holds k10 when the event is posted, so the drop to 15 tiles comes from the id
    // in the event.
    page->getAddButton()->setInteractive(false);
    post(BusEvent::kClanRoleRemoved, {{"id", std::string("k10")}});
    EXPECT_EQ(page->getTiles().size(), 15u);
    EXPECT_TRUE(page->getAddButton()->isInteractive());
    page->onPageHidden();
}

TEST_F(ClanRanksTest, RenamingChecksTheExactTitles) {
    joinClan(true, {rank("a", "Офицер"), rank("b", "Знаменосец")});
    auto page = shownPage();
    auto tile = page->getTiles()[2];  // next to the leader: the reverse of the key order
    ASSERT_EQ(tile->getTitleLabel()->getText(), "Знаменосец");
    // A taken title sends no command and raises an alert with one button. Its callback puts the
    // reopening of the rename window on the main thread queue, so drain() below plays the next
    // frame.
    tile->onRenamed("Офицер");
    EXPECT_TRUE(commands.empty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Внимание|В клане уже есть звание с таким названием.");
    ASSERT_EQ(lastButtons.size(), 1u);
    lastButtons.front().callback();
    EXPECT_FALSE(gui->getRenameWindow()->isOpen());  // on the next frame
    MainThreadQueue::getInstance()->drain();
    EXPECT_TRUE(gui->getRenameWindow()->isOpen());
    gui->getRenameWindow()->close();
    // A case-only difference is another title; the label waits for the server.
    tile->onRenamed("ОФИЦЕР");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].get("roleId").toString(), "b");
    EXPECT_EQ(commands[0].get("title").toString(), "ОФИЦЕР");
    EXPECT_EQ(tile->getTitleLabel()->getText(), "Знаменосец");
    // The removal asks first and sends the id; the tile stays until 197.
    tile->confirmRemove();
    lastButtons.front().callback();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].get("cmd").toString(), "removeClanRole");
    EXPECT_EQ(commands[1].get("roleId").toString(), "b");
    EXPECT_EQ(page->getTiles().size(), 4u);
    // An alert that outlives its tile does nothing.
    tile->confirmRemove();
    // Copied, as lastButtons follows the latest alert. The tile goes away once the hidden page and
    // the local pointer have both let go of it, so the callback may not keep it alive itself.
    const auto buttons = lastButtons;
    page->onPageHidden();
    tile.reset();
    buttons.front().callback();
    EXPECT_EQ(commands.size(), 2u);
}

TEST_F(ClanRanksTest, PermissionsEditorSavesTheWholeMap) {
    joinClan(true);
    BusRecorder bus({BusEvent::kClosePopups});
    ClanRole empty;
    empty.m_fields[0] = std::string("e");
    empty.m_fields[1] = std::string("Пусто");
    empty.m_fields[2] = AmfMap<bool>{};
    auto none = std::make_shared<GUIPermissionsList>(empty, 600);
    none->init();
    EXPECT_TRUE(none->getRows().empty());
    // With no rows there is nothing to change, so saving just closes: no question, no command and
    // one close event, counted after the flush because the bus queues it.
    none->onSaveClicked();
    Model::getInstance()->flush();
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(bus.count(BusEvent::kClosePopups), 1u);

    ClanRole r;
    r.m_fields[0] = std::string("r7");
    r.m_fields[1] = std::string("Офицер");
    AmfMap<bool> four;
    four["rights"] = true;
    four["accept"] = false;
    four["diplom"] = false;
    // The clan constants have no code for this name. It still gets a row, under the fallback
    // title, and its value goes back on saving instead of being lost.
    four["mystery"] = true;
    r.m_fields[2] = four;
    auto editor = std::make_shared<GUIPermissionsList>(r, 600);
    editor->init();
    std::vector<std::string> rows;
    for (const auto& row : editor->getRows()) rows.push_back(row->getAccess());
    EXPECT_EQ(rows, (std::vector<std::string>{"accept", "diplom", "mystery", "rights"}));
    EXPECT_EQ(GUIPermissionsList::accessTitle("diplom"), "Дипломатия");
    EXPECT_EQ(GUIPermissionsList::accessTitle("mystery"), "Неизвестное название");
    // Toggled twice: back as it was, still changed.
    editor->getRows()[1]->toggle();
    editor->getRows()[1]->toggle();
    EXPECT_FALSE(editor->getRows()[1]->getCheckBox()->isChecked());
    EXPECT_TRUE(editor->isChanged());
    editor->getRows()[0]->toggle();
    editor->onSaveClicked();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Внимание|Сохранить изменения разрешений для этого звания?");
    // "Нет": nothing; the editor keeps its states.
    EXPECT_EQ(lastButtons.back().callback, nullptr);
    EXPECT_TRUE(editor->getRows()[0]->getCheckBox()->isChecked());
    lastButtons.front().callback();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].get("roleId").toString(), "r7");
    EXPECT_EQ(commands[0].get("title").toString(), "Офицер");
    // The whole map goes out, not just the differences: accept now true, diplom back at false,
    // mystery and rights as they came.
    const core::Amf& sent = commands[0].get("permissions");
    EXPECT_EQ(sent.members().size(), 4u);
    EXPECT_TRUE(sent.get("accept").toBool());
    EXPECT_FALSE(sent.get("diplom").toBool());
    EXPECT_TRUE(sent.get("mystery").toBool());
    EXPECT_FALSE(editor->isChanged());
    // Cancelling after a change closes without asking or sending.
    editor->getRows()[2]->toggle();
    editor->onCancelClicked();
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(commands.size(), 1u);
    // A confirmation that outlives its editor does nothing.
    editor->onSaveClicked();
    const auto buttons = lastButtons;
    editor.reset();
    buttons.front().callback();
    EXPECT_EQ(commands.size(), 1u);
}

}  // namespace
}  // namespace qm::test
