// The clan window's members and ranks tabs against the development server: as the leader of the
// double's clan (removing a member, adding, renaming, re-permitting and removing a rank), then as
// a plain member (kept out of the ranks, a leader vote run to its end on the double's timer, and
// what was left kept across a restart).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "devserver/content/ClanFacts.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/CheckBox.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/clans/GUIClanGenericListWindow.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/GUIClanRolesSetupPage.h"
#include "modules/clans/GUIMembersPage.h"
#include "modules/clans/GUIPermissionsList.h"
#include "modules/clans/MemberInfoFrame.h"
#include "modules/clans/TableRow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIRenameWindow.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace clan_roster_e2e {
namespace {

namespace dc = devcontent;
using namespace std::chrono_literals;

// Both nicks are typed in at sign-up and later looked up in the roster, so they take part in the
// expected orders. Sorted by name, this one falls between "Бажен" and "Ждан", which the leader
// test relies on after clicking the name column.
constexpr const char* kLeaderNick = "Воевода";
constexpr const char* kMemberNick = "Дружинник";

// Shared base of the leader and member fixtures, which differ just in the arguments they hand to
// the server. The helpers read the live widget tree or model on every call and cache nothing, so
// they can be polled inside stepsUntil while pages are being rebuilt.
class ClanRosterEndToEnd : public EndToEndOnLocation {
protected:
    // The arguments are stored after the base class is constructed, so extraServerArguments()
    // returns them once construction is over, not during the base constructor. The member test
    // calls it again when it restarts the server.
    explicit ClanRosterEndToEnd(std::vector<std::string> args) : EndToEndOnLocation("clans", "clanroster_"), m_args(std::move(args)) {}
    std::vector<std::string> extraServerArguments() const override { return m_args; }


    std::shared_ptr<GUIClanInfoWindow> clanWindow() const { return gui()->getClanInfoWindow(); }
    std::shared_ptr<GUIMembersPage> roster() const { return clanWindow()->getMembersPage(); }
    std::shared_ptr<GUIClanRolesSetupPage> ranks() const { return clanWindow()->getRolesPage(); }

    // Posts the open event and then steps until the window is open and its members page exists,
    // because roster() is dereferenced right afterwards. A failed ASSERT returns from this helper
    // alone, so callers must check HasFatalFailure() before going on.
    void openWindow() {
        Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("clans")}});
        ASSERT_TRUE(stepsUntil([&] { return clanWindow()->isOpen() && roster() != nullptr; }));
    }
    void showPage(const std::shared_ptr<GUIPropertyPage>& page) {
        clanWindow()->getSheet()->selectPage(page);
        step();
    }
    /// The member lines shown, top first.
    std::vector<std::shared_ptr<MemberInfoFrame>> lines() const {
        std::vector<std::shared_ptr<MemberInfoFrame>> out;
        collect<MemberInfoFrame>(*roster()->getList()->getContent(), out);
        // The order in the widget tree need not match the screen, so lines are ordered by
        // position. Y grows upwards, hence the larger Y comes first.
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->getY() > b->getY(); });
        return out;
    }
    std::vector<std::string> lineNicks() const {
        std::vector<std::string> out;
        for (const auto& line : lines()) out.push_back(line->getUserLine()->getUser().m_fields.getString(2));
        return out;
    }
    // Gives null when no line carries the nick. Tests that dereference the result directly first
    // wait for the expected line count, or check the pointer inside the polling condition.
    std::shared_ptr<MemberInfoFrame> line(const std::string& nick) const {
        for (const auto& l : lines())
            if (l->getUserLine()->getUser().m_fields.getString(2) == nick) return l;
        return nullptr;
    }
    std::shared_ptr<TableRow> header() const {
        std::vector<std::shared_ptr<TableRow>> rows;
        collect<TableRow>(*roster()->getList()->getContent(), rows);
        for (const auto& r : rows)
            if (r->isHeader()) return r;
        return nullptr;
    }
    // Depth-first search that appends every W below the given widget. A match is not searched
    // further, so a W nested inside another W is left out, and children that are not GUIWidget are
    // skipped with their subtree.
    template <class W>
    static void collect(GUIWidget& in, std::vector<std::shared_ptr<W>>& out) {
        for (const auto& child : in.getChildren()) {
            auto widget = std::dynamic_pointer_cast<GUIWidget>(child);
            if (!widget) continue;
            if (auto found = std::dynamic_pointer_cast<W>(widget)) {
                out.push_back(found);
                continue;
            }
            collect<W>(*widget, out);
        }
    }
    std::vector<std::string> tileTitles() const {
        std::vector<std::string> out;
        const auto& tiles = ranks()->getTiles();
        // The tiles are held bottom first, so walking them backwards gives titles from the top,
        // with the leader's rank at index 0.
        for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) out.push_back((*it)->getTitleLabel()->getText());
        return out;
    }
    std::shared_ptr<GUIClanRole> tile(const std::string& title) const {
        for (const auto& t : ranks()->getTiles())
            if (t->getTitleLabel()->getText() == title) return t;
        return nullptr;
    }
    /// Runs the "Да" (first) button of the last alert.
    void yes() {
        // Runs the callback directly and leaves the alerts list alone. The tests clear that list
        // after each expected alert, so that the next check for exactly one alert counts from
        // zero.
        ASSERT_FALSE(lastButtons.empty());
        ASSERT_TRUE(lastButtons.front().callback);
        lastButtons.front().callback();
    }
    // Calls the button's action without simulating a touch, so position and visibility play no
    // part. A null pointer or another widget type fails the cast and is reported as a fatal
    // failure.
    static void press(const std::shared_ptr<GUIWidget>& button) {
        auto clickable = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(button);
        ASSERT_TRUE(clickable);
        clickable->getAction()();
    }
    bool accepted(const std::string& cmd, std::size_t count) {
        return stepsUntil([&] { return commandsWith("cmd " + cmd + " ").size() >= count; });
    }


private:
    std::vector<std::string> m_args;
};

class ClanLeaderEndToEnd : public ClanRosterEndToEnd {
protected:
    ClanLeaderEndToEnd() : ClanRosterEndToEnd({"--clan_role=leader"}) {}
};

// The short vote duration lets the leader vote run out within the test; the wait for its end
// allows 10 s against the 5 given here.
class ClanMemberEndToEnd : public ClanRosterEndToEnd {
protected:
    ClanMemberEndToEnd() : ClanRosterEndToEnd({"--clan_role=member", "--vote_duration=5"}) {}
};

TEST_F(ClanLeaderEndToEnd, TheLeaderRemovesAMemberAndShapesTheRanks) {
    enterAsNewPlayer("clan-leader@example.org", "secret-pass-55", kLeaderNick);
    if (HasFatalFailure()) return;
    openWindow();
    if (HasFatalFailure()) return;

    // 1. The members: the player leads, then the rank order; the name column re-sorts.
    showPage(roster());
    // Waits for the header as well as the five lines, because the column click below dereferences
    // it.
    ASSERT_TRUE(stepsUntil([&] { return lines().size() == 5 && header(); })) << testing::PrintToString(lineNicks());
    EXPECT_EQ(lineNicks(), (std::vector<std::string>{kLeaderNick, "Милава", "Ждан", "Ратибор", "Бажен"}));
    EXPECT_EQ(line(kLeaderNick)->getRankLabel()->getText(), "Глава клана");
    EXPECT_EQ(line(kLeaderNick)->getRemoveButton(), nullptr);
    header()->clickColumn(1);
    // The first line was the player before the click, so seeing "Бажен" there proves the list was
    // re-sorted. In name order the player is no longer pinned to the top and comes second.
    ASSERT_TRUE(stepsUntil([&] { return lineNicks().front() == "Бажен"; })) << testing::PrintToString(lineNicks());
    EXPECT_EQ(lineNicks(), (std::vector<std::string>{"Бажен", kLeaderNick, "Ждан", "Милава", "Ратибор"}));
    EXPECT_EQ(header()->getSelectedColumn(), 1);

    // 2. Removing "Бажен": the confirmation names him; after the double's answer four lines.
    auto bazhen = line("Бажен");
    // Hands the event straight to the line's handler with its remove button as the source. The
    // local pointer keeps the line alive while the confirmation is answered.
    bazhen->onWidgetEvent(bazhen->getRemoveButton().get(), 0, 310, {});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back(), "Внимание: Вы действительно хотите удалить \"Бажен\" из клана?");
    yes();
    alerts.clear();
    ASSERT_TRUE(stepsUntil([&] { return lines().size() == 4; })) << testing::PrintToString(commands());
    EXPECT_EQ(serverLines("clan 1 without Бажен").size(), 1u);

    // 3. The ranks: the leader, the clan's ranks, the newbie; adding asks the double for
    // "Новое звание", which stands right after the leader's tile.
    showPage(ranks());
    EXPECT_EQ(tileTitles(), (std::vector<std::string>{"Глава клана", "Офицер", "Рядовой", "Старшина", "Новичок"}));
    ranks()->onAddRankClicked();
    ASSERT_TRUE(stepsUntil([&] { return tile("Новое звание") != nullptr; })) << testing::PrintToString(commands());
    EXPECT_EQ(tileTitles()[1], "Новое звание");
    // The first added rank is keyed "r1" in the clan's roles, and field 2 is its map of
    // permissions, empty for a new rank. The later steps follow the same key through renaming,
    // granting and removal.
    EXPECT_EQ(user()->getClan()->getRoles().at("r1").m_fields.get<AmfMap<bool>>(2).size(), 0u);
    // A second request while "Новое звание" exists must get a distinct title, here with " 1"
    // appended.
    ranks()->onAddRankClicked();
    ASSERT_TRUE(stepsUntil([&] { return tile("Новое звание 1") != nullptr; }));

    // 4. A rename to a taken title: the alert, the rename window back on the next frame; then a
    // free one, shown after the double's answer.
    auto fresh = tile("Новое звание");
    // The alert is expected with no step in between, so a taken title is caught on the client
    // before any server answer. The tile is held by pointer, which lets the later wait check that
    // this same tile changes its title.
    fresh->onRenamed("Офицер");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back(), "Внимание: В клане уже есть звание с таким названием.");
    yes();
    alerts.clear();
    ASSERT_TRUE(stepsUntil([&] { return gui()->getRenameWindow()->isOpen(); }));
    gui()->getRenameWindow()->close();
    fresh->onRenamed("Знаменосец");
    ASSERT_TRUE(stepsUntil([&] { return fresh->getTitleLabel()->getText() == "Знаменосец"; }));
    EXPECT_EQ(user()->getClan()->getRoles().at("r1").m_fields.getString(1), "Знаменосец");

    // 5. The permissions editor: ten rows in name order; "diplom" switched on and saved.
    fresh->togglePermissionsPopup();
    auto editor = fresh->getEditor();
    ASSERT_TRUE(editor);
    std::vector<std::string> names;
    for (const auto& row : editor->getRows()) names.push_back(row->getAccess());
    std::vector<std::string> expected;
    for (const dc::ClanAccessFacts& access : dc::kClanAccesses) expected.push_back(access.name);
    // The facts are listed in their own order, so the expected names are sorted the way the editor
    // shows them.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    for (const auto& row : editor->getRows())
        if (row->getAccess() == "diplom") row->toggle();
    editor->onSaveClicked();
    ASSERT_EQ(alerts.size(), 1u);
    yes();
    alerts.clear();
    // Drops the test's own reference so that it does not prolong the editor's life while the popup
    // is expected to go away.
    editor.reset();
    ASSERT_TRUE(stepsUntil([&] {
        const auto& roles = user()->getClan()->getRoles();
        // Looks the rank up afresh on each poll, since the server's answer may change the roles,
        // and uses find() because at() would throw if the key were absent. Requiring a size of one
        // also proves that no other permission was saved.
        auto it = roles.find("r1");
        if (it == roles.end()) return false;
        const auto& granted = it->second.m_fields.get<AmfMap<bool>>(2);
        return granted.count("diplom") && granted.size() == 1;
    }));
    EXPECT_TRUE(stepsUntil([&] { return !fresh->getEditor() && !fresh->isRankSelected(); }));

    // 6. Removing it: gone after the double's answer.
    fresh->confirmRemove();
    yes();
    alerts.clear();
    ASSERT_TRUE(stepsUntil([&] { return tile("Знаменосец") == nullptr; }));
    EXPECT_EQ(user()->getClan()->getRoles().count("r1"), 0u);
    expectNoAlertAndNoErrorReply();
}

TEST_F(ClanMemberEndToEnd, AMemberIsKeptOutOfTheRanksAndRunsALeaderVote) {
    enterAsNewPlayer("clan-member@example.org", "secret-pass-56", kMemberNick);
    if (HasFatalFailure()) return;
    // Kept for the sign-in after the restart, which must reach the same player.
    const int uid = user()->getId();
    openWindow();
    if (HasFatalFailure()) return;

    // 7. No "rights": the message, and the double refuses a rank sent anyway; others' remove
    // icons are dimmed.
    showPage(ranks());
    ASSERT_TRUE(ranks()->getMessage());
    EXPECT_EQ(ranks()->getMessage()->getText(), "У вас недостаточно полномочий для просмотра этой страницы");
    // Read before sending, so that the returned number can be compared and the refusal matched to
    // this very command. The last argument of answered() is false because a refusal is expected.
    const int seq = getNextCommandSeq();
    ASSERT_EQ(ScriptClient::editClanRole("", "Самозванец", {}), seq);
    ASSERT_TRUE(answered("editClanRole", seq, false));
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); }));
    EXPECT_NE(alerts.back().find("Недостаточно прав"), std::string::npos) << alerts.back();
    alerts.clear();
    // The three ranks the clan had are still the whole set, so the refused command added nothing.
    EXPECT_EQ(user()->getClan()->getRoles().size(), 3u);
    showPage(roster());
    ASSERT_TRUE(stepsUntil([&] { return lines().size() == 5; })) << testing::PrintToString(lineNicks());
    EXPECT_EQ(line("Милава")->getRemoveButton()->getOpacity(), 128);
    EXPECT_EQ(line(kMemberNick)->getRemoveButton()->getOpacity(), 255);

    // 8. The vote: started, the candidate chosen in the leader list, the vote given.
    ASSERT_TRUE(roster()->getStartButton());
    press(roster()->getStartButton());
    ASSERT_TRUE(stepsUntil([&] { return roster()->getCandidateLabel() != nullptr; }));
    // A newly started vote proposes the player himself until another candidate is chosen.
    EXPECT_EQ(roster()->getCandidateLabel()->getText(), kMemberNick);
    roster()->onWidgetEvent(roster()->getCandidateButton().get(), 0, 310, {});
    const auto& list = gui()->getClanGenericListWindow()->getList();
    ASSERT_TRUE(gui()->getClanGenericListWindow()->isOpen());
    bool chosen = false;
    // Entries that are not check boxes are skipped. The first label found in a box is taken as the
    // nick, and the loop stops right after the action, so it does not touch the list once the
    // choice has been handled.
    for (int i = 0; i < list->getItemCount(); ++i) {
        auto box = std::dynamic_pointer_cast<Gui::Default::CheckBox>(list->getItemAt(i));
        if (!box) continue;
        std::vector<std::shared_ptr<GUILabel>> labels;
        collect<GUILabel>(*box, labels);
        if (!labels.empty() && labels.front()->getText() == "Милава") {
            box->getAction()();
            chosen = true;
            break;
        }
    }
    ASSERT_TRUE(chosen);
    EXPECT_EQ(roster()->getCandidateLabel()->getText(), "Милава");
    press(roster()->getVoteButton());
    ASSERT_TRUE(stepsUntil([&] { return roster()->getVotedLabel() != nullptr; }));
    EXPECT_EQ(roster()->getVotedLabel()->getText(), "Вы уже проголосовали за лидера: \"Милава\"");
    // One vote among five members gives 1 / 5 = 20%.
    ASSERT_TRUE(stepsUntil([&] { return line("Милава") && line("Милава")->getVoteLabel()->getText() == "20%"; }));

    // 9. The double's timer ends the vote: "Милава" leads, first and without a remove icon.
    ASSERT_TRUE(framesUntil(
        [&] {
            const BaseUser* chosen = user()->getClan()->findMember("Милава");
            // Field 15 marks the leader. Both conditions are needed: the new leader is set and the
            // vote is no longer running.
            return chosen && chosen->m_fields.getBool(15) && !user()->getClan()->getLeaderVoteStarted();
        },
        10s))
        << testing::PrintToString(serverLines("vote"));
    // The model has already changed here, but the page may follow some frames later. The emptiness
    // check protects front() while the lines are being rebuilt.
    ASSERT_TRUE(stepsUntil([&] { return !lineNicks().empty() && lineNicks().front() == "Милава"; }))
        << testing::PrintToString(lineNicks());
    EXPECT_EQ(line("Милава")->getRemoveButton(), nullptr);
    EXPECT_EQ(serverLines("leader vote: Милава leads").size(), 1u);

    // 10. The double restarts on its folder: the new leader and the members are kept.
    clanWindow()->close();
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    std::vector<std::string> args = {"--lang=ru", "--poll_hold=1"};
    for (const std::string& extra : extraServerArguments()) args.push_back(extra);
    ASSERT_TRUE(server.start(args)) << server.stderrText();
    // The port is read after the start, since the new process may listen on a different one, and
    // the client's hosts must point to it before signing in again.
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    signInAgain("clan-member@example.org", "secret-pass-56", uid);
    if (HasFatalFailure()) return;
    // Looked up after the sign-in, so the checks below read the clan as the restarted server sent
    // it.
    const BaseUser* mila = user()->getClan()->findMember("Милава");
    ASSERT_TRUE(mila);
    EXPECT_TRUE(mila->m_fields.getBool(15));
    EXPECT_EQ(user()->getClan()->getMembers().size(), 5u);
    EXPECT_FALSE(user()->getClan()->getLeaderVoteStarted());
    // No alert and no refusal but the provoked one.
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    // rfind with position 0 is a prefix test: a logged line with " error" passes if it begins with
    // "cmd editClanRole", the command refused in step 7.
    for (const std::string& line : commands())
        if (line.find(" error") != std::string::npos) EXPECT_EQ(line.rfind("cmd editClanRole", 0), 0u) << line;
}

}  // namespace
}  // namespace clan_roster_e2e
}  // namespace qm::test
