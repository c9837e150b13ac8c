#pragma once
// The end-to-end fixture of the location screen: the client's window with the director's GL view,
// frames that render the location's map as the client's loop does, the location's parts, clicks
// through the world's touch routing and pictures of the main screen saved beside the test log.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCGLView.h"
#include "engine/gl/CCGLState.h"
#include "engine/nodes/CCTouch.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUIWidget.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/FlightSymbols.h"
#include "modules/fight_screen/GUIFightAttackButtons.h"
#include "modules/fight_screen/GUIFightBaseControl.h"
#include "modules/fight_screen/GUIFightControls.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "modules/location/AreaMap.h"
#include "modules/location/BotObject2.h"
#include "modules/location/GUIAreaButton.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/sea/AreaSeaFight.h"
#include "modules/sea/SeaFightObjects.h"
#include "tests/e2e/EndToEndGLFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

struct Rgb {
    int r, g, b;
};

class EndToEndOnLocation : public EndToEndOnScreen {
protected:
    /// `picturePrefix` starts the names of the pictures `shoot` saves.
    EndToEndOnLocation(const char* windowTitle, std::string picturePrefix)
        : EndToEndOnScreen(windowTitle), m_picturePrefix(std::move(picturePrefix)) {}

    void SetUp() override {
        EndToEndOnScreen::SetUp();
        if (HasFatalFailure()) return;
        // Render textures (the location's map) set the viewport through the director's view, as
        // in the client.
        cocos2d::CCGLView* view = cocos2d::CCGLView::getInstance();
        view->setFrameSize(cocos2d::CCSize(kWidth, kHeight));
        cocos2d::CCDirector::getInstance()->setOpenGLView(view);
    }
    void TearDown() override {
        cocos2d::CCDirector::getInstance()->setOpenGLView(nullptr);
        EndToEndOnScreen::TearDown();
    }

    /// A frame of the client: the location screen renders its map into a texture during the
    /// widget tree's update, with the window's projection current as in the client's loop. Each
    /// frame is 1/30 s of widget time, however long it takes.
    void step() {
        frame();
        windowProjection();
        if (auto g = gui()) g->updateTree(1.f / 30);
    }
    /// The fight's model reset, the battle's and the skeletons' caches and the flight symbols'
    /// counts emptied, for the next case's fight.
    static void clearFightCaches() {
        FightModel::getInstance()->reset();
        BinaryBattleManager::getInstance()->clear();
        SkeletonAnimationManager::getInstance()->clear();
        SkeletonDecorationManager::getInstance()->clear();
        FlightSymbols::clearCounts();
    }
    /// Frames here are `step`s; the screen fixture's frames leave the projection as it is.
    void tick() = delete;
    bool ticksUntil(const std::function<bool()>&, std::chrono::seconds) = delete;
    static void windowProjection() {
        cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
        state.setMatrixMode(cocos2d::CCGLState::kProjection);
        state.loadIdentity();
        state.ortho(0, kWidth, 0, kHeight, -1, 1);
        state.setMatrixMode(cocos2d::CCGLState::kModelView);
        state.loadIdentity();
    }
    /// Frames until `done` holds, within `limit` (by default the fixture's `stepsLimit`). The
    /// frames come at most 30 a second, the pace of their widget time: a wait on the double or a
    /// download takes no more of them than the time it lasts.
    bool stepsUntil(const std::function<bool()>& done) { return stepsUntil(done, stepsLimit); }
    bool stepsUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
        return pacedPumpUntil([this] { step(); }, done, limit, std::chrono::microseconds(1000000 / 30));
    }

    std::shared_ptr<MainGUI> gui() const { return World::getInstance()->getMainGUI(); }
    std::shared_ptr<GUIMainArea> area() const {
        auto g = gui();
        return g ? g->getAreaMap() : nullptr;
    }
    std::shared_ptr<AreaMap> map() const { return area()->getMap(); }
    /// The map's object of the farm point, of that kind; null when none.
    template <class Object>
    std::shared_ptr<Object> farmObjectAs(int pointId) const {
        auto a = area();
        if (!a || !a->getMap()) return nullptr;
        for (const auto& object : a->getMap()->getFarmObjects())
            if (object->getTag() == pointId && !object->isRemoved()) return std::dynamic_pointer_cast<Object>(object);
        return nullptr;
    }
    UserVO* user() const { return World::getInstance()->getUserVO(); }
    /// The location is drawn: its picture and its front are ready.
    bool drawn(int areaId) const {
        auto a = area();
        return a && a->getAreaId() == areaId && a->isMapReady() && a->isFrontReady();
    }
    /// The location is shown with its picture and the buttons of its links.
    bool shows(int areaId) const {
        return drawn(areaId) && area()->getMap() && !area()->getMap()->getButtons().empty();
    }
    template <class Window>
    std::shared_ptr<Window> window(const std::string& name) const {
        auto g = gui();
        return g ? std::dynamic_pointer_cast<Window>(g->findChildByName(name, true, false)) : nullptr;
    }

    /// The location's bot of the server id, while it stands on the map; null when none.
    std::shared_ptr<BotObject2> bot(int serverId) const {
        auto m = area() ? map() : nullptr;
        if (!m) return nullptr;
        for (const auto& object : m->getBots())
            if (auto b = std::dynamic_pointer_cast<BotObject2>(object);
                b && !b->isRemoved() && b->getBotId() == serverId)
                return b;
        return nullptr;
    }
    /// Waits until the location shows the bot, attacks it by a double click and waits until
    /// `started` holds (the fight's state read, as the caller counts it). `beforeClick` runs
    /// once the bot is there, just before the click.
    void attackBot(int areaId, int serverId, const std::function<bool()>& started,
                   const std::function<void()>& beforeClick = nullptr) {
        ASSERT_TRUE(stepsUntil([&] { return shows(areaId) && bot(serverId); }))
            << testing::PrintToString(server.lines());
        if (beforeClick) beforeClick();
        area()->onMapObjectClick(bot(serverId), true);
        ASSERT_TRUE(stepsUntil(started)) << testing::PrintToString(server.lines());
    }

    /// The map's button of the link; null when none.
    std::shared_ptr<GUIAreaButton> button(int linkId) const {
        for (const auto& object : map()->getButtons())
            if (object->getLinkId() == linkId) return std::dynamic_pointer_cast<GUIAreaButton>(object);
        return nullptr;
    }
    /// The centre of a map button in the main location's picture, in the window (y up).
    cocos2d::CCPoint onMap(const GUIAreaButton& b) const {
        const auto& face = b.getButton();
        return map()->nodeToWorld(
            cocos2d::CCPoint(b.getPosition().x + static_cast<float>(face->getWidth()) / 2.f,
                             b.getPosition().y - static_cast<float>(face->getHeight()) / 2.f));
    }
    /// The centre of the button of the link; a failure and (-1, -1) when it has none.
    cocos2d::CCPoint buttonOf(int linkId) const {
        if (auto b = button(linkId)) return onMap(*b);
        ADD_FAILURE() << "no button of link " << linkId;
        return cocos2d::CCPoint(-1.f, -1.f);
    }
    /// A click of the pointer at the window point, through the world's touch routing, and the
    /// fixture's `clickFrames` after it.
    void click(const cocos2d::CCPoint& at) {
        auto touch = std::make_shared<cocos2d::CCTouch>(at.x, static_cast<float>(kHeight) - at.y);
        World::getInstance()->onTouchesBegan({touch});
        step();
        World::getInstance()->onTouchesEnded({touch});
        for (int i = 0; i < clickFrames; ++i) step();
    }
    /// The pointer moved to the window point, and a frame.
    void hover(const cocos2d::CCPoint& at) {
        World::getInstance()->onTouchHover(
            std::make_shared<cocos2d::CCTouch>(at.x, static_cast<float>(kHeight) - at.y));
        step();
    }
    /// A click of the map button of the link, once the location shows it and the camera has
    /// stopped moving it (the same place over several frames): while the location is still
    /// loading, the camera glides to its start.
    void clickLinkButton(int linkId) {
        cocos2d::CCPoint last(-1.f, -1.f);
        int still = 0;
        ASSERT_TRUE(stepsUntil([&] {
            auto b = button(linkId);
            const cocos2d::CCPoint at = b ? onMap(*b) : cocos2d::CCPoint(-1.f, -1.f);
            still = b && at.x >= 0.f && at.x == last.x && at.y == last.y ? still + 1 : 0;
            last = at;
            return still >= 5;
        })) << "no still button of link "
            << linkId;
        click(last);
    }

    /// A click through the world's touch routing on a point of the map that picks the link,
    /// searched on a grid of 8 around the map point (x, y) within `range`, once the same point has
    /// picked the link over five frames (while the location loads, the camera glides and
    /// pictures arrive). The search picks as the pointer's hover does: a click's pick selects
    /// what it finds, and a selected statue opens its window over the map.
    void clickMapLink(int link, float x, float y, int range) {
        cocos2d::CCPoint found(-1.f, -1.f);
        int still = 0;
        ASSERT_TRUE(stepsUntil([&] {
            if (found.x >= 0.f) {
                auto picked = map()->pick(found, true);
                if (picked && picked->getLinkId() == link) return ++still >= 5;
            }
            still = 0;
            found = cocos2d::CCPoint(-1.f, -1.f);
            for (int dy = -range; dy <= range; dy += 8)
                for (int dx = -range; dx <= range; dx += 8) {
                    const cocos2d::CCPoint at = map()->nodeToWorld(
                        cocos2d::CCPoint(x + static_cast<float>(dx), -(y + static_cast<float>(dy))));
                    auto picked = map()->pick(at, true);
                    if (picked && picked->getLinkId() == link) {
                        found = at;
                        return false;
                    }
                }
            return false;
        })) << "no point picks link " << link;
        click(found);
    }

    /// A click on the widget as its touch posts it, and three frames for what it opens.
    void press(const std::shared_ptr<GUIWidget>& widget) {
        ASSERT_TRUE(widget);
        widget->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        for (int i = 0; i < 3; ++i) step();
    }
    /// Sends a game command with the fields as the client's own senders do; its seq.
    int send(const std::string& name, std::initializer_list<std::pair<std::string, core::Amf>> fields) {
        core::Amf cmd(core::AmfKind::Array);
        cmd["cmd"] = name;
        for (const auto& [key, value] : fields) cmd[key] = value;
        const int seq = getNextCommandSeq();
        CommandSender::getInstance()->send(cmd, false);
        return seq;
    }
    /// Buys units of the NPC's offer as the store does ("processStore"); its seq.
    int buyFrom(int npcId, int offerId, int units) {
        core::Amf lines(core::AmfKind::Array);
        core::Amf line(core::AmfKind::Array);
        line["npcItemId"] = offerId;
        line["cnt"] = units;
        lines.append(line);
        return send("processStore", {{"npcId", npcId}, {"npcItems", lines}});
    }
    /// Takes a quest at its NPC as the conversation does: its history, then the accepting answer
    /// at the point and subpoint; the double accepts both.
    void takeQuest(int npcId, int questId, int pointId, int subpointId) {
        EXPECT_TRUE(answered("processQuest",
                             send("processQuest", {{"npcId", npcId}, {"questId", questId}, {"history", true}}), true));
        EXPECT_TRUE(answered("processQuest", send("processQuest", {{"npcId", npcId}, {"questId", questId},
                                                                  {"pointId", pointId}, {"subpointId", subpointId},
                                                                  {"history", false}}),
                             true));
    }

    /// Draws the main screen into a texture, reads it back and saves it beside the test log as
    /// "<prefix><name>.png".
    std::shared_ptr<cocos2d::CCImage> shoot(const std::string& name) {
        // The location screen captures its map before the map's objects update in a frame, so
        // the last capture misses what those updates changed (a clip just made, a step taken).
        // Its own update pass with no time passing captures the objects as the test reads them.
        if (auto a = area()) {
            windowProjection();
            a->update(0.f);
        }
        auto rt = cocos2d::CCRenderTexture::create("", kWidth, kHeight, false);
        if (!rt) return nullptr;
        gui()->renderContentTo(rt, cocos2d::CCRect(0.f, 0.f, kWidth, kHeight));
        auto image = std::make_shared<cocos2d::CCImage>();
        if (!rt->readToImage(image, 0, 0, 0, 0)) return nullptr;
        const std::string path = m_picturePrefix + name + ".png";
        EXPECT_TRUE(savePicture(path, *image)) << path;
        return image;
    }
    /// The colour at a window point of the picture; (-1, -1, -1) outside it.
    static Rgb pixel(const cocos2d::CCImage& image, const cocos2d::CCPoint& at) {
        const int x = static_cast<int>(at.x);
        const int y = image.getHeight() - 1 - static_cast<int>(at.y);
        if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) return {-1, -1, -1};
        const unsigned char* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
        return {p[0], p[1], p[2]};
    }
    /// Drawn: it and everything above it up to the main screen shown (a closed screen is not).
    static bool drawn(const GUIWidget& widget) {
        const cocos2d::CCNode* screen = World::getInstance()->getMainGUI().get();
        for (const cocos2d::CCNode* node = &widget; node; node = node->getParent()) {
            if (!node->isVisible()) return false;
            if (const auto* w = dynamic_cast<const GUIWidget*>(node))
                if (w->isHidden() || w->hasFlags(GUIWidget::kFlagNotDrawnByParent)) return false;
            if (node == screen) return true;
        }
        return false;
    }
    static bool near(const Rgb& a, const Rgb& b, int tolerance = 6) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    static std::string text(const Rgb& c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }

    /// The game commands the double logged (pings aside), and those holding the text.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd ", 0) == 0 && line.rfind("cmd ping", 0) != 0) out.push_back(line);
        return out;
    }
    /// How many game commands the double logged once every command the client sent is answered
    /// (the double logs a command before its reply): a count to compare before and after a step
    /// that must send nothing, which on a busy machine the entry's last commands could still reach.
    std::size_t answeredCommandCount() {
        EXPECT_TRUE(stepsUntil([] { return CommandSender::getInstance()->getPending().empty(); }))
            << "commands still unanswered: " << CommandSender::getInstance()->getPending().size();
        return commands().size();
    }
    std::vector<std::string> commandsWith(const std::string& part) const {
        std::vector<std::string> out;
        for (const std::string& line : commands())
            if (line.find(part) != std::string::npos) out.push_back(line);
        return out;
    }
    /// The double's lines holding the text.
    std::vector<std::string> serverLines(const std::string& part) const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.find(part) != std::string::npos) out.push_back(line);
        return out;
    }
    /// No alert was shown and the double refused no command.
    void expectNoAlertAndNoErrorReply() {
        EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
        for (const std::string& line : commands()) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
    }
    /// No alert was shown and no line of the double tells of an error or a fault.
    void expectNoAlertAndNoErrorLine() {
        EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
        for (const std::string& line : server.lines()) {
            EXPECT_EQ(line.find(" error"), std::string::npos) << line;
            EXPECT_EQ(line.find("fault"), std::string::npos) << line;
        }
    }

    /// The attack stance once the person control offers all three; then the double's strike line.
    void strikeByStance() {
        auto screen = gui()->getFightWidgets();
        const auto usable = [&] {
            auto control = screen->getControls()->getControl();
            if (!control) return false;
            for (int slot = 1; slot <= 3; ++slot)
                if (!control->getButton(slot)->isVisible() || !control->getButton(slot)->isInteractive()) return false;
            return true;
        };
        ASSERT_TRUE(stepsUntil(usable)) << testing::PrintToString(server.lines());
        const std::size_t casts = commandsWith("cmd castSpell").size();
        auto control = screen->getControls()->getControl();
        control->onWidgetEvent(control->getButton(1).get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd castSpell").size() > casts; }))
            << testing::PrintToString(server.lines());
    }

    /// The first of the sea battle's three targets that is active with its mark shown, once there
    /// is one; null when none came within the steps' limit.
    std::shared_ptr<ButtonSeaFightObject> shownSeaTarget() {
        std::shared_ptr<ButtonSeaFightObject> target;
        stepsUntil([&] {
            for (int part = 1; part <= 3 && !target; ++part) {
                auto t = area()->getSeaFight()->getTarget(part);
                if (t && t->isActive() && t->getIcon() && t->getIcon()->isVisible()) target = t;
            }
            return target != nullptr;
        });
        return target;
    }

    /// The default time limit of `stepsUntil`.
    std::chrono::seconds stepsLimit = std::chrono::seconds(60);
    /// The frames `click` runs after the pointer is lifted.
    int clickFrames = 5;

private:
    std::string m_picturePrefix;
};

}  // namespace qm::test
