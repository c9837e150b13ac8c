// The location fights dialog against the development server: opened as the top panel's button
// opens it, it asks the double for the location's fights, turns its spinner until the answer and
// lists the four fights with their icons; a filter click counts anew and stores all three filters,
// which a new sign-in brings back; joining the fight against monsters sends "attack", the double
// refuses it as not supported, the alert says so and the dialog closes. The drawn dialog is saved
// as a PNG picture beside the test log.

#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "gui/DefaultStyles.h"
#include "gui/GUILabel.h"
#include "gui/widgets/AreaBattlesProvider.h"
#include "gui/widgets/GUISimpleGear.h"
#include "modules/location/GUIAreaFightsDialog.h"
#include "modules/location/GUIFightListItem.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/account/LoginRecords.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;

bool savePicture(const std::string& path, const cocos2d::CCImage& image) {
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

class AreaFightsEndToEnd : public EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        if (HasFatalFailure()) return;
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        window = SDL_CreateWindow("fights", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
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
    }
    void TearDown() override {
        EndToEnd::TearDown();
        cocos2d::CCGLState::getInstance().reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }

    void tick() {
        frame();
        if (auto gui = World::getInstance()->getMainGUI()) gui->updateTree(1.f / 30);
    }
    bool ticksUntil(const std::function<bool()>& done,
                    std::chrono::seconds limit = std::chrono::seconds(20)) {
        return pumpUntil([this] { tick(); }, done, limit, std::chrono::milliseconds(2));
    }
    std::shared_ptr<GUIAreaFightsDialog> dialog() const {
        auto gui = World::getInstance()->getMainGUI();
        return gui ? std::dynamic_pointer_cast<GUIAreaFightsDialog>(
                         gui->findChildByName("areaFightsDialog", true, false))
                   : nullptr;
    }
    /// What the top panel's location-fights button does.
    void openDialog() {
        Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("areaFightsDialog")}});
        tick();
    }
    std::size_t countLines(const std::string& part) const {
        std::size_t n = 0;
        for (const std::string& line : server.lines()) n += line.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::shared_ptr<GUIFightListItem>> rows() const {
        std::vector<std::shared_ptr<GUIFightListItem>> out;
        auto d = dialog();
        if (!d) return out;
        auto provider = d->getProvider();
        for (int i = 0; i < provider->getCount(); ++i)
            if (auto row = std::dynamic_pointer_cast<GUIFightListItem>(provider->getItem(i)))
                out.push_back(row);
        return out;
    }
    void click(GUIWidget& target, GUIWidget* sender) {
        target.onWidgetEvent(sender, 0, GUIWidget::kUiClicked, UiEventPoint{});
        tick();
    }
    void shoot(const std::string& name) {
        auto rt = cocos2d::CCRenderTexture::create("", kWidth, kHeight, false);
        ASSERT_TRUE(rt);
        World::getInstance()->getMainGUI()->renderContentTo(rt, cocos2d::CCRect(0.f, 0.f, kWidth, kHeight));
        auto image = std::make_shared<cocos2d::CCImage>();
        ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
        EXPECT_TRUE(savePicture("area_fights_" + name + ".png", *image));
    }
    /// Signs in again after a restart of the world, as a returning player.
    void signInAgain(const std::string& email, const std::string& password) {
        World* world = World::getInstance();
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
        script->loginWithEmail(email, password);
        ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountLogin) == 2; }));
        auto login = lastRecord<Varnok::Login::Event::ActionLogin>(BusEvent::kAccountLogin);
        ASSERT_TRUE(login && login->m_fields.getBool(Varnok::Login::Event::ActionLogin::kStatus));
        script->enter(login->m_cookieSet, uid, "local");
        ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountEnter) == 2; }));
        const std::size_t reloads = bus.count(BusEvent::kUserStateReloaded);
        world->startGameLoading();
        ASSERT_TRUE(framesUntil([&] { return bus.count(BusEvent::kUserStateReloaded) > reloads; }))
            << testing::PrintToString(server.lines());
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

TEST_F(AreaFightsEndToEnd, TheLocationsFightsAreListedFilteredKeptAndJoined) {
    enterAsNewPlayer("fighter@example.org", "secret-pass-5", "Ратник");
    if (HasFatalFailure()) return;
    for (int i = 0; i < 10; ++i) tick();

    // 1. The dialog opens, asks once, spins until the answer, then lists the four fights.
    openDialog();
    auto d = dialog();
    ASSERT_TRUE(d && d->isOpen());
    EXPECT_TRUE(d->getSpinner()->isOpen() || countLines("cmd fightList") > 0);
    ASSERT_TRUE(ticksUntil([&] { return countLines("cmd fightList") == 1 && !d->getSpinner()->isOpen(); }))
        << testing::PrintToString(server.lines());
    ASSERT_EQ(rows().size(), 4u);
    for (const auto& row : rows()) EXPECT_FALSE(row->getIconPath().empty());
    for (int i = 0; i < 20; ++i) tick();
    shoot("1_listed");

    // 2. The count; unchecking the fights between players leaves three and stores the filters.
    EXPECT_EQ(d->getCountLabel()->getStoredText(), "Сражений на локации с учётом фильтра: 4");
    const std::size_t storedSettings = countLines("key fightlistSettings");
    click(*d, d->getPvpBox().get());
    EXPECT_EQ(d->getCountLabel()->getStoredText(), "Сражений на локации с учётом фильтра: 3");
    const std::size_t storesBefore = storedSettings;
    ASSERT_TRUE(ticksUntil([&] { return countLines("key fightlistSettings") >= storesBefore + 3; }))
        << testing::PrintToString(server.lines());
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_EQ(countLines("key fightlistSettings"), storesBefore + 3);
    shoot("2_filtered");
    d->close();

    // 3. A new sign-in brings the stored filters back.
    signInAgain("fighter@example.org", "secret-pass-5");
    if (HasFatalFailure()) return;
    for (int i = 0; i < 10; ++i) tick();
    openDialog();
    d = dialog();
    ASSERT_TRUE(d && d->isOpen());
    ASSERT_TRUE(ticksUntil([&] { return countLines("cmd fightList") == 2 && !d->getSpinner()->isOpen(); }));
    EXPECT_TRUE(d->getPveBox()->isChecked());
    EXPECT_FALSE(d->getPvpBox()->isChecked());
    EXPECT_TRUE(d->getClosedBox()->isChecked());
    EXPECT_EQ(rows().size(), 3u);

    // 4. Joining the fight against monsters: "attack" with team 0, refused by the double, its
    // error shown, and the dialog closes.
    std::shared_ptr<GUIFightListItem> hunt;
    for (const auto& row : rows())
        if (row->getRecord().getString(AreaBattlesProvider::kId) == "2") hunt = row;
    ASSERT_TRUE(hunt && hunt->getJoinButton());
    const std::size_t alertsBefore = alerts.size();
    click(*hunt, hunt->getJoinButton().get());
    ASSERT_TRUE(ticksUntil([&] { return countLines("cmd attack") == 1 && alerts.size() > alertsBefore; }))
        << testing::PrintToString(server.lines());
    EXPECT_NE(alerts.back().find("Команда не поддерживается сервером разработки: attack"), std::string::npos)
        << alerts.back();
    EXPECT_FALSE(d->isOpen());

    // 5. No other refusal.
    std::size_t errors = 0;
    for (const std::string& line : server.lines()) {
        errors += line.find(" error") != std::string::npos;
        EXPECT_EQ(line.find("fault"), std::string::npos) << line;
    }
    EXPECT_EQ(errors, 1u) << testing::PrintToString(server.lines());
}

}  // namespace
}  // namespace qm::test
