/*
 * The fixture builds the singletons' state, the screen and the window in SetUp, and TearDown puts
 * that shared state back so that the next test starts clean. A test feeds the window through
 * apply() with a record or through roll() with a bus event, then calls wait() to move the server
 * clock and the updater together. The remaining helpers read the outcome from the controller's
 * objects, the score rows and the captured commands. Bus events are queued, so a change made by
 * hand shows only after a flush.
 */
#pragma once
// The dice window under a main screen, with the table's template, the generated dice movie in
// the definition cache, a settable server clock, seeded random numbers and the command capture.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/events/Updater.h"
#include "core/utils/Hooks.h"
#include "core/utils/Random.h"
#include "core/utils/Format.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/GUILazySprite.h"
#include "data/AchievementToItemRecords.h"
#include "effects/swf/tests/SwfTestContext.h"
#include "game/sender/CommandSender.h"
#include "gui/GUILabel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/dice/DiceController.h"
#include "modules/service/dice/GUIDiceScoreFrame.h"
#include "modules/service/dice/GUIDiceWindow.h"
#include "resources/DataUrls.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/TestAtlas.h"
#include "tests/support/world/RecordedCommands.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace dice_tests {

using qm::test::object;

constexpr const char* kMe = "Игрок";
constexpr double kStart = 1000;

class DiceTest : public swfplay::SwfTestContext {
protected:
    // The clock, the command sink, the dice template and the main screen are all in place before
    // the window is created, so whatever it reads or sends from its first call on already meets
    // the test's versions. The last flush delivers the events queued on the way, and the test body
    // starts with an empty queue.
    void SetUp() override {
        SwfTestContext::SetUp();
        qm::test::loadTestAtlas();
        // The lambda reads the fixture's own now through this, so changing now moves the server
        // time at once. TearDown has to take it out again, or the clock would call into a
        // destroyed fixture.
        Utils::setServerTimeFunction([this] { return now; });
        Utils::srand(7);
        qm::test::keepSentCommands(sent);
        World* world = World::getInstance();
        world->getUserVO()->getData().name = kMe;
        AmfLongMap<DiceTpl> tpls;
        tpls[1] = DiceTpl(object({{"id", 1},
                                  {"title", "Кости у таверны"},
                                  {"duration", 120},
                                  {"maxDicesCount", 3},
                                  {"dicePlanes", 6},
                                  {"roundsCount", 1},
                                  {"roundRollsCount", 3},
                                  {"maxRoundScore", 15}}));
        world->setDiceTpls(std::move(tpls));
        gui = MainGUI::create();
        world->setMainGUI(gui);
        // The flag is read once, here, so a fixture that wants the movie left out must clear
        // cacheMovie before this SetUp runs; in a test body it is too late. The movie pointer then
        // stays null.
        if (cacheMovie) movie = define(qm::devcontent::swfDiceGraphicsMovie(), movieUrl());
        window = std::make_shared<GUIDiceWindow>();
        window->init();
        window->close();
        gui->addChild(window);
        flush();
    }
    // The window goes before the screen it was added to, and World lets go of the screen before
    // the fixture does. The sink and the clock refer to fixture members, so both are removed while
    // those members still exist, and the base context is torn down last.
    void TearDown() override {
        window.reset();
        World* world = World::getInstance();
        world->setMainGUI(nullptr);
        gui.reset();
        world->setDiceTpls(AmfLongMap<DiceTpl>{});
        world->getUserVO()->getData().name.clear();
        CommandSender::setSendSink(nullptr);
        Utils::setServerTimeFunction(nullptr);
        Model::getInstance()->flush();
        SwfTestContext::TearDown();
    }

    static std::string movieUrl() { return makeFileUrl(DiceController::kMoviePath); }
    DiceController& controller() const { return *window->getController(); }
    static void flush() { Model::getInstance()->flush(); }

    /// The players of the table: the player, the cook (no nick) and the boatswain.
    static core::Amf players(bool nextRoll = true) {
        // Three sixes make 18, above the template's maxRoundScore of 15, so this prepared roll
        // stands for a losing one. Pass false to leave the key out altogether.
        core::Amf me = object({{"id", 1}, {"nick", kMe}, {"score", 0}});
        if (nextRoll) me["nextRollDices"] = object({{"0", 6}, {"1", 6}, {"2", 6}});
        return object({{"1", me},
                       {"95901", object({{"id", 95901}, {"nick", ""}, {"bot", true}})},
                       {"95902", object({{"id", 95902}, {"nick", "Боцман"}, {"bot", true}})}});
    }
    /// The seat's record: the game started now, the fund, three players.
    static core::Amf seated(double started = kStart) {
        // The tplId must match the key under which SetUp stored the template, which is 1.
        return object({{"id", 5}, {"tplId", 1}, {"started", started}, {"fund", 150}, {"players", players()}});
    }
    void apply(const core::Amf& record) {
        window->showDiceInfo(std::make_shared<DiceInfo>(record));
        flush();
    }
    /// A roll event as the user model posts it.
    static void roll(const std::string& nick, std::vector<int> faces, int score, bool looser = false) {
        // Dice are keyed from 0 in the order given, so {6, 6, 6} becomes 0:6, 1:6, 2:6, whereas
        // dieState() counts its slots from 1. The event is only queued here; the first flush
        // inside wait() delivers it.
        AmfLongMap<int> dices;
        for (std::size_t i = 0; i < faces.size(); ++i) dices[static_cast<int>(i)] = faces[i];
        Model::getInstance()->post(BusEvent::kDiceRoll,
                                   {{"nick", nick}, {"roll", dices}, {"score", score}, {"looser", looser}});
    }
    /// Frames over the seconds of server time (a frame each 0.1 s, at least one).
    void wait(double seconds) {
        // The count is rounded to the nearest tenth: 2.6 gives 26 frames of 0.1 s. A wait of 0.04
        // rounds to 0 and is raised to one frame, which moves the clock by 0.04 while the updater
        // still receives 0.1.
        const int frames = std::max(1, static_cast<int>(seconds * 10 + 0.5));
        for (int i = 0; i < frames; ++i) {
            now += seconds / frames;
            // Events already queued are handled before the frame's update, and the flush after it
            // handles those the update itself posted, so nothing is carried over when wait()
            // returns.
            flush();
            Updater::getInstance()->update(0.1f);
            flush();
        }
    }
    /// Play state of a die (2: shown rolling or on its face; 0: restarted, not drawn).
    int dieState(int slot) const {
        // A result of -1 means that the controller holds no object of that name, which differs
        // from 0, an object that exists but is not drawn.
        const auto& objects = controller().getObjects();
        const auto it = objects.find("d" + std::to_string(slot));
        return it == objects.end() ? -1 : it->second->getState();
    }
    std::vector<int> shownDice() const {
        std::vector<int> out;
        for (int i = 1; i <= 6; ++i)
            if (dieState(i) == 2) out.push_back(i);
        return out;
    }
    /// The score rows' nicks, top to bottom (the panel stacks its children upwards).
    std::vector<std::string> rowsTopDown() const {
        // Children come bottom first, so each row is inserted at the front to reverse them.
        // Children of other types are skipped by the cast.
        std::vector<std::string> out;
        for (const auto& child : window->getPlayersPanel()->getChildren())
            if (auto row = std::dynamic_pointer_cast<GUIDiceScoreFrame>(child))
                out.insert(out.begin(), row->getNameLabel()->getText());
        return out;
    }
    std::shared_ptr<GUIDiceScoreFrame> row(const std::string& nick) const {
        // Rows are matched by the text on the label, so pass the name as displayed, not the nick
        // from the record. The first match wins, and null means no such row.
        for (const auto& entry : controller().getScores())
            if (entry.frame->getNameLabel()->getText() == nick) return entry.frame;
        return nullptr;
    }
    std::string scoreOf(const std::string& nick) const {
        const auto frame = row(nick);
        // The question mark tells a missing row apart from a row whose score text is empty.
        return frame ? frame->getScoreLabel()->getText() : "?";
    }
    bool turnShown() const { return window->getTurnPanel()->isVisible(); }

    bool cacheMovie = true;
    // Server time in seconds; wait() adds to it, so a record made later in a test should take its
    // start from here rather than from kStart.
    double now = kStart;
    std::vector<core::Amf> sent;
    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<TSWFDefinition> movie;
    std::shared_ptr<GUIDiceWindow> window;
};

}  // namespace dice_tests
