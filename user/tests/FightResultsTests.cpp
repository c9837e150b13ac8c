/*
 * Tests how fight results are held back briefly and then routed either to the main screen's
 * results window or to a kFightResults event of the FightModel. add() stores a result with a delay
 * and starts listening for frame time; frame() sends ticks through the Updater, and listening ends
 * once no result waits. A recorder sits at each destination, so a test can check that a result
 * reached the one and not the other. FightModel is a singleton, so TearDown() resets it for the
 * next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/Updater.h"
#include "modules/fight/model/FightModel.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::object;

/// Records what the fight model dispatches.
class FightModelRecorder : public EventListener {
public:
    FightModelRecorder() { FightModel::getInstance()->addListener(BusEvent::kFightResults, this); }
    void onEvent(int eventId, EventDispatcher*, const EventParams& params) override {
        if (eventId != BusEvent::kFightResults) return;
        // Both casts need the exact stored type: "type" must hold a std::string, not a char
        // pointer, or any_cast throws. The result "a" is recorded as "fightresults a".
        const FightResultVO& vo = boost::any_cast<const FightResultVO&>(params.at("vo"));
        received.push_back(boost::any_cast<std::string>(params.at("type")) + " " + vo.getFightId());
    }
    std::vector<std::string> received;
};

class FightResultsTest : public qm::test::UserModelFixture {
protected:
    /// The results the main screen hands to its results window.
    MainGUI::FightResultsRecorder shownResults;
    void SetUp() override {
        UserModelFixture::SetUp();
        setServerTime(1000);
        recorder = std::make_unique<FightModelRecorder>();
    }
    void TearDown() override {
        recorder.reset();
        FightModel::getInstance()->reset();
        results().reset();
        UserModelFixture::TearDown();
    }
    static FightResultsCL& results() { return user()->getFightResults(); }
    static FightResultVO result(const std::string& fightId, const std::string& nextFightId = "") {
        FightResultVO vo;
        vo.setFightId(fightId);
        vo.setNextFightId(nextFightId);
        return vo;
    }
    static void frame(float dt) { Updater::getInstance()->update(dt); }
    static bool listening() { return Updater::getInstance()->hasListener(BusEvent::kFrameTime, &results()); }
    /// The window's calls as "fightId@delay".
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& s : shownResults.shown())
            out.push_back(s.fightId + "@" + std::to_string(s.delay));
        return out;
    }
    /// The main screen shows the fight with the "vars" given.
    static void showFight(const std::string& id, const Amf& vars) {
        World::getInstance()->getMainGUI()->setState(MainGUI::kStateFight);
        FightModel::getInstance()->setId(id);
        FightModel::getInstance()->setVars(vars);
    }

    std::unique_ptr<FightModelRecorder> recorder;
};

TEST_F(FightResultsTest, ResultsWaitHalfASecondAndLeaveOnePerTickInFightIdOrder) {
    showFight("b", Amf());
    // "b" goes in first, yet "a" leaves first: equal delays are served by fight id, not by
    // arrival.
    results().add(result("b"));
    results().add(result("a"));
    EXPECT_TRUE(listening());
    frame(0.3f);
    // 0.3 + 0.19 is 0.49, just short of the half second; the next 0.02 makes 0.51.
    frame(0.19f);
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(recorder->received.empty());
    frame(0.02f);  // "a" is due: another fight's result goes to the fight model
    EXPECT_EQ(recorder->received, std::vector<std::string>{"fightresults a"});
    EXPECT_TRUE(shown().empty());
    EXPECT_NEAR(results().getDelays().at("b"), 0.01, 1e-6);  // not decreased in that tick
    // "b" has 0.01 left, and taking off 0.02 makes it due. It is the fight on screen, so it goes
    // to the window.
    frame(0.02f);
    EXPECT_EQ(shown(), std::vector<std::string>{"b@" + std::to_string(0.0)});
    EXPECT_TRUE(results().getResults().empty());
    EXPECT_FALSE(listening());
}

TEST_F(FightResultsTest, WhereAResultGoes) {
    struct Case {
        const char* title;
        bool fight;
        Amf vars;
        std::string fightId, nextFightId;
        bool toWindow;
        double delay;
    };
    // With a tournament set, round 3 goes to the fight model and round 7 to the window. Round 3
    // without a tournament is handled like an ordinary fight, so the round alone decides nothing.
    const Amf tournament3 = object({{"tournament", 1}, {"round", 3}});
    const Amf tournament7 = object({{"tournament", 1}, {"round", 7}});
    const Case cases[] = {
        {"no fight, no id", false, Amf(), "", "", true, 0.75},
        {"no fight, an id", false, Amf(), "f", "", false, 0},
        {"the fight without vars", true, Amf(), "f", "", true, 0},
        {"tournament round 3", true, tournament3, "f", "", false, 0},
        {"tournament round 7", true, tournament7, "f", "", true, 0},
        {"round 3 of no tournament", true, object({{"round", 3}}), "f", "", true, 0},
        {"a next fight", true, Amf(), "f", "g", false, 0},
        {"another fight", true, Amf(), "x", "", false, 0},
    };
    for (const Case& c : cases) {
        recorder->received.clear();
        // Takes back the previous row's fight, since screen state and model outlive the row.
        gui->setState(4);
        FightModel::getInstance()->reset();
        if (c.fight) showFight("f", c.vars);
        // The window's list keeps growing over the rows, so each row compares with the count
        // before it.
        const std::size_t before = shownResults.shown().size();
        results().add(result(c.fightId, c.nextFightId));
        frame(0.6f);
        if (c.toWindow) {
            ASSERT_EQ(shownResults.shown().size(), before + 1) << c.title;
            EXPECT_EQ(shownResults.shown().back().fightId, c.fightId) << c.title;
            EXPECT_EQ(shownResults.shown().back().delay, c.delay) << c.title;
            EXPECT_TRUE(recorder->received.empty()) << c.title;
        } else {
            EXPECT_EQ(shownResults.shown().size(), before) << c.title;
            EXPECT_EQ(recorder->received, std::vector<std::string>{"fightresults " + c.fightId}) << c.title;
        }
        EXPECT_FALSE(listening()) << c.title;
    }
}

TEST_F(FightResultsTest, ShowNowIgnoresTheRules) {
    showFight("f", Amf());
    // By the usual rules a result with a next fight goes to the fight model; showNow() sends it to
    // the window at once, without a frame.
    results().add(result("f", "g"));
    results().showNow("f");
    EXPECT_EQ(shown(), std::vector<std::string>{"f@" + std::to_string(0.0)});
    EXPECT_TRUE(results().getResults().empty());
    EXPECT_FALSE(listening());
    EXPECT_TRUE(results().find("f").getEmpty());  // the empty result
    // An unknown id still reaches the window, which brings the count to two.
    results().showNow("none");
    EXPECT_EQ(shownResults.shown().size(), 2u);
}

TEST_F(FightResultsTest, SkinnerOfferRows) {
    FightResultVO skinned = result("s");
    AmfLongMap<int> products;
    products[1] = 2;
    skinned.setSkinnerProducts(products);
    results().add(skinned);
    EXPECT_EQ(results().getLastSkinnerFightId(), "s");
    struct Case {
        const char* fightId;
        double time;
        bool over;
    };
    // The clock stands at 1000. For the last skinner fight "s", 0 means no end, 1001 is still
    // ahead and 1000 is already over. For the other fight "t" the offer is over even with 0 or
    // 1001.
    const Case cases[] = {
        {"s", 0, false},  {"s", 1001, false}, {"s", 1000, true},
        {"s", 999, true}, {"t", 0, true},     {"t", 1001, true},
    };
    for (const Case& c : cases) {
        FightResultVO vo = result(c.fightId);
        vo.setSkinnerProductsTime(c.time);
        EXPECT_EQ(results().isSkinnerOfferOver(vo), c.over) << c.fightId << " " << c.time;
    }
}

TEST_F(FightResultsTest, ConnectionResetClearsTheWaitingResultsAndStopsListening) {
    results().add(result("a"));
    ASSERT_TRUE(listening());
    Model::getInstance()->post(BusEvent::kConnectionReset, {{"reason", std::string("resetWithLogout")}});
    flush();
    EXPECT_TRUE(results().getResults().empty());
    EXPECT_TRUE(results().getDelays().empty());
    EXPECT_FALSE(listening());
    // A full second exceeds the wait, so a result that survived the reset would turn up in one of
    // the two lists.
    frame(1.0f);
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(recorder->received.empty());
}

}  // namespace
