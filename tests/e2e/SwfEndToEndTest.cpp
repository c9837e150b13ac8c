// A movie of the generated content against the development server: "swf/test/labels.swf" is read
// through the real resource manager, its loader calls back once, a player of one of its symbols
// draws at the node's position (a hidden GL window of the test's own), and a second load of the
// same URL reads nothing from the double.

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFLoader.h"
#include "effects/swf/TSWFPlayer.h"
#include "engine/nodes/CCNode.h"
#include "modules/service/minigames/MiniGameController.h"
#include "modules/service/minigames/MiniGameControllerV1.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "tests/e2e/EndToEndFixture.h"

namespace qm::test {
namespace swf_e2e {
namespace {

// Used as the window size, the viewport and the projection, so one unit is one pixel; any point a
// test reads back has to lie in 0..127 on both axes.
constexpr int kSide = 128;

// Adds a current GL context around the base fixture. The base is set up first, and its teardown
// runs while the context still exists.
class SwfEndToEnd : public EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        // The final 0 keeps a value that is already in the environment. It has to be set before
        // the context is created to have an effect on it.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        m_window = SDL_CreateWindow("swf", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kSide, kSide,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        // The context needs the window to exist, and the entry points are loaded only once the
        // context is current.
        m_context = SDL_GL_CreateContext(m_window);
        ASSERT_NE(m_context, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(m_window, m_context);
        ASSERT_EQ(cocos2d::loadGLEntryPoints(), 0);
        auto& gl = cocos2d::CCGLState::getInstance();
        glViewport(0, 0, kSide, kSide);
        gl.setMatrixMode(cocos2d::CCGLState::kProjection);
        // Each of the two pushes here has its pop in TearDown, so the matrix stacks of the shared
        // GL state end as they began.
        gl.pushMatrix();
        gl.loadIdentity();
        // The origin is the lower left corner with y up, as glReadPixels counts, so a node's
        // position can be passed to readRGB unchanged.
        gl.ortho(0, kSide, 0, kSide, -1, 1);
        gl.setMatrixMode(cocos2d::CCGLState::kModelView);
        gl.pushMatrix();
        gl.loadIdentity();
        gl.setDefaultBlendFunc();
    }
    void TearDown() override {
        // All that may free GL objects comes before the context is deleted at the end, since GL
        // calls need a current context.
        TAnimationsManager::getInstance()->clear();
        auto& gl = cocos2d::CCGLState::getInstance();
        gl.setMatrixMode(cocos2d::CCGLState::kProjection);
        gl.popMatrix();
        gl.setMatrixMode(cocos2d::CCGLState::kModelView);
        gl.popMatrix();
        EndToEnd::TearDown();
        cocos2d::CCTextureCache::purge();
        gl.reset();
        // The null checks matter because gtest runs TearDown even when an assertion ended SetUp
        // early. The context goes before its window.
        if (m_context) SDL_GL_DeleteContext(m_context);
        if (m_window) SDL_DestroyWindow(m_window);
    }
    // Reads one pixel of the current framebuffer, counted from the lower left, and drops alpha.
    // glFinish makes sure that the drawing issued so far has completed.
    static std::array<int, 3> readRGB(int x, int y) {
        unsigned char p[4] = {0, 0, 0, 0};
        glFinish();
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    // Takes a line count noted earlier from the server's log and keeps the later requests under
    // "swf/test/", so the other traffic of a signed-in client does not disturb the counts.
    std::vector<std::string> swfRequests(std::size_t from) const {
        std::vector<std::string> out;
        for (const std::string& line : requests(from))
            if (line.find("swf/test/") != std::string::npos) out.push_back(line);
        return out;
    }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
};

TEST_F(SwfEndToEnd, ServedMovieLoadsOnceAndDraws) {
    enterAsNewPlayer("swf@example.org", "secret-pass-9", "Мувик");
    // A fatal assertion inside a helper returns only from that helper, so the test has to stop
    // itself.
    if (HasFatalFailure()) return;
    const std::string url = "swf/test/labels.swf";

    // Noted before the load starts, so that its request falls after this mark.
    const std::size_t from = server.lines().size();
    TSWFLoader loader;
    int called = 0;
    loader.setCallback([&called] { ++called; });
    EXPECT_TRUE(loader.load(url));
    ASSERT_TRUE(framesUntil([&] {
        loader.update();
        return called > 0;
    }));
    // The callback has already come; three more frames with updates would show a repeated call,
    // which the count of exactly one rules out.
    for (int i = 0; i < 3; ++i) {
        frame();
        loader.update();
    }
    EXPECT_EQ(called, 1);
    ASSERT_NE(loader.getDefinition(), nullptr);
    // The double writes its request lines a little after it answers.
    EXPECT_TRUE(framesUntil([&] { return !swfRequests(from).empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(swfRequests(from).size(), 1u) << testing::PrintToString(requests(from));

    auto player = TSWFPlayer::create(loader.getDefinition(), "Export.idle.body");
    ASSERT_NE(player, nullptr);
    player->setPosition(cocos2d::CCPoint(40, 70));
    player->play();
    // Clearing to black just before the player draws means that a coloured pixel below can come
    // only from the player, not from the frames run earlier.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    player->update(1.f / 31);
    player->visit();
    // The symbol must cover its node's position, while a point 60 to the right and 30 up stays
    // black, so a fill of the whole window would fail.
    EXPECT_NE(readRGB(40, 70), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(readRGB(100, 100), (std::array<int, 3>{0, 0, 0}));

    const std::size_t again = server.lines().size();
    TSWFLoader second;
    int secondCalled = 0;
    second.setCallback([&secondCalled] { ++secondCalled; });
    // False goes with a callback that has already run inside load: the count is 1 with no update
    // or frame in between. The first load returned true and was waited for.
    EXPECT_FALSE(second.load(url));
    EXPECT_EQ(secondCalled, 1);
    // This passes only by timing out, so it costs the full two seconds. An immediate check would
    // prove little, as request lines are written late.
    EXPECT_FALSE(framesUntil([&] { return !swfRequests(again).empty(); }, std::chrono::seconds(2)));
}

/// The rules of a game write what they are asked; regClick's actions become the click actions.
class GardenRules : public MiniGameController {
public:
    // The test passes a raw pointer to a node it holds itself, and declares that node first so it
    // outlives the rules.
    explicit GardenRules(cocos2d::CCNode* content) { m_contentNode = content; }
    void setGlobal(const MiniGameCall&) override {}
    void randomizer(const MiniGameCall&) override {}
    void setObject(const MiniGameCall&) override {}
    // A sensor without a definition, or without an "actions" list, stores nothing, so a click on
    // it has no actions from here.
    void addClickSensor(const std::string& name, const MiniGameValueMap* definition) override {
        if (definition)
            if (auto actions = getMapList(*definition, "actions")) m_clickActions[name] = *actions;
    }
    // The action goes first and the context second, so "take" run for "key" is logged as "take
    // key".
    void runAction(const std::string& context, const std::string& action) override {
        log.push_back(action + " " + context);
    }
    bool checkWin() override { return false; }
    bool checkDefeat() override { return false; }
    void setState(const std::string&, const MiniGameValue&) override {}
    MiniGameValue getState(const std::string&) override { return {}; }
    std::string getUnitClassName() override { return "version1.MiniGameUnit_v1"; }
    std::shared_ptr<MiniGameVisualObject> findObject(const std::string&) override { return nullptr; }
    void onObjectStateChange(const std::shared_ptr<MiniGameVisualObject>&) override {}
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : m_objects) out.push_back(entry.first);
        return out;
    }
    std::size_t actionCount() const { return m_actionTable.size(); }
    std::vector<std::string> log;
};

TEST_F(SwfEndToEnd, TheServedGardenStartsAMiniGame) {
    enterAsNewPlayer("garden@example.org", "secret-pass-9", "Садовник");
    if (HasFatalFailure()) return;
    TSWFLoader loader;
    int called = 0;
    loader.setCallback([&called] { ++called; });
    EXPECT_TRUE(loader.load("swf/minigames/garden.swf"));
    ASSERT_TRUE(framesUntil([&] {
        loader.update();
        return called > 0;
    }));
    ASSERT_NE(loader.getDefinition(), nullptr);

    auto content = cocos2d::CCNode::create();
    auto rules = std::make_shared<GardenRules>(content.get());
    rules->parseContent(loader.getDefinition(), "{win:Победа}", cocos2d::CCSize(400, 300));
    // The names are compared in the order in which the object map is iterated, so the expected
    // list is order-sensitive.
    EXPECT_EQ(rules->names(), (std::vector<std::string>{"apple", "bg", "key", "pear"}));
    EXPECT_EQ(rules->actionCount(), 3u);
    // Movie y runs down and the content is 300 high, so y becomes 300 - 100 = 200.
    rules->onClick(cocos2d::CCPoint(300, 200));  // the key, at (300, 100) in the movie
    // A click in the corner must add nothing to the log.
    rules->onClick(cocos2d::CCPoint(5, 5));
    EXPECT_EQ(rules->log, (std::vector<std::string>{"take key"}));
    rules->reset();
    EXPECT_TRUE(content->getChildren().empty());
}

TEST_F(SwfEndToEnd, TheServedGardenPlaysToItsWinAlertWithoutACommand) {
    enterAsNewPlayer("orchard@example.org", "secret-pass-9", "Садовница");
    if (HasFatalFailure()) return;
    TSWFLoader loader;
    int called = 0;
    loader.setCallback([&called] { ++called; });
    // The result is not checked here, as the wait below relies on the callback alone.
    loader.load("swf/minigames/garden.swf");
    ASSERT_TRUE(framesUntil([&] {
        loader.update();
        return called > 0;
    }));
    ASSERT_NE(loader.getDefinition(), nullptr);

    // Counts the log lines that start with "cmd "; rfind with position 0 tests only the start, so
    // the same text further along a line does not count.
    const auto commands = [this] {
        std::size_t n = 0;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd ", 0) == 0) ++n;
        return n;
    };
    // The main screen's own first commands end with the belts it stores: the count starts after them.
    ASSERT_TRUE(framesUntil(
        [this] {
            for (const std::string& line : server.lines())
                if (line.find("key moroksBeltArticles") != std::string::npos) return true;
            return false;
        },
        std::chrono::seconds(30)))
        << testing::PrintToString(server.lines());
    // Taken after the wait, or the main screen's own commands would be counted as the game's.
    const std::size_t before = commands();
    auto content = cocos2d::CCNode::create();
    auto game = std::make_shared<MiniGameControllerV1>(nullptr, content.get());
    game->parseContent(loader.getDefinition(), "{win:Все предметы найдены!,exit:Выйти}", cocos2d::CCSize(400, 300));
    // With a height of 300 these are movie y 120, 150 and 100. The game must be over straight
    // after the third click, before any update.
    for (const cocos2d::CCPoint& at : {cocos2d::CCPoint(100, 180), cocos2d::CCPoint(200, 150), cocos2d::CCPoint(300, 200)})
        game->onClick(at);  // the apple, the pear and the key, at their places (y up)
    EXPECT_TRUE(game->isGameOver());
    // Emptied so that the comparison below sees only alerts raised from here on; the win alert is
    // expected during the updates that follow.
    alerts.clear();
    ASSERT_TRUE(framesUntil([&] {
        game->update(0);
        return !alerts.empty();
    }, std::chrono::seconds(20)));
    EXPECT_EQ(alerts, (std::vector<std::string>{"Сообщение: Все предметы найдены!"}));
    // Gives a late command twenty frames to reach the log before the counts are compared.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(commands(), before) << testing::PrintToString(server.lines());
    game->reset();
}

}  // namespace
}  // namespace swf_e2e
}  // namespace qm::test
