/*
 * Builds the panels and labels that DiceController fills, and hands each non-null record on to it.
 * The controller is created with the window and keeps a plain pointer back to it, while the window
 * owns the controller. init() attaches the dice stage before it adds a panel, then leaves the turn
 * panel and the loss notice hidden until the game calls for them. onClose() makes the controller
 * forget the game and empties the widgets, so the same window can serve the next game.
 */
#include "modules/service/dice/GUIDiceWindow.h"

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/dice/DiceController.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kPanelTileset = "static/data/gui/panels/panel7";
constexpr std::uint32_t kCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;  // 3

std::shared_ptr<GUILabel> makeLabel(const std::string& text, const std::string& font) {
    auto label = GUILabel::create(text, font, 0, 0, true);
    label->setColor(Gui::getNamedColor("lightYellow"));
    return label;
}

}  // namespace

GUIDiceWindow::GUIDiceWindow() : RecordableWindow<GUIWindow2>("GUIDiceWindow", kName, 2, 0) {
    m_controller = std::make_shared<DiceController>(this);
}

GUIDiceWindow::~GUIDiceWindow() {
    // The widgets are released before the window's reference to the controller, which works on
    // them.
    m_rollButton.reset();
    m_fundView.reset();
    m_lossLabel.reset();
    m_countdownLabel.reset();
    m_fundPanel.reset();
    m_playersPanel.reset();
    m_turnPanel.reset();
    m_controller.reset();
}

void GUIDiceWindow::init() {
    GUIWindow2::init();
    // The scene lies under the panels.
    m_controller->attachStage();
    setCloseButtonVisible(false);
    int width = 0, height = 0;
    if (World* world = World::getInstance())
        if (const auto gui = world->getMainGUI()) {
            width = gui->getWidth();
            height = gui->getHeight();
        }
    // Without a world or a main screen, or with one that has a zero side, both sides come from the
    // director, so the two sources are not mixed.
    if (width == 0 || height == 0) {
        const cocos2d::CCSize win = cocos2d::CCDirector::getInstance()->getWinSize();
        width = static_cast<int>(win.width);
        height = static_cast<int>(win.height);
    }
    // The window is anchored by its centre: a main screen of 1200 by 800 puts it at 600, 400.
    setPosition(width / 2, height / 2, kCentred);

    m_turnPanel = makePanel();
    m_turnPanel->setSize(S(280.f), S(160.f));
    m_rollButton = makeRollButton(localize("Бросить кости"));
    // The button goes in before its caption although it is shown below it: the order of adding
    // runs from the bottom up. The fund panel relies on the same order for its caption.
    m_turnPanel->addChild(m_rollButton, 0.f, 0);
    setReleaseWithoutPress(true);
    m_turnPanel->setVisible(false);
    m_turnPanel->addChild(makeLabel(localize("Ваш ход"), Gui::getLargeOutlinedFontPath()), 0.f, 0);
    addChild(m_turnPanel, 0.f, 0);

    m_playersPanel = makePanel();
    // The height of 0 is a start value; auto height lets the panel grow with the score rows added
    // to it.
    m_playersPanel->setSize(S(400.f), 0);
    m_playersPanel->setAutoHeight(true);

    m_fundPanel = makePanel();
    m_fundPanel->setAutoWidth(true);
    m_fundPanel->setAutoHeight(true);
    m_fundView = GUICustomRichTextView::create(0.f, 0.f);
    // A copy of the view's current style is changed and pushed back before text is set, so the
    // fund's later texts take this font and colour.
    RichTextStyle style = m_fundView->currentStyle();
    style.setFont(Gui::getNormalFontPath());
    style.m_color = Gui::getNamedColor("lightYellow");
    style.setBold(true);
    m_fundView->pushStyle(style);
    m_fundView->setAutoWidth(true);
    m_fundPanel->addChild(m_fundView, 0.f, 0);
    m_fundPanel->addChild(makeLabel(localize("Призовой фонд "), Gui::getNormalOutlinedFontPath()), 0.f, 0);
    addChild(m_fundPanel, 0.f, 0);

    // Stays empty until the first call of setTimeText().
    m_countdownLabel = makeLabel(std::string(), Gui::getLargeOutlinedFontPath());
    m_countdownLabel->setLayoutIgnored(true);
    addChild(m_countdownLabel, 0.f, 0);

    m_lossLabel = makeLabel(localize("Вы проиграли"), Gui::getLargeOutlinedFontPath());
    // Taken out of the window's layout because the notice is placed by hand, in the middle of the
    // window, when a loss is shown.
    m_lossLabel->setLayoutIgnored(true);
    m_lossLabel->setVisible(false);
    addChild(m_lossLabel, 0.f, 0);

    addChild(m_playersPanel, 0.f, 0);
    updateLayout();
}

std::shared_ptr<GUIFrame> GUIDiceWindow::makePanel() {
    auto panel = GUIFrame::create();
    // Without the tileset the panel still works, just with no dark background; 127 of 255 is about
    // half opaque.
    if (auto tiles = Tileset::create(0, kPanelTileset, 8)) {
        tiles->setColor(cocos2d::ccColor3B{0, 0, 0});
        tiles->setOpacity(127, false);
        panel->addDecoration(tiles);
    }
    panel->setLayout(kLayoutVertical, S(8.f));
    panel->setLayoutAlign(kCentred);
    panel->setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    panel->setLayoutIgnored(true);
    return panel;
}

std::shared_ptr<GUIFrame> GUIDiceWindow::makeRollButton(const std::string& caption) {
    // The callback captures nothing, so the button depends on no window or controller. It just
    // sends the request; the faces arrive later as a dice roll event on the bus.
    auto button = Gui::Default::createTextButton(Gui::Default::getLightRedShadowButtonTileset(),
                                                 Gui::Default::getLightRedPressedButtonTileset(),
                                                 Gui::getSmallGradientFontPath(), std::nullopt, caption,
                                                 [] { ScriptClient::makeDiceRoll(); });
    button->setTarget(button.get(), 0);
    return button;
}

void GUIDiceWindow::showDiceInfo(const std::shared_ptr<DiceInfo>& info) {
    // A null record is still stored and counted, but does not reach the controller.
    m_lastInfo = info;
    ++m_updates;
    if (m_controller && info) m_controller->applyInfo(info);
}

void GUIDiceWindow::setTimeText(int seconds) {
    // There is no label before init() has run, so a tick that early is dropped.
    if (!m_countdownLabel) return;
    m_countdownLabel->setText(
        formatString("%s: %s", localize("До конца игры"), Utils::formatDuration(seconds, false, 2)));
}

void GUIDiceWindow::onOpen() {
    GUIWindow2::onOpen();
}

void GUIDiceWindow::onClose() {
    // The controller shares ownership of the score rows, so it lets go of them before the panel
    // removes its children. The checks below let a close pass on a window whose panels were not
    // built.
    if (m_controller) m_controller->reset();
    if (m_playersPanel) m_playersPanel->removeAllChildren(true);
    if (m_lossLabel) m_lossLabel->setVisible(false);
    if (m_fundView) m_fundView->setText(std::string());
    GUIWindow2::onClose();
    // Comes after the base class has closed the window, so the main screen shows its waiting
    // results with this window out of the way.
    if (World* world = World::getInstance())
        if (const auto gui = world->getMainGUI()) gui->showPendingProcessResults();
}
