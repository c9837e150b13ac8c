// The clan window's diplomacy tab against the development server: a leader invites clans of its
// faction (one declines at once), declares and withdraws readiness for war and opens a past war's
// page; a clan in an alliance leaves it and waits out the cooldown; an invited clan accepts and
// sees its running war's score bar; a plain member sees only the no-permission message and is
// refused by the double.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/ClanFacts.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/ScrollableTable.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/clans/GUIAlliancesFrame.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/GUIClanWarFrames.h"
#include "modules/clans/GUIDiplomacyPage.h"
#include "modules/clans/GUIWarProgressBar.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace clan_diplomacy_e2e {
namespace {

namespace dc = devcontent;

// Drives the clan window's diplomacy tab through its widgets and checks three views of the result:
// the widget texts, the server's command log and the recorded alerts. A fixture subclass picks the
// clan's state by server arguments, and each test starts with openDiplomacy(), which signs in,
// opens the window and waits for the page. The other helpers reach into that page, so they need it
// to exist first. Replies arrive while frames are stepped, so an action is followed by a
// stepsUntil() wait before its outcome is read. Alerts pile up in a shared list, and tests clear
// the expected ones before the closing no-alert check.
class ClanDiplomacyEndToEnd : public EndToEndOnLocation {
protected:
    explicit ClanDiplomacyEndToEnd(std::vector<std::string> args)
        : EndToEndOnLocation("clans", "clandiplomacy_"), m_args(std::move(args)) {}
    // Has to be called after construction: a virtual call from the base constructor would not
    // reach this override, and m_args is not yet set then.
    std::vector<std::string> extraServerArguments() const override { return m_args; }

    std::shared_ptr<GUIClanInfoWindow> clanWindow() const { return gui()->getClanInfoWindow(); }
    // Null until the window has built its diplomacy page; openDiplomacy() waits for that, so later
    // callers use the result unchecked.
    std::shared_ptr<GUIDiplomacyPage> page() const { return clanWindow()->getDiplomacyPage(); }

    /// Opens the clan window as its button does and shows the diplomacy tab.
    void openDiplomacy(const char* nick) {
        // The nick doubles as the local part of the sign-in address, so a different nick per test
        // gives a different account.
        enterAsNewPlayer(std::string(nick) + "@example.org", "secret-pass-77", nick);
        // A failed ASSERT inside enterAsNewPlayer() returns from that function alone. Without this
        // check the code would go on with no player; the tests repeat the check after
        // openDiplomacy() for the same reason.
        if (HasFatalFailure()) return;
        Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("clans")}});
        ASSERT_TRUE(stepsUntil([&] { return clanWindow()->isOpen() && page() != nullptr; }));
        clanWindow()->getSheet()->selectPage(page());
        // A second of frames: the window has faded in for the pictures.
        for (int i = 0; i < 30; ++i) step();
    }
    // The content changes with the chosen category, so the cast gives null while another frame is
    // shown. Tests wait for a non-null result before using it.
    std::shared_ptr<GUIAlliancesFrame> alliances() const {
        return std::dynamic_pointer_cast<GUIAlliancesFrame>(page()->getContent());
    }
    // Keeps the order of the candidate list, so a comparison with {2, 5, 6} checks the sorting as
    // well as the membership.
    std::vector<int> candidateIds() const {
        std::vector<int> out;
        for (const auto& clan : alliances()->getCells()->getCandidates()) out.push_back(clan->getId());
        return out;
    }
    /// The built cell of the candidate clan, scrolling the table to it; null when none.
    std::shared_ptr<GUIAlliance> cell(int clanId) {
        const auto& cells = alliances()->getCells();
        const auto& candidates = cells->getCandidates();
        // The position in the candidate list serves as the table row: with candidates 2, 5, 6,
        // clan 5 is at index 1 and the table scrolls to row 1. An id that is not in the list
        // scrolls nothing.
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (candidates[i]->getId() == clanId) cells->getTable()->scrollTo(static_cast<unsigned>(i));
        // Rows are matched by the clan they hold, not by position. A row whose content is missing
        // or is no GUIAlliance fails the cast and is passed over.
        for (const auto& child : cells->getTable()->getTable()->getChildren())
            if (auto row = std::dynamic_pointer_cast<FrameWithDelayAddableWidgetOnSetIsVisible>(child))
                if (auto alliance = std::dynamic_pointer_cast<GUIAlliance>(row->getContent()))
                    if (alliance->getClan()->getId() == clanId) return alliance;
        return nullptr;
    }
    // Clicks by handing the category the event its inner widget would send, then steps one frame.
    // An index past the last category makes at() throw. Callers fetch the page's content again
    // afterwards, as it belongs to the new category.
    void chooseCategory(std::size_t index) {
        const auto& category = page()->getCategories().at(index);
        category->onWidgetEvent(category->getInner().get(), 0, GUIWidget::kUiClicked, {});
        step();
    }
    // Presses the first button of the last alert, which is the confirming one in these dialogs.
    // Both checks come first because calling an empty std::function would throw.
    void yes() {
        ASSERT_FALSE(lastButtons.empty());
        ASSERT_TRUE(lastButtons.front().callback);
        lastButtons.front().callback();
    }
    // Waits until at least count logged commands contain the part; more matches also pass, so
    // tests that need an exact number compare the size separately.
    bool logged(const std::string& part, std::size_t count = 1) {
        return stepsUntil([&] { return commandsWith(part).size() >= count; });
    }
    // Compares the whole alert text, title included, so a partial text never matches.
    bool alerted(const std::string& text) {
        return stepsUntil([&] { return std::find(alerts.begin(), alerts.end(), text) != alerts.end(); });
    }
    const ClanVO& clan() const { return *World::getInstance()->getUserVO()->getClan(); }

private:
    std::vector<std::string> m_args;
};

// TEST_F builds its fixture with a default constructor, so each set of server arguments needs a
// class of its own.
class DiplomacyLeader : public ClanDiplomacyEndToEnd {
protected:
    DiplomacyLeader() : ClanDiplomacyEndToEnd({"--clan_role=leader"}) {}
};
class DiplomacyAllied : public ClanDiplomacyEndToEnd {
protected:
    DiplomacyAllied() : ClanDiplomacyEndToEnd({"--clan_role=leader", "--clan_alliance=member"}) {}
};
// Combines a running war with a waiting invitation, so one sign-in covers both the acceptance and
// the score bar.
class DiplomacyInvitedAtWar : public ClanDiplomacyEndToEnd {
protected:
    DiplomacyInvitedAtWar()
        : ClanDiplomacyEndToEnd({"--clan_role=leader", "--clan_war=started", "--clan_alliance=invited"}) {}
};
class DiplomacyMember : public ClanDiplomacyEndToEnd {
protected:
    DiplomacyMember() : ClanDiplomacyEndToEnd({"--clan_role=member"}) {}
};

TEST_F(DiplomacyLeader, InvitesDeclaresReadinessAndReadsTheHistory) {
    openDiplomacy("Посол");
    if (HasFatalFailure()) return;

    // 1. The title, the three categories, the alliances frame with the candidates in id order.
    ASSERT_TRUE(stepsUntil([&] { return alliances() && candidateIds().size() == 3; }))
        << testing::PrintToString(commands());
    const auto& caption = clanWindow()->getSheet()->getCaption();
    ASSERT_TRUE(caption && !caption->getChildren().empty());
    auto title = std::dynamic_pointer_cast<GUILabel>(caption->getChildren().front());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getText(), "Дипломатия");
    ASSERT_EQ(page()->getCategories().size(), 3u);
    EXPECT_EQ(page()->getCategories()[2]->getCaption()->getText(), "История клановых войн");
    EXPECT_EQ(alliances()->getStatusLabel()->getText(), "Клан не состоит в альянсе");
    EXPECT_FALSE(commandsWith("cmd getClanList").empty());
    EXPECT_EQ(candidateIds(), (std::vector<int>{2, 5, 6}));
    const auto& cells = alliances()->getCells();
    // Nothing is chosen yet, so the button is drawn at about half of the full opacity of 255 and
    // takes no clicks.
    EXPECT_EQ(cells->getInviteButton()->getOpacity(), 127);
    EXPECT_FALSE(cells->getInviteButton()->isInteractive());
    shoot("alliances");

    // 2. "Стражи перевала": invited, the alert, then its cell is pending.
    auto guards = cell(2);
    ASSERT_TRUE(guards);
    // Choosing the cell is what enables the invite button; inviting takes both actions in this
    // order, then the confirmation.
    guards->getAction()();
    ASSERT_TRUE(cells->getInviteButton()->isInteractive());
    cells->getInviteButton()->getAction()();
    yes();
    ASSERT_TRUE(logged("cmd sendClanAllianceRequest seq")) << testing::PrintToString(commands());
    // The double's log reaches the test through a pipe of its own, maybe after the reply.
    const std::string invited = "clan 1 invited clan 2 to an alliance";
    ASSERT_TRUE(stepsUntil([&] { return !serverLines(invited).empty(); }));
    // The wait above guarantees one line at least; this check adds that the confirmed invitation
    // was not carried out twice.
    EXPECT_EQ(serverLines(invited).size(), 1u);
    ASSERT_TRUE(alerted("Альянс: Приглашение клану \"Стражи перевала\" отправлено")) << testing::PrintToString(alerts);
    ASSERT_TRUE(stepsUntil([&] { return cells->getPendingIds().count(2) != 0; }));
    // The cell is looked up again, so the test does not rely on the earlier one outliving the
    // table's update.
    guards = cell(2);
    ASSERT_TRUE(guards);
    guards->getAction()();
    EXPECT_TRUE(cells->getSentLabel()->isVisible());
    EXPECT_FALSE(cells->getInviteButton()->isInteractive());
    //    "Железный круг" declines at once.
    auto iron = cell(5);
    ASSERT_TRUE(iron);
    iron->getAction()();
    cells->getInviteButton()->getAction()();
    yes();
    ASSERT_TRUE(alerted("Альянс: Предложение об альянсе с кланом \"Железный круг\" отклонено"))
        << testing::PrintToString(alerts);
    // Drops the two expected alerts, which would otherwise fail the no-alert check at the end.
    alerts.clear();

    // 3. Readiness for war: "Воевать", then "Отказаться".
    chooseCategory(1);
    auto war = std::dynamic_pointer_cast<GUIStateOfWarFrame>(page()->getContent());
    ASSERT_TRUE(war && war->getTitle());
    EXPECT_EQ(war->getTitle()->getText(), "Клановые войны");
    EXPECT_EQ(war->getDescription()->getStoredText(), dc::kClanWarDescription);
    // The same button serves both directions: the first click logs "cancel false", the second
    // "cancel true". The wait for the wanted text between them lets the frame take up the new
    // state before it is clicked again.
    war->onWidgetEvent(war->getWarButton().get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_TRUE(logged("cmd wantClanWar seq")) << testing::PrintToString(commands());
    EXPECT_EQ(commandsWith("cancel false").size(), 1u);
    ASSERT_TRUE(stepsUntil([&] { return war->getDescription() && war->getDescription()->getStoredText() == dc::kClanWarWantedDescription; }));
    shoot("war_wanted");
    war->onWidgetEvent(war->getWarButton().get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_TRUE(logged("cancel true"));
    ASSERT_TRUE(stepsUntil([&] { return war->getDescription()->getStoredText() == dc::kClanWarDescription; }));

    // 4. The history: asked with the own clan's id; the loss first; "Победа" opens "w-101".
    chooseCategory(2);
    ASSERT_TRUE(logged("cmd getClanWarHistory seq"));
    EXPECT_EQ(commandsWith("clanId 1").size() >= 1, true) << testing::PrintToString(commands());
    auto history = std::dynamic_pointer_cast<GUIBattleHistoryFrame>(page()->getContent());
    ASSERT_TRUE(history);
    ASSERT_TRUE(stepsUntil([&] { return history->getRecords().size() == 3; }));
    // In a record, field 1 is the win flag and field 0 the opposing clan's data, whose own field 1
    // is the name. Record 0 is thus a loss to "Железный круг".
    EXPECT_FALSE(history->getRecords()[0].m_fields.getBool(1));
    const auto& first = history->getRecords()[0].m_fields.get<ClanChatData>(0);
    EXPECT_EQ(first.m_fields.getString(1), "Железный круг");
    // Builds the row directly from record 1, so the table need not be scrolled; index 3 of the
    // row's widgets is the clickable result.
    auto win = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(history->buildRow(history->getRecords()[1], 1)[3]);
    ASSERT_TRUE(win);
    win->getAction()();
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_NE(urls[0].find("clanwar.php?id=w-101"), std::string::npos) << urls[0];
    shoot("history");

    expectNoAlertAndNoErrorReply();
}

TEST_F(DiplomacyAllied, LeavesTheAllianceAndWaitsOutTheCooldown) {
    openDiplomacy("Союзник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return alliances() != nullptr; }));
    EXPECT_EQ(alliances()->getStatusLabel()->getText(), "Клан состоит в альянсе");
    EXPECT_EQ(alliances()->getEmblems()->getChildren().size(), 2u);
    ASSERT_TRUE(alliances()->getLeaveButton());
    shoot("allied");
    // Leaving asks for confirmation first: the command goes out after yes(), not on this click.
    alliances()->getLeaveButton()->getAction()();
    ASSERT_FALSE(lastButtons.empty());
    EXPECT_EQ(lastButtons.front().text, "Выйти из альянса");
    yes();
    ASSERT_TRUE(logged("cmd clanAllianceRemove seq"));
    ASSERT_TRUE(stepsUntil([&] { return alliances()->getStatusLabel()->getText() == "Клан не состоит в альянсе"; }));
    // The cooldown text has a label of its own, apart from the alliance status, and is waited for
    // separately.
    ASSERT_TRUE(stepsUntil([&] { return !alliances()->getCells()->getStatusLabel()->getText().empty(); }));
    const std::string cooldown = alliances()->getCells()->getStatusLabel()->getStoredText();
    // rfind() with position 0 can match at the very start alone, so this is a prefix test; the
    // remaining time follows the line break.
    EXPECT_EQ(cooldown.rfind("Пригласить другой клан в альянс можно будет через\n", 0), 0u) << cooldown;
    // Checks the hours but not the minutes, since some time passes between leaving and reading the
    // label.
    EXPECT_NE(cooldown.find("23 ч."), std::string::npos) << cooldown;
    alerts.clear();
    expectNoAlertAndNoErrorReply();
}

TEST_F(DiplomacyInvitedAtWar, AcceptsTheInvitationAndSeesTheRunningWar) {
    openDiplomacy("Воитель");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return alliances() && candidateIds().size() == 3; }));
    auto wind = cell(dc::kDevAllianceInviter);
    ASSERT_TRUE(wind);
    EXPECT_TRUE(wind->isInvited());
    wind->getAction()();
    // A clan that has already invited this one is shown like a clan with a pending invitation: the
    // sent label appears and it cannot be invited again.
    EXPECT_TRUE(alliances()->getCells()->getSentLabel()->isVisible());
    EXPECT_FALSE(alliances()->getCells()->getInviteButton()->isInteractive());

    // Accepts by a direct command, not by a click in the window, so the status change below shows
    // that the open page follows the server's data.
    ScriptClient::acceptClanAllianceRequest(dc::kDevAllianceInviter);
    ASSERT_TRUE(logged("cmd acceptClanAllianceRequest seq"));
    ASSERT_TRUE(stepsUntil([&] { return alliances()->getStatusLabel()->getText() == "Клан состоит в альянсе"; }));
    EXPECT_EQ(alliances()->getEmblems()->getChildren().size(), 1u);

    chooseCategory(1);
    auto war = std::dynamic_pointer_cast<GUIStateOfWarFrame>(page()->getContent());
    ASSERT_TRUE(war && war->getWarInfo());
    auto info = war->getWarInfo();
    EXPECT_EQ(info->getVersusLabel()->getText(), "против");
    const auto& bar = info->getScoreBar();
    ASSERT_TRUE(bar && bar->isVisible());
    EXPECT_EQ(bar->getLeftNumber()->getText(), "120");
    EXPECT_EQ(bar->getCentreNumber()->getText(), "500");
    EXPECT_EQ(bar->getRightNumber()->getText(), "80");
    EXPECT_EQ(info->getCountdownCaption()->getText(), "Война идет! До окончания:");
    // Gives the countdown a frame before its text is read.
    step();
    EXPECT_NE(info->getCountdown()->getText().find("ч."), std::string::npos) << info->getCountdown()->getText();
    // The own clan is of the faction whose "kind" enum is not "valor": the Sadar fill.
    const int valor = World::getInstance()->getEnumValue("kind", "valor");
    const Rgb fill = clan().getKind() == valor ? Rgb{60, 110, 220} : Rgb{200, 60, 40};
    auto picture = shoot("war_running");
    ASSERT_TRUE(picture);
    const auto& left = bar->getLeftFill();
    // An empty fill would have no middle to sample, and the pixel would belong to something else.
    ASSERT_GT(left->getWidth(), 0);
    // Samples the middle of the fill, converted from its local coordinates to the world's;
    // dividing by 2.f keeps halves, so a width of 15 gives 7.5.
    const Rgb seen = pixel(*picture, left->nodeToWorld(cocos2d::CCPoint(left->getWidth() / 2.f, left->getHeight() / 2.f)));
    // The slack of 30 allows for a drawn pixel that differs a little from the nominal colour.
    EXPECT_TRUE(near(seen, fill, 30)) << text(seen);
    expectNoAlertAndNoErrorReply();
}

TEST_F(DiplomacyMember, SeesOnlyTheNoPermissionMessageAndIsRefused) {
    openDiplomacy("Рядовой");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return page()->getMessage() != nullptr; }));
    EXPECT_EQ(page()->getMessage()->getText(), "У вас недостаточно полномочий для просмотра этой страницы");
    EXPECT_TRUE(page()->getCategories().empty());
    shoot("no_permission");
    // The page gives a member no button for this, so the command is sent directly to show that the
    // server refuses it by itself.
    ScriptClient::wantClanWar(false);
    ASSERT_TRUE(stepsUntil([&] { return !commandsWith("cmd wantClanWar seq").empty(); }));
    EXPECT_NE(commandsWith("cmd wantClanWar seq").front().find(" error"), std::string::npos);
    // The refusal's alert, whatever its title.
    ASSERT_TRUE(stepsUntil([&] {
        for (const auto& a : alerts)
            if (a.find("Недостаточно прав") != std::string::npos) return true;
        // False keeps stepsUntil() stepping until the alert arrives or its limit runs out.
        return false;
    })) << testing::PrintToString(alerts);
}

}  // namespace
}  // namespace clan_diplomacy_e2e
}  // namespace qm::test
