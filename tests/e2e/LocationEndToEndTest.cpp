// The location against the development server: the signed-in player sees the location drawn from
// the generated back movie with the buttons of its links; clicks on a button and on a region of
// the picture walk between locations, the double records each walk, and the place is kept across
// a restart of the double. The drawn frames are saved as PNG pictures beside the test log.

#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "effects/fighters/VideoSprite.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCGLView.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/nodes/CCTouch.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUISprite.h"
#include "protocol/account/LoginRecords.h"
#include "modules/location/AreaMap.h"
#include "modules/location/GUIAreaButton.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace {

/// The "morok" field of an "areas" record.
constexpr int kAreaMorokField = 12;
constexpr int kWidth = 1120;
constexpr int kHeight = 720;

struct Rgb {
    int r, g, b;
};

/// The back pictures' flat colours, by location.
constexpr Rgb kAreaColour[] = {{70, 110, 150}, {110, 90, 70}, {90, 130, 80}, {60, 120, 130}};

bool savePng(const std::string& path, const cocos2d::CCImage& image) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, image.getWidth(), image.getHeight(), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.getHeight(); ++y)
            png_write_row(png, image.getData() + static_cast<std::size_t>(y) * image.getWidth() * 4);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

/// With a GL context of the client's size: the pictures read become textures and frames are drawn.
class LocationEndToEnd : public EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        if (HasFatalFailure()) return;
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        window = SDL_CreateWindow("location", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                  kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(window, context);
        ASSERT_EQ(cocos2d::loadGLEntryPoints(), 0);
        cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
        glViewport(0, 0, kWidth, kHeight);
        state.setMatrixMode(cocos2d::CCGLState::kProjection);
        state.loadIdentity();
        state.ortho(0, kWidth, 0, kHeight, -1, 1);
        state.setMatrixMode(cocos2d::CCGLState::kModelView);
        state.loadIdentity();
        state.setDefaultBlendFunc();
        // Render textures set the viewport through the director's view, as in the client.
        cocos2d::CCGLView* view = cocos2d::CCGLView::getInstance();
        view->setFrameSize(cocos2d::CCSize(kWidth, kHeight));
        cocos2d::CCDirector::getInstance()->setOpenGLView(view);
        MusicPlayer::setObserver([this](const std::string& op, const std::string& path, bool loop) {
            if (op == "play") played.push_back(path + (loop ? "1" : "0"));
        });
    }
    void TearDown() override {
        MusicPlayer::setObserver(nullptr);
        cocos2d::CCDirector::getInstance()->setOpenGLView(nullptr);
        EndToEnd::TearDown();
        cocos2d::CCGLState::getInstance().reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }

    /// A frame of the client with the widget tree's update pass.
    void tick() {
        frame();
        // The location screen renders its map layer into a texture during the update, as the
        // client's loop does with the window's projection current.
        cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
        state.setMatrixMode(cocos2d::CCGLState::kProjection);
        state.loadIdentity();
        state.ortho(0, kWidth, 0, kHeight, -1, 1);
        state.setMatrixMode(cocos2d::CCGLState::kModelView);
        state.loadIdentity();
        if (auto gui = World::getInstance()->getMainGUI()) gui->updateTree(1.f / 30);
    }
    bool ticksUntil(const std::function<bool()>& done,
                    std::chrono::seconds limit = std::chrono::seconds(20)) {
        return pumpUntil([this] { tick(); }, done, limit, std::chrono::milliseconds(2));
    }
    std::shared_ptr<GUIMainArea> area() const { return World::getInstance()->getMainGUI()->getAreaMap(); }
    std::shared_ptr<AreaMap> map() const { return area()->getMap(); }
    /// The location is shown with its picture and the buttons of its links.
    bool shows(int areaId) const {
        auto a = area();
        return a && a->getAreaId() == areaId && a->isMapReady() && a->isFrontReady() &&
               !a->getMap()->getButtons().empty();
    }
    /// A point of the picture (x right, y down from its top-left) in the window (y up).
    cocos2d::CCPoint onScreen(float x, float y) const { return map()->nodeToWorld(cocos2d::CCPoint(x, -y)); }

    /// Draws the main screen into a texture, reads it back and saves it beside the test log.
    std::shared_ptr<cocos2d::CCImage> shoot(const std::string& name) {
        auto rt = cocos2d::CCRenderTexture::create("", kWidth, kHeight, false);
        if (!rt) return nullptr;
        World::getInstance()->getMainGUI()->renderContentTo(rt, cocos2d::CCRect(0.f, 0.f, kWidth, kHeight));
        auto image = std::make_shared<cocos2d::CCImage>();
        if (!rt->readToImage(image, 0, 0, 0, 0)) return nullptr;
        const std::string path = "location_" + name + ".png";
        EXPECT_TRUE(savePng(path, *image)) << path;
        return image;
    }
    static Rgb pixel(const cocos2d::CCImage& image, const cocos2d::CCPoint& window) {
        const int x = static_cast<int>(window.x);
        const int y = image.getHeight() - 1 - static_cast<int>(window.y);
        if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) return {-1, -1, -1};
        const unsigned char* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
        return {p[0], p[1], p[2]};
    }
    static bool near(const Rgb& a, const Rgb& b) {
        return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
    }
    /// The picture's colour at a point of the open sky, and a green button face at every link.
    void expectLocation(int areaId, const std::string& name) {
        auto image = shoot(name);
        ASSERT_TRUE(image);
        const Rgb sky = pixel(*image, onScreen(200.f, 100.f));
        // A location in fog ("morok") is drawn through its shader: the colour moved toward its
        // grey by 0.66, then tinted (127, 127, 223).
        const Area* record = World::getInstance()->getArea(areaId);
        const bool fog = record && record->m_fields.getBool(kAreaMorokField);
        Rgb want = kAreaColour[areaId - 1];
        if (fog) {
            const double grey = 0.299 * want.r + 0.587 * want.g + 0.114 * want.b;
            const auto toward = [grey](int c, int tint) {
                return static_cast<int>(std::lround((c + 0.66 * (grey - c)) * tint / 255.0));
            };
            want = {toward(want.r, 127), toward(want.g, 127), toward(want.b, 223)};
        }
        EXPECT_TRUE(near(sky, want)) << name << ": " << sky.r << "," << sky.g << "," << sky.b;
        for (const auto& object : map()->getButtons()) {
            auto button = std::dynamic_pointer_cast<GUIAreaButton>(object);
            ASSERT_TRUE(button);
            const auto& face = button->getButton();
            const cocos2d::CCPoint at = map()->nodeToWorld(
                cocos2d::CCPoint(button->getPosition().x + 6.f,
                                 button->getPosition().y - static_cast<float>(face->getHeight()) / 2.f));
            const Rgb p = pixel(*image, at);
            if (fog)
                EXPECT_GT(p.r + p.g + p.b, sky.r + sky.g + sky.b + 60)
                    << name << " link " << button->getLinkId() << ": " << p.r << "," << p.g << "," << p.b;
            else
                EXPECT_TRUE(p.g > p.r + 20 && p.g > p.b + 20)
                    << name << " link " << button->getLinkId() << ": " << p.r << "," << p.g << "," << p.b;
        }
    }
    /// A click of the pointer at the window point, through the world's touch routing.
    void click(const cocos2d::CCPoint& window) {
        auto touch = std::make_shared<cocos2d::CCTouch>(window.x, static_cast<float>(kHeight) - window.y);
        World::getInstance()->onTouchesBegan({touch});
        tick();
        World::getInstance()->onTouchesEnded({touch});
        for (int i = 0; i < 5; ++i) tick();
    }
    /// The centre of the button of the link.
    cocos2d::CCPoint buttonOf(int linkId) {
        for (const auto& object : map()->getButtons()) {
            auto button = std::dynamic_pointer_cast<GUIAreaButton>(object);
            if (!button || button->getLinkId() != linkId) continue;
            const auto& face = button->getButton();
            return map()->nodeToWorld(
                cocos2d::CCPoint(button->getPosition().x + static_cast<float>(face->getWidth()) / 2.f,
                                 button->getPosition().y - static_cast<float>(face->getHeight()) / 2.f));
        }
        ADD_FAILURE() << "no button of link " << linkId;
        return cocos2d::CCPoint(-1.f, -1.f);
    }
    std::string state() const {
        auto a = area();
        if (!a) return "no area";
        return "area " + std::to_string(a->getAreaId()) + " ready " + std::to_string(a->isMapReady()) +
               " front " + std::to_string(a->isFrontReady()) + " buttons " +
               std::to_string(a->getMap()->getButtons().size()) + " player " +
               std::to_string(World::getInstance()->getUserVO()->getAreaId()) + " links " +
               std::to_string(World::getInstance()->getUserVO()->getAreaLinks().size()) + " ";
    }
    std::vector<std::string> swfLines() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.find("swf") != std::string::npos || line.find("cmd") != std::string::npos)
                out.push_back(line);
        return out;
    }
    std::size_t countLines(const std::string& part) const {
        std::size_t n = 0;
        for (const std::string& line : server.lines()) n += line.find(part) != std::string::npos;
        return n;
    }
    /// Walks the link by a click at the point and waits until the destination is shown.
    void walk(int linkId, const cocos2d::CCPoint& at, int to) {
        const std::size_t before = countLines("cmd processLink");
        click(at);
        ASSERT_TRUE(ticksUntil([&] { return countLines("cmd processLink") > before; }));
        ASSERT_TRUE(server.waitForLine("link " + std::to_string(linkId)));
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(ticksUntil([&] { return shows(to); }, std::chrono::seconds(5)))
            << testing::PrintToString(server.lines());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    /// The music files played ("path" + loop).
    std::vector<std::string> played;
};

TEST_F(LocationEndToEnd, ThePlayerWalksBetweenLocationsByButtonsAndRegions) {
    enterAsNewPlayer("walker@example.org", "secret-pass-7", "Путник");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    ASSERT_TRUE(gui && gui->getAreaMap());
    const int start = devcontent::kStartAreaId;

    // 1. The first location with its picture and buttons.
    ASSERT_TRUE(ticksUntil([&] { return shows(start); })) << state() << testing::PrintToString(swfLines());
    EXPECT_EQ(gui->getCurrentAreaId(), start);
    std::set<int> buttons;
    for (const auto& object : map()->getButtons()) buttons.insert(object->getLinkId());
    EXPECT_EQ(buttons, (std::set<int>{1, 8}));
    expectLocation(start, "1_start");
    EXPECT_EQ(countLines("http GET /swf/areas/back_1.swf"), 1u) << testing::PrintToString(server.lines());
    EXPECT_EQ(countLines("http GET /swf/areas/front_1.swf"), 1u);
    for (const std::string& line : server.lines())
        if (line.find("/swf/areas/") != std::string::npos)
            EXPECT_NE(line.find(" 200 "), std::string::npos) << line;

    // The location screen's own parts: the flag of the player's kind over the shading of the map
    // clip, and the location's intro played from the double's file.
    ASSERT_TRUE(ticksUntil([&] { return area()->getFlag()->isReady() && !played.empty(); }))
        << testing::PrintToString(played) << testing::PrintToString(server.lines());
    EXPECT_NE(played.front().find("intro.wav"), std::string::npos) << played.front();
    EXPECT_EQ(played.front().back(), '0') << "the intro plays once";
    EXPECT_EQ(countLines("http GET /sounds/areas/intro.wav"), 1u);
    EXPECT_EQ(countLines("http GET /sounds/areas/ambient_1.wav"), 1u);
    ASSERT_TRUE(area()->getBackSprite());
    EXPECT_TRUE(area()->getBackSprite()->isVisible());
    for (int i = 0; i < 5; ++i) tick();  // the flag shows its first frame
    {
        auto image = shoot("1_flag");
        ASSERT_TRUE(image);
        const int kind = world->getUserVO()->getKind();
        const Rgb flag = pixel(*image, area()->getMapLayer()->nodeToWorld(cocos2d::CCPoint(620.f, 160.f)));
        const Rgb want = kind == 1 ? Rgb{200, 40, 40} : Rgb{40, 70, 200};
        EXPECT_TRUE(near(flag, want)) << "kind " << kind << ": " << flag.r << "," << flag.g << "," << flag.b;
    }

    // 2. The button of the link to the next location.
    walk(1, buttonOf(1), 2);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(server.waitForLine("cmd processLink seq"));
    for (const auto& object : map()->getButtons()) {
        EXPECT_NE(object->getLinkId(), 1);
        EXPECT_NE(object->getLinkId(), 8);
    }
    expectLocation(2, "2_next");

    // 3. Back, then a click beside the region (inside its box) sends nothing, and one inside it
    // walks across the ring.
    walk(2, buttonOf(2), start);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ticksUntil([&] {
        for (const auto& object : map()->getRazmapObjects())
            if (!object->isInactive()) return true;
        return false;
    }));
    const std::size_t walks = countLines("cmd processLink");
    click(onScreen(345.f, 145.f));
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_EQ(countLines("cmd processLink"), walks);
    walk(devcontent::crossLinkId(devcontent::kAreaCount), onScreen(480.f, 230.f),
         devcontent::kCrossLinkToArea);
    if (HasFatalFailure()) return;
    expectLocation(devcontent::kCrossLinkToArea, "3_across");

    // 4. No alert, no refusal.
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    for (const std::string& line : server.lines()) {
        EXPECT_EQ(line.find(" error"), std::string::npos) << line;
        EXPECT_EQ(line.find("fault"), std::string::npos) << line;
    }

    // 5. The double restarts on its folder; signing in again finds the character where it walked.
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1"})) << server.stderrText();
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    const int uid = world->getUserVO()->getId();
    world->restart();
    ASSERT_TRUE(framesUntil([this] {
        const std::vector<int> all = states();
        return std::count(all.begin(), all.end(), 2) >= 2;
    }));
    bool directory = false;
    CrossShard::getInstance()->load([&directory] { directory = true; });
    ASSERT_TRUE(framesUntil([&directory] { return directory; }));
    ScriptClient* script = ScriptClient::getInstance();
    script->loginWithEmail("walker@example.org", "secret-pass-7");
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountLogin) == 2; }));
    auto login = lastRecord<Varnok::Login::Event::ActionLogin>(BusEvent::kAccountLogin);
    ASSERT_TRUE(login && login->m_fields.getBool(Varnok::Login::Event::ActionLogin::kStatus));
    script->enter(login->m_cookieSet, uid, "local");
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountEnter) == 2; }));
    const std::size_t reloads = bus.count(BusEvent::kUserStateReloaded);
    world->startGameLoading();
    ASSERT_TRUE(framesUntil([&] { return bus.count(BusEvent::kUserStateReloaded) > reloads; }))
        << testing::PrintToString(server.lines());
    EXPECT_EQ(world->getUserVO()->getAreaId(), devcontent::kCrossLinkToArea);
    ASSERT_TRUE(ticksUntil([&] { return shows(devcontent::kCrossLinkToArea); }));
    EXPECT_EQ(world->getMainGUI()->getCurrentAreaId(), devcontent::kCrossLinkToArea);
}

}  // namespace
}  // namespace qm::test
