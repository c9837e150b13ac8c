// The client's own fight screen against the development server, from the location: the pack
// fight started on "Серый волк" turns the main screen to the fight (the arena drawn in its frame,
// the columns at the sides, the stance buttons at the bottom centre), the fight music is fetched
// five seconds after the arena is built, the observed she-wolf's card and its close button, and
// the fight-over window 1.5 s after the finish until the results arrive. Then the fight with the
// "Тролль": the low-health overlay after its first blow, the dead player's window with the
// movement buttons, a move the double accepts, and the screen reset when the fight ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/ArenaContent.h"
#include "devserver/content/WorldFacts.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/cache/CCTextureCache.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIWindow2.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/Arena.h"
#include "modules/fight/scene/CharPair.h"
#include "modules/fight_screen/GUIFightAttackButtons.h"
#include "modules/fight_screen/GUIFightBaseControl.h"
#include "modules/fight_screen/GUIFightControls.h"
#include "modules/fight_screen/GUIFightPopups.h"
#include "modules/fight_screen/GUIFightResults.h"
#include "modules/fight_screen/GUIFightTeam.h"
#include "modules/fight_screen/GUIFightTeamUsers.h"
#include "modules/fight_screen/TeamUsersProvider.h"
#include "modules/main_screen/hud/GUIOppPanel.h"
#include "modules/fight_screen/GUIFightTopControls.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "modules/fight_screen/GUIObsAvatarsPad.h"
#include "modules/fight_screen/GUITeamUser.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "core/utils/Format.h"

namespace qm::test {
namespace fight_screen_e2e {
namespace {

namespace facts = devcontent;
using MainScreen::WindowCall;
using MainScreen::WindowCallRecorder;

constexpr int kTroll = facts::kServerBotIdBase + 13;

int packId(int botTplId) { return facts::kServerBotIdBase + facts::packRoamingBot(botTplId)->id; }

Rgb rgb(const facts::AtlasColour& c) { return {c.r, c.g, c.b}; }

/// Counts a dispatcher's events of one id.
class Counter : public EventListener {
public:
    Counter(EventDispatcher& source, int id) : m_source(source), m_id(id) { source.addListener(id, this); }
    ~Counter() override { m_source.removeListener(m_id, this); }
    void onEvent(int, EventDispatcher*, const EventParams&) override {
        ++count;
        if (onEach) onEach();
    }
    int count = 0;
    std::function<void()> onEach;

private:
    EventDispatcher& m_source;
    int m_id;
};

class FightScreenEndToEnd : public EndToEndOnLocation {
protected:
    /// The window calls, recorded while attached.
    WindowCallRecorder callRecorder;
    FightScreenEndToEnd() : EndToEndOnLocation("fight screen", "fight_screen_") {
        stepsLimit = std::chrono::seconds(30);
    }
    // The results wait 6 s: the fight-over popup shows 1.5 s after the last round has played,
    // which on a busy machine can take longer than the facts' 3 s.
    static constexpr double kResultsDelay = 6.0;
    std::vector<std::string> extraServerArguments() const override { return {"--results_delay=6"}; }

    void SetUp() override {
        EndToEndOnLocation::SetUp();
        MusicPlayer::setObserver([this](const std::string& op, const std::string& path, bool flag) {
            music.push_back(op + " " + path + (flag ? " 1" : " 0"));
        });
    }
    void TearDown() override {
        MusicPlayer::setObserver(nullptr);
        callRecorder.detach();
        EndToEndOnLocation::TearDown();
    }

    static FightModel* fight() { return FightModel::getInstance(); }
    /// The music player's calls ("play <file> <loop>", "stop  <immediate>") holding the text.
    std::vector<std::string> musicWith(const std::string& part) const {
        std::vector<std::string> out;
        for (const std::string& call : music)
            if (call.find(part) != std::string::npos) out.push_back(call);
        return out;
    }
    /// A client frame, counted; the frame count when the arena was built is kept.
    void step() {
        ++frames;
        if (!realTime && realTimeFrom && realTimeFrom()) realTime = true;
        const auto now = std::chrono::steady_clock::now();
        if (realTime) {
            // The screen's clocks run as in the client: the real time since the last frame.
            const float dt = std::chrono::duration<float>(now - lastStep).count();
            frame();
            windowProjection();
            gui()->updateTree(dt);
        } else {
            EndToEndOnLocation::step();
        }
        lastStep = now;
        if (framesAtBuilt < 0 && arenaBuilt.count(BusEvent::kArenaBuilt) >= 1) framesAtBuilt = frames;
    }
    bool stepsUntil(const std::function<bool()>& done) {
        return pumpUntil([this] { step(); }, done, stepsLimit, std::chrono::milliseconds(2));
    }
    std::vector<std::string> clientLines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& record : log.records(prefix)) out.push_back(*record->getSource());
        return out;
    }
    /// The client's commands of the name, as logged when sent (the command's dump).
    std::vector<std::string> sentCommands(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& record : log.records("<< CMD: " + name + " ")) out.push_back(record->getMessage());
        return out;
    }
    static cocos2d::CCPoint centre(GUIWidget& widget) {
        return widget.nodeToWorld(
            cocos2d::CCPoint(static_cast<float>(widget.getWidth()) / 2.f, static_cast<float>(widget.getHeight()) / 2.f));
    }
    static std::string title(const GUIFightPopups& popups) {
        return popups.getWindow()->getTitleLabel() ? popups.getWindow()->getTitleLabel()->getStoredText() : "";
    }

    /// From the location, a double click on the bot: the fight's state read, the double told the
    /// player is ready, the arena built and the main screen in its fight state.
    void startFight(int serverId) {
        const std::size_t reads = clientLines(">> RESULT: fightState").size();
        attackBot(facts::kStartAreaId, serverId, [&] {
            return clientLines(">> RESULT: fightState").size() == reads + 1 && fight()->isInProgress();
        });
        if (HasFatalFailure()) return;
        ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd fightReady").size() == 1; }))
            << testing::PrintToString(commands());
        ASSERT_TRUE(stepsUntil([&] { return arenaBuilt.count(BusEvent::kArenaBuilt) >= 1; }))
            << testing::PrintToString(clientLines(">> "));
        step();
        EXPECT_EQ(gui()->getState(), MainGUI::kStateFight);
        EXPECT_EQ(states().back(), MainGUI::kStateFight);
        EXPECT_TRUE(screen->isOpen());
    }
    /// The top middle of the arena's frame, inside its border: the arena's sky.
    cocos2d::CCPoint skyPoint() const {
        GUIFrame& frame = *screen->getArenaFrame();
        return frame.nodeToWorld(cocos2d::CCPoint(static_cast<float>(frame.getWidth()) / 2.f,
                                                  static_cast<float>(frame.getHeight() - frame.getPaddingTop()) - 4.f));
    }
    /// At named points: the arena's sky and floor inside its frame, the columns' panel colour and
    /// the stance buttons at the bottom centre of the window.
    void expectFightScreen(const std::string& name) {
        auto image = shoot(name);
        ASSERT_TRUE(image);
        GUIFrame& frame = *screen->getArenaFrame();
        const float cx = static_cast<float>(frame.getWidth()) / 2.f;
        const cocos2d::CCPoint sky = skyPoint();
        const cocos2d::CCPoint floor =
            frame.nodeToWorld(cocos2d::CCPoint(cx, static_cast<float>(frame.getPaddingBottom()) + 4.f));
        EXPECT_TRUE(near(pixel(*image, sky), rgb(facts::kArenaSkyColour))) << text(pixel(*image, sky));
        EXPECT_TRUE(near(pixel(*image, floor), rgb(facts::kArenaFloorColour))) << text(pixel(*image, floor));
        const Rgb panel{70, 55, 40};
        // Below the rows, beside the lower third of the arena.
        const float low = frame.nodeToWorld(cocos2d::CCPoint(0.f, static_cast<float>(frame.getHeight()) / 3.f)).y;
        for (const auto& team : {screen->getMyTeam(), screen->getOppTeam()}) {
            const cocos2d::CCPoint at(centre(*team).x, low);
            EXPECT_TRUE(near(pixel(*image, at), panel)) << team->getName() << " " << text(pixel(*image, at));
        }
        auto control = screen->getControls()->getControl();
        ASSERT_TRUE(control);
        const float bottom = screen->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).y;
        for (int slot = 1; slot <= 3; ++slot) {
            auto button = control->getButton(slot);
            ASSERT_TRUE(button && button->isVisible()) << slot;
            const cocos2d::CCPoint at = centre(*button);
            EXPECT_LT(std::abs(at.x - kWidth / 2.f), kWidth / 6.f) << slot << " at " << at.x;
            EXPECT_LT(at.y - bottom, screen->getHeight() / 3.f) << slot << " at " << at.y;
            EXPECT_GT(at.y, bottom) << slot;
        }
    }

    BusRecorder log{BusEvent::kLogRecord};
    BusRecorder arenaBuilt{BusEvent::kArenaBuilt};
    std::shared_ptr<GUIFightWidgets> screen;
    std::vector<std::string> music;
    int frames = 0;
    int framesAtBuilt = -1;
    bool realTime = false;
    /// From the first frame at which it holds, the screen's clocks run on real time.
    std::function<bool()> realTimeFrom;
    std::chrono::steady_clock::time_point lastStep = std::chrono::steady_clock::now();
};

TEST_F(FightScreenEndToEnd, ThePackFightOnTheScreenWithItsMusicObservedCardAndFightOverWindow) {
    enterAsNewPlayer("screen@example.org", "secret-pass-21", "Зритель");
    if (HasFatalFailure()) return;
    screen = gui()->getFightWidgets();
    ASSERT_TRUE(screen);
    const int wolf = packId(facts::kPackBotTplWolf);
    const int sheWolf = packId(facts::kPackBotTplSheWolf);

    // 1. The pack fight on the screen.
    startFight(wolf);
    if (HasFatalFailure()) return;
    EXPECT_EQ(fight()->getUsers().getTeamSize(2), 3);
    ASSERT_TRUE(stepsUntil([&] { return screen->getControls()->getControl() != nullptr; }));
    expectFightScreen("pack");
    if (HasFatalFailure()) return;

    // 2. The location's fight music is read from the double 5 s after the arena was built (the
    // screen's clock: 1/30 s a frame), not before.
    EXPECT_TRUE(serverLines(facts::kFirstAreaFightMusic).empty()) << frames - framesAtBuilt << " frames";
    ASSERT_TRUE(stepsUntil([&] { return !serverLines(facts::kFirstAreaFightMusic).empty(); }))
        << testing::PrintToString(requests(0));
    const int sinceBuilt = frames - framesAtBuilt;
    EXPECT_GE(sinceBuilt, 150);
    EXPECT_LE(sinceBuilt, 150 + 60) << "the download takes two seconds at most";
    EXPECT_NE(serverLines(facts::kFirstAreaFightMusic)[0].find(" 200 "), std::string::npos)
        << serverLines(facts::kFirstAreaFightMusic)[0];
    // Played once from the downloaded file; the screen's timer asks for it again.
    ASSERT_TRUE(stepsUntil([&] { return !musicWith("forest.ogg").empty(); })) << testing::PrintToString(music);
    EXPECT_EQ(musicWith("forest.ogg")[0].rfind("play ", 0), 0u) << musicWith("forest.ogg")[0];
    EXPECT_EQ(musicWith("forest.ogg")[0].substr(musicWith("forest.ogg")[0].size() - 2), " 0");
    EXPECT_EQ(screen->getMusicDelay(), 120.f);

    // 3. "Волчица" observed from the "opp" target panel: her card on the right; its close button
    // ends the observing and the cards hide.
    const auto opp = screen->getOppTeam();
    const auto& ids = opp->getUsers()->getProvider()->getIds();
    std::shared_ptr<GUITeamUser> line;
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (static_cast<int>(ids[i]) == sheWolf)
            line = std::dynamic_pointer_cast<GUITeamUser>(opp->getUsers()->getProvider()->getItem(static_cast<int>(i)));
    ASSERT_TRUE(line);
    line->onWidgetEvent(line->getOverlay().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    const auto panel = opp->getTargetPanel();
    ASSERT_TRUE(stepsUntil([&] { return panel->getTargetLine() && panel->getTargetLine()->getFighterId() == sheWolf; }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(panel->getObserveButton()->isVisible());
    panel->onWidgetEvent(panel->getObserveButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    const auto pad = screen->getObsAvatarsPad();
    const auto card = pad->getRightAvatar();
    ASSERT_TRUE(stepsUntil([&] {
        return !card->isHidden() && card->getFighterLine() && card->getFighterLine()->getFighterId() == sheWolf;
    })) << testing::PrintToString(server.lines());
    EXPECT_EQ(card->getCaption()->getStoredText(), "Вы наблюдаете за:");
    EXPECT_TRUE(card->getCloseButton()->isVisible());
    auto observed = shoot("observed");
    ASSERT_TRUE(observed);
    {
        // The top panel's opponent panel hangs over the middle column in this small window; its
        // inner end is clear, so the card's close button and the caption's end show.
        GUIWidget& hudPanel = *gui()->getOppPanel();
        const Rgb hud = pixel(*observed, hudPanel.nodeToWorld(cocos2d::CCPoint(
                                             static_cast<float>(hudPanel.getWidth()) * 0.4f, 6.f)));
        GUIWidget& caption = *card->getCaption();
        const cocos2d::CCPoint captionEnd = caption.nodeToWorld(cocos2d::CCPoint(
            static_cast<float>(caption.getWidth()) - 2.f, static_cast<float>(caption.getHeight()) / 2.f));
        for (const cocos2d::CCPoint& at : {centre(*card->getCloseButton()), captionEnd})
            EXPECT_FALSE(near(pixel(*observed, at), hud)) << at.x << "," << at.y << " " << text(hud);
    }
    card->onWidgetEvent(card->getCloseButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd fightSetObserve").size() == 2; }))
        << testing::PrintToString(commands());
    const auto observe = sentCommands("fightSetObserve");
    ASSERT_EQ(observe.size(), 2u);
    EXPECT_NE(observe[1].find("\"persId\":0"), std::string::npos) << observe[1];
    ASSERT_TRUE(stepsUntil([&] { return card->isHidden() && pad->getLeftAvatar()->isHidden(); }));
    EXPECT_FALSE(fight()->getObservedUser());

    // 4. The pack struck down, the screen's clocks on real time from the last strike (from the
    // frame on that finds the double's finish line, before the client has played that round): the
    // fight-over window 1.5 s after the finish has been played out (76), closed by the results,
    // which the double sends kResultsDelay after the finish. The rounds before it play on the
    // fixture's clock, 1/30 s a frame.
    const auto popups = screen->getPopups();
    const std::string id = fight()->getId();
    std::chrono::steady_clock::time_point finishedAt;
    std::chrono::steady_clock::time_point finishAt;
    Counter received(*fight(), BusEvent::kFightFinishReceived);
    received.onEach = [&] { finishAt = std::chrono::steady_clock::now(); };
    Counter finished(*fight(), BusEvent::kFightFinished);
    finished.onEach = [&] { finishedAt = std::chrono::steady_clock::now(); };
    realTimeFrom = [&] { return !serverLines("fight " + id + " finish").empty(); };
    for (int i = 0; i < 12 && serverLines("fight " + id + " finish").empty(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(stepsUntil([&] {
            return fight()->getMyUser()->getActive() != 0 || !serverLines("fight " + id + " finish").empty();
        }));
        if (!serverLines("fight " + id + " finish").empty()) break;
        const std::size_t casts = commandsWith("cmd castSpell").size();
        ASSERT_TRUE(fight()->selectSpellTarget(std::to_string(facts::kStrikeSpell.itemTplId),
                                               World::getInstance()->getItemTpl(facts::kStrikeSpell.itemTplId), "book",
                                               false));
        ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd castSpell").size() > casts; }))
            << testing::PrintToString(server.lines());
    }
    ASSERT_TRUE(stepsUntil([&] { return finished.count == 1; })) << testing::PrintToString(server.lines());
    ASSERT_EQ(received.count, 1);
    ASSERT_TRUE(stepsUntil([&] {
        return popups->getWindow()->isOpen() && title(*popups) == Utils::toUpper("Бой закончен");
    })) << title(*popups) << " " << testing::PrintToString(clientLines(">> EVENT: fightResults"));
    const auto shownAt = std::chrono::steady_clock::now();
    const auto seconds = [](std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    // Within a frame: the frame that heard 76 passes its whole time to the popup's clock.
    EXPECT_GE(seconds(finishedAt, shownAt), 1.4);
    EXPECT_LE(seconds(finishedAt, shownAt), 2.0);
    EXPECT_EQ(popups->getHint()->getStoredText(), "Ожидайте результатов");
    EXPECT_FALSE(popups->getCaption()->isVisible());
    EXPECT_TRUE(clientLines(">> EVENT: fightResults").empty()) << "the results come later";
    shoot("over");
    ASSERT_TRUE(stepsUntil([&] { return !clientLines(">> EVENT: fightResults").empty(); }));
    const auto resultsAt = std::chrono::steady_clock::now();
    // Not before the delay after the double's finish, whose line the test reads as it is written
    // (a busy client handles the finish itself late, the results on time); and not much after
    // the client had the finish.
    const auto finishLogged = server.lineReadAt("fight " + id + " finish");
    ASSERT_TRUE(finishLogged);
    EXPECT_GE(seconds(std::min(*finishLogged, finishAt), resultsAt), kResultsDelay - 0.3)
        << seconds(finishAt, finishedAt) << " s until the pairs drained";
    EXPECT_LE(seconds(finishAt, resultsAt), kResultsDelay + 1.5);
    EXPECT_EQ(serverLines("fight " + id + " results sent").size(), 1u);
    ASSERT_TRUE(stepsUntil([&] { return !popups->getWindow()->isOpen(); }));
    ASSERT_TRUE(stepsUntil([&] { return gui()->getFightResults() && gui()->getFightResults()->isOpen(); }));
    expectNoAlertAndNoErrorReply();
}

TEST_F(FightScreenEndToEnd, TheTrollFightsLowHealthDeathMoveAndTheScreensReset) {
    enterAsNewPlayer("troll-screen@example.org", "secret-pass-22", "Стенолаз");
    if (HasFatalFailure()) return;
    screen = gui()->getFightWidgets();
    ASSERT_TRUE(screen);
    // The warning is wanted: stored on the double with the general settings.
    user()->getGlobalSettings()["showLowHpAlert"] = true;
    user()->saveGlobalSettings();
    ASSERT_TRUE(stepsUntil([&] { return !commandsWith("cmd storeCustomData").empty(); }))
        << testing::PrintToString(commands());

    // 5. The fight with the Тролль: the overlay after its first blow (40 % of the health).
    startFight(kTroll);
    if (HasFatalFailure()) return;
    expectFightScreen("troll");
    if (HasFatalFailure()) return;
    const auto own = fight()->getMyUser();
    ASSERT_TRUE(own);
    const auto alert = screen->getLowHpAlert();
    EXPECT_FALSE(alert->isVisible());
    strikeByStance();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return own->getHp() < own->getMaxHp(); })) << testing::PrintToString(server.lines());
    step();
    EXPECT_EQ(static_cast<long long>(own->getHp()) * 100 / own->getMaxHp(), 40);
    ASSERT_TRUE(alert->isVisible());
    // It blinks from transparent: near its peak the red is drawn over the arena's sky.
    ASSERT_TRUE(stepsUntil([&] { return alert->getOpacity() > 230; }));
    auto blinking = shoot("low_health");
    ASSERT_TRUE(blinking);
    const Rgb sky = pixel(*blinking, skyPoint());
    EXPECT_GT(sky.r, facts::kArenaSkyColour.r + 30) << text(sky);
    EXPECT_LT(sky.b, facts::kArenaSkyColour.b) << text(sky);

    // The second blow kills: the caption and the window "Вы мертвы" with the two ways out of
    // point 1, by their order.
    strikeByStance();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return serverLines(" waits dead").size() == 1; }))
        << testing::PrintToString(server.lines());
    const auto popups = screen->getPopups();
    ASSERT_TRUE(stepsUntil([&] {
        return popups->getWindow()->isOpen() && title(*popups) == Utils::toUpper("Вы мертвы") &&
               popups->getPointsList()->getChildCount() == 2;
    })) << title(*popups);
    EXPECT_TRUE(popups->getCaption()->isVisible());
    EXPECT_EQ(popups->getCaption()->getStoredText(), "Ожидайте окончания боя.");
    EXPECT_FALSE(alert->isVisible()) << "not over a dead player";
    const auto& buttons = popups->getPointsList()->getChildren();
    std::vector<int> tags;
    for (const auto& b : buttons) tags.push_back(b->getTag());
    EXPECT_EQ(tags, (std::vector<int>{2, 1}));
    EXPECT_FALSE(buttons.front()->isInteractive()) << "inert for a second";
    shoot("dead");
    for (int i = 0; i < 31; ++i) step();
    ASSERT_TRUE(buttons.front()->isInteractive());
    click(centre(*buttons.front()));
    ASSERT_TRUE(stepsUntil([&] { return !commandsWith("cmd fightChangePoint").empty(); }))
        << testing::PrintToString(commands());
    const auto moves = sentCommands("fightChangePoint");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NE(moves[0].find("\"fightGraphLinkId\":2"), std::string::npos) << moves[0];
    EXPECT_NE(commandsWith("cmd fightChangePoint")[0].find(" ok"), std::string::npos)
        << commandsWith("cmd fightChangePoint")[0];

    // 6. The fight ends as closing the results window tells it: the world view again, the screen
    // closed and reset, the arena's texture gone from the cache.
    const std::string texture = screen->getArena()->getTextureKey();
    ASSERT_FALSE(texture.empty());
    ASSERT_TRUE(cocos2d::CCTextureCache::getInstance()->getTextures().count(texture));
    callRecorder.clear();
    callRecorder.attach();
    music.clear();
    Model::getInstance()->post(BusEvent::kFightOverReconnected, {});
    for (int i = 0; i < 5; ++i) step();
    callRecorder.detach();
    std::size_t resets = 0;
    for (const WindowCall& call : callRecorder.calls())
        resets += call.cls == "GUIFightWidgets" && call.op == "reset";
    EXPECT_EQ(resets, 1u);
    EXPECT_EQ(musicWith("stop ").size() >= 1 ? musicWith("stop ")[0] : std::string(), "stop  1")
        << testing::PrintToString(music);
    EXPECT_EQ(gui()->getState(), MainGUI::kStateWorld);
    EXPECT_EQ(states().back(), MainGUI::kStateWorld);
    EXPECT_FALSE(screen->isOpen());
    EXPECT_FALSE(screen->getLowHpAlert()->isVisible());
    EXPECT_EQ(screen->getPairs()->getFirstPair()->getLeft()->getPersId(), 0);
    EXPECT_FALSE(cocos2d::CCTextureCache::getInstance()->getTextures().count(texture)) << texture;
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace fight_screen_e2e
}  // namespace qm::test
