// The diplomacy tab: the war score bar, the war state and history frames, the alliances frame and
// the page with its categories and permission check.
#include <gtest/gtest.h>

#include <ctime>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ScrollableTable.h"
#include "gui/widgets/GUITable.h"
#include "gui/widgets/GUITableRow.h"
#include "modules/clans/GUIAlliancesFrame.h"
#include "modules/clans/GUIClanChatData.h"
#include "modules/clans/GUIClanWarFrames.h"
#include "modules/clans/GUIDiplomacyPage.h"
#include "modules/clans/GUIWarProgressBar.h"
#include "modules/clans/tests/ClanTestSupport.h"
#include "protocol/session/SessionDescriptor.h"
#include "data/AchievementToItemRecords.h"
#include "tests/support/world/StaticStoreFixture.h"
#include "user/ClanVO.h"

namespace qm::test {
namespace {

using Gui::Units::S;

// Exercises the diplomacy widgets by storing clan state in the shared world and user objects,
// building a frame or the page, and then feeding it widget events, button actions or bus events.
// Results are read back from labels, widths, opened addresses, alerts and the recorded outgoing
// commands. The base fixture supplies settings, clan levels, a session and an address catcher, and
// the page fixture adds helpers on top of it. State is stored before init() or followed by a bus
// event, because that is when the widgets are expected to take it over.
constexpr int kSadar = 1;
constexpr int kValor = 2;

// Leaves the player as leader of a level 3 clan, with no war and no alliance, so a test sets just
// the part it is about. The recorded commands, alerts and alert buttons come from the clan test
// support; the opened addresses are collected here.
class DiplomacyTest : public ClanTest {
protected:
    void SetUp() override {
        ClanTest::SetUp();
        // The same constants go into the enum and into the clan records below, so a record of kind
        // 1 is Sadar and one of kind 2 is Valor throughout these tests.
        AmfMap<AmfMap<int>> enums;
        enums["kind"]["sadar"] = kSadar;
        enums["kind"]["valor"] = kValor;
        world->setEnum(std::move(enums));
        // Expectations further down rest on these numbers: minimum level 2 decides which clans can
        // be invited and appears in the level note, and the 86400 second cooldown less 60 seconds
        // of membership gives the 86340 of the leave test.
        world->setClanSettings(ClanSettings(object({{"allianceMinLevel", 2},
                                                    {"clanAllianceEnterCooldown", 86400.0},
                                                    {"clanWarDescription", "Правила войны"},
                                                    {"clanWarWantedDescription", "Готовы к войне"}})));
        core::Amf levels(core::AmfKind::Array);
        // The record sits under key 1 but carries level 3, the level given to the clan at the end
        // of SetUp. Its warWinScore of 500 is the target that a started war shows in the bar.
        levels["1"] = object({{"id", 1}, {"level", 3}, {"warWinScore", 500}});
        world->setClanLevels(AmfLongMap<ClanLevel>(levels));
        world->setSettings(Settings(object({{"clanInfoURI", "clan.php?title=%s"}, {"eventResultURI", "war.php?id=%s"}})));
        // Three hours. History times must be shown shifted by this amount, which is why the
        // expected texts there add 10800 to the stored seconds.
        world->setTimezoneOffset(10800);
        // The opener holds a pointer to this fixture and outlives the test body, so TearDown has
        // to replace it before the fixture is destroyed.
        Platform::setUrlOpener([this](const std::string& url) { urls.push_back(url); });
        auto session = std::make_unique<SessionDescriptor>();
        (*session)[SessionDescriptor::InfoDomain] = std::string("site/");
        CommandSender::getInstance()->setSession(std::move(session));
        joinClan(true);
        user().m_clan.setLevel(3);
        user().m_clan.setTitle("Свои");
    }
    // The world, the command sender and the platform hooks are shared between tests, so what SetUp
    // stored is put back to empty here. The base TearDown comes last, mirroring SetUp.
    void TearDown() override {
        CommandSender::getInstance()->setSession(nullptr);
        Platform::setUrlOpener(nullptr);
        world->setTimezoneOffset(0);
        world->setClanLevels({});
        world->setClanSettings(ClanSettings());
        world->setEnum({});
        ClanTest::TearDown();
    }
    ClanVO& clan() { return user().m_clan; }
    // Prepares one of two war stages. A declared war has a start time an hour ahead and no
    // opponent, and the enemy score is unused. A started war adds the opponent, marked as such,
    // and a finish time two hours ahead. The start time stays in the future in both stages, so it
    // is the opponent and the finish time that make the war a running one. Callers post the
    // matching event themselves if a frame already exists.
    void startWar(bool started, int own, int enemy) {
        clan().setClanWarStartTime(getServerTime() + 3600);
        clan().setScore(own);
        if (!started) return;
        OppClanType opponent;
        opponent.setId(9);
        opponent.setTitle("Чужие");
        opponent.setKind(kValor);
        opponent.setLevel(2);
        opponent.setScore(enemy);
        opponent.setWarOpponent(true);
        clan().getInWar() = opponent;
        clan().setClanWarFinishTime(getServerTime() + 7200);
    }
    static ClanChatData summary(int id, const std::string& title, int level = 3, int kind = kSadar) {
        return ClanChatData(object({{"id", id}, {"title", title}, {"level", level}, {"kind", kind}}));
    }
    // Searches from the newest command backwards, so a repeated command yields its last sending.
    // Returns null if it was never sent. The pointer refers into the recorded list, so use it
    // before the list is cleared or grows.
    const core::Amf* lastCommand(const std::string& name) const {
        for (auto it = commands.rbegin(); it != commands.rend(); ++it)
            if (it->get("cmd").toString() == name) return &*it;
        return nullptr;
    }
    std::vector<std::string> urls;
};

// ---- score bar -----------------------------------------------------------------------------------

TEST_F(DiplomacyTest, ScoreBarFillsEachHalfByItsShareOfTheTarget) {
    struct Case {
        int left, right, target, leftWidth, rightWidth;
    };
    // Gives each half 200 units, which makes the expected widths easy to check by hand.
    const int w = 400;
    // A fill is value * 200 / target. For 250 of 500 that is 100, and for 125 it is 50. 499 gives
    // 199.6 and is cut to 199, while 1 gives 0.4 and is cut to 0. Target 0 has no quotient at all
    // and is defined as full on both sides.
    const Case cases[] = {
        {0, 0, 500, 0, 0},            // empty: borders at the two ends
        {500, 500, 500, 200, 200},    // at the target: the fills meet at the centre
        {250, 125, 500, 100, 50},     // half the target fills a quarter of the width
        {0, 0, 0, 200, 200},          // target 0 fills both
        {499, 1, 500, 199, 0},        // truncated, never rounded up
    };
    for (const Case& c : cases) {
        auto bar = std::make_shared<GUIWarProgressBar>(w, "Valor", "Sadar");
        bar->init();
        bar->setLeftValue(c.left);
        bar->setRightValue(c.right);
        bar->setTarget(c.target);
        // The widths are read straight after this call, with no frame update in between, so the
        // layout has to use the values and target set just above.
        bar->layoutFills();
        SCOPED_TRACE(testing::Message() << c.left << "/" << c.right << " of " << c.target);
        EXPECT_EQ(bar->getLeftFill()->getWidth(), c.leftWidth);
        EXPECT_EQ(bar->getRightFill()->getWidth(), c.rightWidth);
        EXPECT_EQ(static_cast<int>(bar->getLeftBorder()->getX()), c.leftWidth) << "the left border at the fill's end";
        // The right fill grows from the right edge towards the centre, so its border moves left as
        // the score rises: with a fill of 50 it stands at 400 - 50 = 350.
        EXPECT_EQ(static_cast<int>(bar->getRightBorder()->getX()), w - c.rightWidth)
            << "the right border at the fill's start";
        EXPECT_EQ(static_cast<int>(bar->getCentreCut()->getX()), w / 2 - bar->getCentreCut()->getWidth() / 2);
        EXPECT_EQ(static_cast<int>(bar->getCentreCut()->getY()), -S(4.f)) << "the cut hangs below the bar";
    }
    EXPECT_EQ(GUIWarProgressBar::fillImage("Valor"), "static/data/gui/kindsProgressBar/kindsProgressBarFillValor.png");
    EXPECT_EQ(GUIWarProgressBar::colourName("Valor"), "valor");
    EXPECT_EQ(GUIWarProgressBar::colourName("valor"), "sadar") << "only the exact word is Valor";
}

// ---- war state -----------------------------------------------------------------------------------

TEST_F(DiplomacyTest, WarStateOffersReadinessAndSendsItsCancelFlag) {
    auto frame = std::make_shared<GUIStateOfWarFrame>(800);
    frame->init();
    ASSERT_TRUE(frame->getWarButton());
    EXPECT_EQ(frame->getDescription()->getStoredText(), "Правила войны");
    EXPECT_FALSE(frame->getWarInfo());
    // The event goes directly to the frame with the button as sender, so this covers the frame's
    // handler and not the button's own input handling.
    frame->onWidgetEvent(frame->getWarButton().get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_TRUE(lastCommand("wantClanWar"));
    EXPECT_FALSE(lastCommand("wantClanWar")->get("cancel").toBool());
    // The kind is checked besides the value: the flag must travel as a real boolean false, not as
    // something that merely converts to false.
    EXPECT_EQ(lastCommand("wantClanWar")->get("cancel").kind, core::AmfKind::False);

    // A wanted time one second ahead puts the clan in the ready state. After the event the frame
    // shows the other description, and the same button now withdraws the readiness, so its flag
    // turns to true.
    clan().setClanWarWanted(getServerTime() + 1);
    post(BusEvent::kClanInfoChanged);
    EXPECT_EQ(frame->getDescription()->getStoredText(), "Готовы к войне");
    frame->onWidgetEvent(frame->getWarButton().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_TRUE(lastCommand("wantClanWar")->get("cancel").toBool());

    commands.clear();
    // No event follows the change, so the button from before is still there. The check for a clan
    // therefore has to happen at the moment of the click.
    clan().setId(0);
    frame->onWidgetEvent(frame->getWarButton().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_TRUE(commands.empty()) << "without a clan the button sends nothing";
}

TEST_F(DiplomacyTest, DeclaredWarCountsToTheStartAndTheStartedWarShowsTheBar) {
    // With the war declared but not running there is no opponent yet, so the scores do not matter:
    // the bar is hidden, the enemy is named as unknown and the countdown runs to the start.
    startWar(false, 0, 0);
    auto frame = std::make_shared<GUIStateOfWarFrame>(800);
    frame->init();
    ASSERT_TRUE(frame->getWarInfo());
    EXPECT_FALSE(frame->getWarButton());
    auto info = frame->getWarInfo();
    EXPECT_FALSE(info->getScoreBar()->isVisible());
    EXPECT_EQ(info->getCountdownCaption()->getText(), "Война объявлена! До начала:");
    EXPECT_EQ(info->getEnemyClan()->getTitleLabel()->getText(), "Неизвестно");
    info->update(0.f);
    EXPECT_EQ(info->getCountdown()->getText(), Utils::formatDuration(3600, false, 2));

    // Both scores lie outside the range from 0 to 500 on purpose. The number labels keep 620 and
    // -5, while the values that drive the fills are limited to 500 and 0.
    startWar(true, 620, -5);
    post(BusEvent::kClanWarStarted);
    // Fetched again because the event may replace the war block; the pointer taken for the
    // declared war must not be relied on after it.
    info = frame->getWarInfo();
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->getScoreBar()->isVisible());
    EXPECT_EQ(info->getCountdownCaption()->getText(), "Война идет! До окончания:");
    EXPECT_EQ(info->getVersusLabel()->getText(), "против");
    const auto& bar = info->getScoreBar();
    EXPECT_EQ(bar->getTarget(), 500);
    EXPECT_EQ(bar->getCentreNumber()->getText(), "500");
    EXPECT_EQ(bar->getLeftNumber()->getText(), "620") << "raw score shown";
    EXPECT_EQ(bar->getLeftValue(), 500) << "clamped to the target";
    EXPECT_EQ(bar->getRightNumber()->getText(), "-5");
    EXPECT_EQ(bar->getRightValue(), 0);
    EXPECT_EQ(GUIWarProgressBar::colourName("Sadar"), "sadar");
    info->update(0.f);
    EXPECT_EQ(info->getCountdown()->getText(), Utils::formatDuration(7200, false, 2));
    // With a step of zero the remaining time is the same, so the write counter must stand still.
    // This keeps the label from being set anew on frames where its text has not changed.
    const long writes = info->getCountdownWrites();
    info->update(0.f);
    EXPECT_EQ(info->getCountdownWrites(), writes) << "an unchanged text is not written again";

    // The block fetched earlier is reused here without asking the frame again, so a score update
    // has to reach the existing widget in place.
    clan().setScore(100);
    post(BusEvent::kClanWarScoreUpdated);
    EXPECT_EQ(info->getScoreBar()->getLeftValue(), 100);
}

// ---- war history ---------------------------------------------------------------------------------

History historyRecord(const std::string& enemy, bool winner, double started, double finished, const char* warId) {
    core::Amf record = object({{"oppClan", object({{"id", 3}, {"title", enemy}, {"level", 2}, {"kind", 1}})},
                               {"winner", winner},
                               {"started", started},
                               {"finished", finished}});
    // Without an id the key is left out altogether instead of being stored empty. Such a record
    // has no result page and is the one shown as a capitulation.
    if (warId) record["clanWarId"] = warId;
    return History(record);
}

// Builds the expected cell text with gmtime_r, so it does not depend on the time zone of the
// machine. The caller adds the offset first: 1700000000 is 22:13 in UTC, and with 10800 added it
// reads 01:13 on the following day.
std::string utcText(double seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char out[64];
    std::strftime(out, sizeof out, "%d.%m.%Y\n%H:%M", &tm);
    return out;
}

TEST_F(DiplomacyTest, HistoryListsTheLatestWarFirstAndOpensItsPages) {
    auto frame = std::make_shared<GUIBattleHistoryFrame>(1000);
    frame->init();
    EXPECT_EQ(frame->getTable()->getColumnWidth(0), 300);
    AmfLongMap<History> history;
    // The keys deliberately disagree with the finish times. Sorted by finish, latest first, the
    // rows become record 2, record 1, record 3, and the row indices used below count in that
    // order.
    history[1] = historyRecord("Орден Зари", true, 1700000000, 1700086400, "w-101");
    history[2] = historyRecord("A&B", false, 1700500000, 1700586400, "w-102");
    history[3] = historyRecord("", false, 1690000000, 1690086400, nullptr);
    frame->fill(history);
    ASSERT_EQ(frame->getRecords().size(), 3u);
    EXPECT_EQ(frame->getRecords()[0].m_fields.getDouble(3), 1700586400) << "latest finished first";
    EXPECT_EQ(frame->getRecords()[2].m_fields.getDouble(3), 1690086400);
    ASSERT_EQ(frame->getTable()->getRows().size(), 3u);

    auto cells = frame->buildRow(frame->getRecords()[1], 1);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(std::static_pointer_cast<GUILabel>(cells[1])->getText(), utcText(1700000000 + 10800));
    EXPECT_EQ(std::static_pointer_cast<GUILabel>(cells[2])->getText(), utcText(1700086400 + 10800));
    // The type of the last cell tells the two outcomes apart: a button if the war has an id, a
    // plain label if not. Hence the dynamic casts here and for the capitulation row.
    auto win = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(cells[3]);
    ASSERT_TRUE(win) << "a war with a result page has a button";
    win->getAction()();
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_NE(urls[0].find("war.php?id=w-101"), std::string::npos) << urls[0];

    auto capitulation = frame->buildRow(frame->getRecords()[2], 2);
    auto label = std::dynamic_pointer_cast<GUILabel>(capitulation[3]);
    ASSERT_TRUE(label) << "a capitulation has nothing to click";
    EXPECT_EQ(label->getText(), "Капитуляция");

    urls.clear();
    // The index names a row of the sorted table, not a key of the history map, so 1 is the war
    // stored under key 1 merely by coincidence; row 0 is the one from key 2.
    frame->onWidgetEvent(nullptr, 1, GUIWidget::kUiClicked, {});  // "Орден Зари"
    ASSERT_EQ(urls.size(), 1u);
    // The title is put into the address as percent-encoded UTF-8, with the space as %20 and not as
    // a plus sign.
    EXPECT_NE(urls[0].find("title=%D0%9E%D1%80%D0%B4%D0%B5%D0%BD%20%D0%97%D0%B0%D1%80%D0%B8"), std::string::npos)
        << urls[0];
    urls.clear();
    // Three clicks share one expectation: a title with an ampersand, an empty title and a row
    // beyond the three records must all leave the list of opened addresses empty.
    frame->onWidgetEvent(nullptr, 0, GUIWidget::kUiClicked, {});  // "A&B"
    frame->onWidgetEvent(nullptr, 2, GUIWidget::kUiClicked, {});  // no title
    frame->onWidgetEvent(nullptr, 7, GUIWidget::kUiClicked, {});  // no such row
    EXPECT_TRUE(urls.empty());
}

// ---- alliances -----------------------------------------------------------------------------------

AmfLongMap<ClanType> clanList() {
    core::Amf clans(core::AmfKind::Array);
    // The entries probe the candidate filter one by one: 7 is the player's own clan, 8 belongs to
    // the other faction and 9 is below level 2. 10 sits exactly on the minimum level and passes,
    // and 11 passes although it already has an alliance id.
    clans["7"] = object({{"id", 7}, {"title", "Свои"}, {"kind", kSadar}, {"level", 3}});
    clans["8"] = object({{"id", 8}, {"title", "Другие"}, {"kind", kValor}, {"level", 3}});
    clans["9"] = object({{"id", 9}, {"title", "Малые"}, {"kind", kSadar}, {"level", 1}});
    clans["10"] = object({{"id", 10}, {"title", "Ровня"}, {"kind", kSadar}, {"level", 2}});
    clans["11"] = object({{"id", 11}, {"title", "Союзные"}, {"kind", kSadar}, {"level", 5}, {"clanAllianceId", "x"}});
    return AmfLongMap<ClanType>(clans);
}

TEST_F(DiplomacyTest, AlliancesListTheEligibleClansAndMarkThePendingOnes) {
    // The incoming request from clan 11 is stored before init(), so the row for 11 must come up as
    // already invited once the list arrives.
    PropertyBag requests;
    AmfLongMap<ClanChatData> toMe;
    toMe[0] = summary(11, "Союзные", 5);
    requests[ClanType::kRequestsToMe] = toMe;
    clan().setClanAllianceRequests(requests);
    auto frame = std::make_shared<GUIAlliancesFrame>(900);
    frame->init();
    ASSERT_TRUE(lastCommand("getClanList"));
    EXPECT_EQ(frame->getStatusLabel()->getText(), "Клан не состоит в альянсе");
    EXPECT_FALSE(frame->getLeaveButton());
    EXPECT_FALSE(frame->getLevelFrame()->isVisible());
    // init() has just asked for the clan list, and this event plays the reply. The candidates
    // compared below come from it, including their order.
    post(BusEvent::kClanList, {{"clans", clanList()}});
    const auto& cells = frame->getCells();
    std::vector<int> ids;
    for (const auto& c : cells->getCandidates()) ids.push_back(c->getId());
    EXPECT_EQ(ids, (std::vector<int>{10, 11})) << "own faction, not own, from the minimum level";
    EXPECT_FALSE(cells->getInviteButton()->isInteractive());
    EXPECT_EQ(cells->getInviteButton()->getOpacity(), 127);

    // Each table row is a wrapper that adds its content later. Rows without content are skipped by
    // the casts, so the count of two proves that both were really built.
    auto rows = cells->getTable()->getTable()->getChildren();
    std::vector<std::shared_ptr<GUIAlliance>> built;
    for (const auto& child : rows)
        if (auto row = std::dynamic_pointer_cast<FrameWithDelayAddableWidgetOnSetIsVisible>(child))
            if (auto alliance = std::dynamic_pointer_cast<GUIAlliance>(row->getContent())) built.push_back(alliance);
    ASSERT_EQ(built.size(), 2u) << "both shown rows built their cells";
    // The two entries are told apart by clan id, so the test does not depend on the order in which
    // the table holds its rows.
    auto pending = built[0]->getClan()->getId() == 11 ? built[0] : built[1];
    auto free = built[0]->getClan()->getId() == 10 ? built[0] : built[1];
    EXPECT_TRUE(pending->isInvited());
    // Choosing a clan with a pending request shows the sent label and keeps the invite button off.
    // Choosing the free clan next must undo both, which shows that the state follows the current
    // choice.
    pending->getAction()();
    EXPECT_TRUE(cells->getSentLabel()->isVisible());
    EXPECT_FALSE(cells->getInviteButton()->isInteractive());
    free->getAction()();
    EXPECT_FALSE(cells->getSentLabel()->isVisible());
    EXPECT_TRUE(cells->getInviteButton()->isInteractive());
    EXPECT_EQ(cells->getInviteButton()->getOpacity(), 255);
    // The invite button merely opens a question. The command goes out from the callback of the
    // first alert button, and it carries the id of the chosen clan, 10.
    cells->getInviteButton()->getAction()();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back(), "Внимание|Вы уверены, что хотите пригласить выбранный клан в альянс?");
    lastButtons.front().callback();
    ASSERT_TRUE(lastCommand("sendClanAllianceRequest"));
    EXPECT_EQ(lastCommand("sendClanAllianceRequest")->get("clanId").toInt(), 10);

    // The double's answer: the request event names the player's clan as the sender.
    alerts.clear();
    // The request is stored in the clan before the event is posted, so a frame that rereads the
    // clan on the event finds 10 among the pending ids.
    clan().addAllianceRequest("my", summary(10, "Ровня{x}", 2));
    post(BusEvent::kClanAllianceRequested, {{"from", summary(7, "Свои")}, {"to", summary(10, "Ровня{x}", 2)}});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back(), "Альянс|Приглашение клану \"Ровня[x]\" отправлено") << "peer text made plain";
    EXPECT_TRUE(cells->getPendingIds().count(10));
    post(BusEvent::kClanAllianceRequestDeclined, {{"from", summary(10, "Ровня", 2)}, {"to", std::string("bad")}});
    EXPECT_EQ(alerts.size(), 1u) << "a summary of another type shows no alert";
}

TEST_F(DiplomacyTest, AllianceMemberSeesTheEmblemsAndLeavesOnlyAfterConfirming) {
    core::Amf allies(core::AmfKind::Array);
    allies["2"] = object({{"id", 2}, {"title", "Стражи"}, {"kind", kSadar}, {"level", 4}, {"clanAllianceId", "a1"}});
    allies["6"] = object({{"id", 6}, {"title", "Ветер"}, {"kind", kSadar}, {"level", 3}, {"clanAllianceId", "a1"}});
    clan().setAlliance(AmfLongMap<Alliancer>(allies));
    // One minute of membership against a cooldown of 86400 seconds leaves 86340 seconds, the
    // figure expected after the clan has left.
    clan().setClanAllianceEnterTime(getServerTime() - 60);
    auto frame = std::make_shared<GUIAlliancesFrame>(900);
    frame->init();
    frame->getCells()->update(0.5f);
    EXPECT_EQ(frame->getStatusLabel()->getText(), "Клан состоит в альянсе");
    EXPECT_EQ(frame->getEmblems()->getChildren().size(), 2u);
    ASSERT_TRUE(frame->getLeaveButton());
    EXPECT_EQ(frame->getCells()->getStatusLabel()->getText(), "Ваш клан уже состоит в альянсе");
    EXPECT_FALSE(frame->getCells()->getInviteButton()->isVisible());

    frame->getLeaveButton()->getAction()();
    ASSERT_EQ(lastButtons.size(), 2u);
    EXPECT_EQ(lastButtons.back().text, "Отменить");
    EXPECT_FALSE(lastButtons.back().callback) << "cancelling sends nothing";
    EXPECT_EQ(lastButtons.front().text, "Выйти из альянса");
    lastButtons.front().callback();
    EXPECT_TRUE(lastCommand("clanAllianceRemove"));

    // Left a minute after entering: the cooldown counts in two units, then the button returns.
    clan().setAlliance({});
    clan().setClanAllianceId("");
    post(BusEvent::kClanInfoChanged);
    EXPECT_EQ(frame->getStatusLabel()->getText(), "Клан не состоит в альянсе");
    EXPECT_FALSE(frame->getLeaveButton());
    EXPECT_TRUE(frame->getEmblems()->getChildren().empty());
    const auto& cells = frame->getCells();
    EXPECT_FALSE(cells->getInviteButton()->isVisible());
    cells->update(0.f);
    EXPECT_EQ(cells->getStatusLabel()->getStoredText(),
              "Пригласить другой клан в альянс можно будет через\n" + Utils::formatDuration(86340, false, 2))
        << "written at once when the countdown shows";
    EXPECT_NE(Utils::formatDuration(86339, false, 2).find("ч."), std::string::npos);
    // The order matters: the clock moves on first, then the cells compare it with the end of the
    // cooldown. 86400 seconds have passed and 86340 were left, so the countdown ends at 0.
    CommandSender::getInstance()->update(86400.f);  // the server clock moves with the frames
    cells->update(86400.f);
    EXPECT_EQ(cells->getCountdown(), 0);
    EXPECT_TRUE(cells->getInviteButton()->isVisible());
}

TEST_F(DiplomacyTest, ClanBelowTheMinimumLevelSeesOnlyTheLevelNote) {
    // Level 1 is below the minimum of 2 from the settings. It is set before init(), so the frame
    // has to come up with the note in place of the emblems and cells.
    clan().setLevel(1);
    auto frame = std::make_shared<GUIAlliancesFrame>(900);
    frame->init();
    EXPECT_TRUE(frame->getLevelFrame()->isVisible());
    EXPECT_FALSE(frame->getCells()->isVisible());
    EXPECT_FALSE(frame->getEmblems()->isVisible());
    auto note = std::dynamic_pointer_cast<GUILabel>(frame->getLevelFrame()->getChildren().front());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->getText(), "Альянсы будут доступны с 2 уровня клана");
}

// ---- page ----------------------------------------------------------------------------------------

class DiplomacyPageTest : public DiplomacyTest {
protected:
    // Creates and initialises the page but does not show it. Tests call onPageShown() themselves,
    // since showing is the step under test, and end with onPageHidden().
    std::shared_ptr<GUIDiplomacyPage> makePage() {
        auto page = std::make_shared<GUIDiplomacyPage>("", "", cocos2d::CCSize(1600, 800), nullptr);
        page->init();
        return page;
    }
    // Counts the highlighted categories. A result of 1 after a switch proves that the previous
    // category lost its highlight, which checking the new one alone would not.
    static int selectedCount(const GUIDiplomacyPage& page) {
        int n = 0;
        for (const auto& c : page.getCategories()) n += c->isShownSelected() ? 1 : 0;
        return n;
    }
};

TEST_F(DiplomacyPageTest, WithoutTheAccessOnlyTheMessageUntilARankGrantsIt) {
    clan().clear();
    // The clan exists and the player belongs to it, but as a plain member whose role grants no
    // access. This differs from having no clan, where the page stays empty and shows no message.
    joinClan(false, {role("r1", "Писарь")});
    auto page = makePage();
    page->onPageShown();
    EXPECT_TRUE(page->lacksPermission());
    ASSERT_TRUE(page->getMessage());
    EXPECT_EQ(page->getMessage()->getText(), "У вас недостаточно полномочий для просмотра этой страницы");
    EXPECT_TRUE(page->getCategories().empty());

    // The leader's rank: the page rebuilds with the alliances category selected.
    clan().clear();
    joinClan(true);
    // clear() dropped the level stored by SetUp, so it is set again before the event makes the
    // visible page rebuild itself.
    clan().setLevel(3);
    post(BusEvent::kClanMemberChanged);
    EXPECT_FALSE(page->lacksPermission());
    ASSERT_EQ(page->getCategories().size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<GUIAlliancesFrame>(page->getContent()));
    EXPECT_EQ(selectedCount(*page), 1);
    EXPECT_TRUE(page->getCategories()[0]->isShownSelected());
    page->onPageHidden();
    EXPECT_TRUE(page->getCategories().empty());
}

TEST_F(DiplomacyPageTest, HistoryIsAskedEachTimeAndALateReplyIsIgnored) {
    auto page = makePage();
    page->onPageShown();
    ASSERT_EQ(page->getCategories().size(), 3u);
    // Drops what showing the page has sent, so the count below covers the three switches alone:
    // history, war state, history, which makes two requests.
    commands.clear();
    page->showHistory();
    page->showWarState();
    page->showHistory();
    const std::vector<std::string> names = sentNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string("getClanWarHistory")), 2);
    EXPECT_EQ(lastCommand("getClanWarHistory")->get("clanId").toInt(), 7);
    EXPECT_EQ(selectedCount(*page), 1);
    EXPECT_TRUE(page->getCategories()[2]->isShownSelected());

    AmfLongMap<History> history;
    history[1] = historyRecord("Орден Зари", true, 1, 2, "w-1");
    post(BusEvent::kClanWarHistory, {{"history", history}});
    auto frame = std::dynamic_pointer_cast<GUIBattleHistoryFrame>(page->getContent());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getRecords().size(), 1u);
    post(BusEvent::kClanWarHistory, {{"history", std::string("other")}});
    EXPECT_EQ(frame->getRecords().size(), 1u) << "a value of another type changes nothing";

    // The war state is now on screen, so the same valid reply that filled the history a moment ago
    // must neither switch the content back nor disturb it.
    page->showWarState();
    post(BusEvent::kClanWarHistory, {{"history", history}});
    EXPECT_TRUE(std::dynamic_pointer_cast<GUIStateOfWarFrame>(page->getContent())) << "the late reply is ignored";
    page->onPageHidden();
}

TEST_F(DiplomacyPageTest, NoClanLeavesThePageEmpty) {
    clan().clear();
    auto page = makePage();
    page->onPageShown();
    EXPECT_TRUE(page->getChildren().empty());
    page->onPageHidden();
}

}  // namespace
}  // namespace qm::test
