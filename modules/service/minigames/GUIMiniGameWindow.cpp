/*
 * Plays one Flash mini-game inside a window sized to the movie. After init has built the
 * description panel, setup reads the record, sizes the window, stores the client data and asks the
 * loader for the movie. The movie may be ready inside that request or arrive later, and both ways
 * meet in onContentLoaded, which hands it to the controller. From then on clicks, converted to the
 * movie's coordinates, and frame ticks go to the controller. The awaiting flag records that the
 * main screen's loader was raised for this window, so that closing early can take it down.
 */
#include "modules/service/minigames/GUIMiniGameWindow.h"

#include "core/names/FontPaths.h"
#include "core/utils/ServerNumbers.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/kit/gameswf_abc.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "engine/director/CCDirector.h"
#include "engine/nodes/CCNode.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/minigames/MiniGameControllerV1.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Fields of the "minigames" records.
constexpr int kGameTitleField = 1;
constexpr int kGameSwfField = 4;
// Width and height are in the movie's own units, before the screen scale is applied.
constexpr int kGameWidthField = 5;
constexpr int kGameHeightField = 6;
constexpr int kGameDescriptionField = 7;
constexpr int kGameClientDataField = 8;

const char* const kGameDescriptionTileset = "static/data/gui/fight/redC.png";
const char* const kGameInnerPanelTileset = "static/data/gui/panels/panel4";

constexpr std::uint32_t kGameAlignCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;  // 3
constexpr std::uint32_t kGameAlignLeftMiddle = GUIWidget::kAlignCenterY | GUIWidget::kAlignLeft;  // 6
constexpr std::uint32_t kGameAlignLeftTop = GUIWidget::kAlignTop | GUIWidget::kAlignLeft;         // 20

// Null when there is no world, so callers test the result before using it.
std::shared_ptr<MainGUI> miniGameMainGUI() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

}  // namespace

GUIMiniGameWindow::GUIMiniGameWindow()
    : RecordableWindow<GUIWindow2>("GUIMiniGameWindow", "miniGameWindow", 2, 0) {
    m_contentNode = cocos2d::CCNode::create();
    // The qualified call selects the node tree's own addChild, because the content is a bare node
    // and not a widget.
    cocos2d::CCNode::addChild(m_contentNode, 0.f);
    m_contentNode->setPosition(cocos2d::CCPoint(0.f, 0.f));
    // The controller is given raw pointers to the window and the content node, both of which have
    // to be alive while it runs a game.
    m_controller = std::make_shared<MiniGameControllerV1>(this, m_contentNode.get());
}

// The loader's callback captures this window, and the loader is declared first among the members
// here, so it is destroyed last. Clearing the callback first keeps it from reaching a window whose
// other members are gone.
GUIMiniGameWindow::~GUIMiniGameWindow() {
    m_loader.setCallback(nullptr);
    if (m_controller) m_controller->reset();
}

void GUIMiniGameWindow::init() {
    GUIWindow2::init();
    const cocos2d::CCSize win = cocos2d::CCDirector::getInstance()->getWinSize();
    setPosition(static_cast<int>(win.width / 2), static_cast<int>(win.height / 2), kGameAlignCentred);

    m_descriptionPanel = std::make_shared<GUIFrame>();
    m_descriptionPanel->init();
    // The height starts at 0 and follows the children through auto height; the width leaves S(16)
    // free on each side of the window.
    m_descriptionPanel->setSize(getWidth() - 2 * S(16.f), 0);
    m_descriptionPanel->setAutoHeight(true);
    m_descriptionPanel->setLayout(kLayoutVertical, 0);
    m_descriptionPanel->setLayoutAlign(kGameAlignCentred);
    m_descriptionPanel->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    if (auto tiles = Tileset::createSingle(0, kGameDescriptionTileset, 8)) {
        tiles->setColor(cocos2d::ccColor3B{16, 16, 16});
        m_descriptionPanel->addDecoration(tiles);
    }
    // Takes the panel out of the window's own layout, so the position set next is kept.
    m_descriptionPanel->setLayoutIgnored(true);
    m_descriptionPanel->setPosition(S(16.f), 0, kGameAlignLeftTop);
    addChild(m_descriptionPanel, 1.f, 0);

    setTarget(this, 0);
    updateLayout();
}

void GUIMiniGameWindow::setup(int miniGameId) {
    logCall("setup", arg(miniGameId));
    World* world = World::getInstance();
    const MiniGame* record = world ? world->getMiniGame(miniGameId) : nullptr;
    // Without a world or a record nothing has been changed yet, and the window is not opened.
    if (!record) return;
    const PropertyBag& fields = record->m_fields;

    const float scale = scaleToScreen(1.5f);
    m_contentNode->setScale(scale);
    const int width = fields.getInt(kGameWidthField);
    const int height = fields.getInt(kGameHeightField);
    m_contentSize = cocos2d::CCSize(static_cast<float>(width), static_cast<float>(height));
    setSubtitle(fields.getString(kGameTitleField));
    // The movie's scaled size plus the paddings: at a scale of 1.5 a movie 400 wide takes 600
    // between the left and right paddings.
    setSize(getPaddingLeft() + getPaddingRight() + Utils::serverInt(scale * static_cast<float>(width)),
            getPaddingTop() + getPaddingBottom() + Utils::serverInt(scale * static_cast<float>(height)));
    // Has to follow setSize, as the panel's width and the window's position are worked out from
    // the new size.
    setDescription(fields.getString(kGameDescriptionField));
    m_clientData = fields.getString(kGameClientDataField);

    m_loader.setCallback([this] {
        if (m_loading) m_startedInLoad = true;
        onContentLoaded();
    });
    // Three outcomes are told apart. If the callback fires inside load, it marks the start and
    // onContentLoaded is not called again below. If load returns false without a callback, it is
    // called below. If load returns true, the main screen's loader is shown until the callback
    // comes.
    m_loading = true;
    m_startedInLoad = false;
    const bool later = m_loader.load(fields.getString(kGameSwfField));
    m_loading = false;
    m_awaitingMovie = later;
    if (later) {
        if (const auto gui = miniGameMainGUI()) gui->showLoader("", 0.0, false, nullptr, true);
    } else if (!m_startedInLoad) {
        onContentLoaded();
    }
    open();
}

void GUIMiniGameWindow::setDescription(const std::string& text) {
    if (!m_descriptionPanel) return;
    m_descriptionPanel->setSize(getWidth() - 2 * S(16.f), m_descriptionPanel->getHeight());
    m_descriptionPanel->removeAllChildren(true);
    auto inner = std::make_shared<GUIFrame>();
    inner->init();
    // The margin is taken off a second time: with S(16) equal to 16, a window 700 wide gives a
    // panel of 668 and an inner frame of 636.
    inner->setSize(m_descriptionPanel->getWidth() - 2 * S(16.f), 0);
    inner->setAutoHeight(true);
    inner->setLayout(kLayoutVertical, 0);
    inner->setLayoutAlign(kGameAlignLeftMiddle);
    inner->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    if (auto tiles = Tileset::create(0, kGameInnerPanelTileset, 8)) inner->addDecoration(tiles);
    auto label = GUILabel::create(text, Gui::getNormalFontPath(), inner->getInnerWidth(), 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    inner->addChild(label, 0.f, 0);
    m_descriptionPanel->addChild(inner, 0.f, 0);
    m_descriptionPanel->setVisible(true);
    // The layout has to run before the panel's height is read below, since auto height depends on
    // the new label.
    m_descriptionPanel->updateLayout();

    const cocos2d::CCSize win = cocos2d::CCDirector::getInstance()->getWinSize();
    const std::shared_ptr<GUIFrame>& title = getTitlePanel();
    const int t = title ? title->getY() : 0;
    const int h = title ? title->getHeight() : 0;
    // Moves the window off the screen's middle to make room for the panel. With a screen height of
    // 768, a panel of 100, a title ending at 640 and a window of 600, it is 868 / 2 - 40 / 2 = 414
    // instead of 384.
    const int y = (static_cast<int>(win.height) + m_descriptionPanel->getHeight()) / 2 - (t + h - getHeight()) / 2;
    setPosition(static_cast<int>(win.width / 2), y, kGameAlignCentred);
}

void GUIMiniGameWindow::onContentLoaded() {
    m_awaitingMovie = false;
    // Runs before the checks, so a movie that failed to load also takes the loader down.
    if (const auto gui = miniGameMainGUI()) gui->hideLoader();
    const std::shared_ptr<TSWFDefinition> definition = m_loader.getDefinition();
    if (!definition || !definition->getMovie()) return;
    const gameswf::abc_def* abc = definition->getMovie()->get_abc();
    // Only a version-1 unit with recorded calls is a game; anything else leaves the window empty.
    if (!abc || abc->m_recorded_code.empty() || abc->m_mini_game_unit == 0) return;
    ++m_starts;
    // Client data and size were stored by setup before it called load, so they are ready even when
    // the movie arrives inside load.
    m_controller->parseContent(definition, m_clientData, m_contentSize);
}

void GUIMiniGameWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        // Undoes the content node's position and scale: at a scale of 1.5, a click 150 from the
        // node's origin reaches the controller as 100.
        const cocos2d::CCPoint at =
            m_contentNode->worldToNode(cocos2d::CCPoint(static_cast<float>(point.x), static_cast<float>(point.y)));
        m_controller->onClick(at);
    }
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}

void GUIMiniGameWindow::update(float dt) {
    // Goes before the controller, so a game started by the loader's callback here gets its first
    // tick in the same frame.
    m_loader.update();
    m_controller->update(dt);
    GUIWidget::update(dt);
}

void GUIMiniGameWindow::onClose() {
    // The game is reset before the loader lets go of the movie it was started from.
    m_controller->reset();
    // A load still under way would leave the main screen's loader up with no one to hide it.
    if (m_awaitingMovie)
        if (const auto gui = miniGameMainGUI()) gui->hideLoader();
    m_awaitingMovie = false;
    m_loader.reset();
    GUIWindow2::onClose();
}
