/*
 * Shows a small panel about another player, with an attack button and the player's chat line,
 * which opens a user menu. showFor stores the player, sets the start and end points and opens the
 * panel. While it pops up, applyPopFrame moves, fades and scales its snapshot between the points;
 * animate then holds it at the end point. Clicks come to onWidgetEvent, and onClose drops the menu
 * and the map selection.
 */
#include "modules/arena/GUIAttackPanel.h"

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Field indices in the player's property bag: the nick is read for the attack and the menu, the
// online flag is set by showFor.
constexpr PropertyBag::Field kAttackPanelNick = 2;
constexpr PropertyBag::Field kAttackPanelOnline = 16;
const char* const kAttackPanelPanelTiles = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
const char* const kAttackPanelButtonTiles = "static/data/gui/tilesets/general/buttons/btn_red_blood_";
const char* const kAttackPanelSeparator = "static/data/gui/separators/horizontal_yellow.png";

}  // namespace

// Builds the fixed parts once; the user line starts with an empty user that showFor replaces. The
// vertical layout stacks from the bottom up, so the button row added first is the lowest and the
// user line is on top.
GUIAttackPanel::GUIAttackPanel() : RecordableFrame("GUIAttackPanel", "GUIAttackPanel") {
    setDraggable(false);
    setRaiseOnActivate(true);
    setIgnoreInput(false);
    setPopAnimation(true);
    clearFlags(2);
    setVisible(false);
    if (auto back = Tileset::create(0, kAttackPanelPanelTiles, 8)) addDecoration(back);
    setPadding(S(12.f), S(8.f), S(12.f), S(8.f));
    setLayout(GUIFrame::kLayoutVertical, S(8.f));
    setAutoHeight(true);
    setAutoWidth(true);

    auto buttonRow = GUIFrame::createAutoSized();
    buttonRow->setLayout(GUIFrame::kLayoutHorizontal, S(10.f));
    buttonRow->setLayoutAlign(3);
    m_attackButton = GUIFrame::create();
    m_attackButton->setLayout(GUIFrame::kLayoutVertical, 0);
    m_attackButton->setLayoutAlign(3);
    auto face = Tileset::create(0, kAttackPanelButtonTiles, 8);
    // The button is as tall as its tile borders, or S(32) if the tileset could not be created.
    m_attackButton->setSize(S(200.f), face ? face->getBordersHeight() : S(32.f));
    m_attackButton->addChild(GUILabel::create(localize("Напасть"), Gui::getSmallGradientFontPath(), 0, 1, false), 2);
    if (face) m_attackButton->addDecoration(face);
    m_attackButton->setTarget(this, kAttackEventId);
    buttonRow->addChild(m_attackButton);
    addChild(buttonRow);

    addChild(GUISeparator::create(kAttackPanelSeparator, 0, false));

    auto lineRow = GUIFrame::createAutoSized();
    lineRow->setLayout(GUIFrame::kLayoutHorizontal, S(4.f));
    m_userLine = GUIChatUser::create(BaseUser(), 0, Gui::getNormalFontPath(), S(820.f), 0);
    lineRow->addChild(m_userLine);
    addChild(lineRow);
}

GUIAttackPanel::~GUIAttackPanel() = default;

void GUIAttackPanel::showFor(const BaseUser& player, const cocos2d::CCPoint& point) {
    logCall("showFor", arg(player.m_fields.getInt(0)) + "," + arg(static_cast<int>(point.x)) + "," +
                           arg(static_cast<int>(point.y)));
    m_user = player;
    // Set before setup, so the line is drawn for a player marked online.
    m_user.m_fields[kAttackPanelOnline] = true;
    GUIChatUser::setup(*m_userLine, m_user, 0, Gui::getNormalFontPath(), S(820.f), false);
    m_userLine->setTarget(this, 0);
    m_startPoint = point;
    auto gui = World::getInstance()->getMainGUI();
    const cocos2d::CCSize screen = MainGUI::screenSize();
    // The middle of the screen at the top of the bottom HUD, or at height 0 without a main screen.
    // Casting drops the fraction: a width of 1365 gives 682.
    m_endPoint = cocos2d::CCPoint(static_cast<float>(static_cast<int>(screen.width / 2.f)),
                                  static_cast<float>(gui ? gui->getBottomHudHeight(true, true) : 0));
    // The panel sizes itself to its content, so it is laid out for the new player before it is
    // placed and opened.
    updateLayout();
    setPosition(static_cast<int>(m_startPoint.x), static_cast<int>(m_startPoint.y), 0x21);
    open();
}

// Draws one step of the pop animation. At 0 or below and at 1 or above the panel simply stands at
// its end point.
void GUIAttackPanel::applyPopFrame(float progress) {
    if (progress <= 0.f || progress >= 1.f) {
        setPosition(static_cast<int>(m_endPoint.x), static_cast<int>(m_endPoint.y), getAlignment());
        return;
    }
    if (!m_snapshot) return;
    const float x = Utils::interpolate(m_startPoint.x, m_endPoint.x, progress, 1.f);
    const float y = Utils::interpolate(m_startPoint.y, m_endPoint.y, progress, 1.f);
    setPosition(static_cast<int>(x), static_cast<int>(y), getAlignment());
    // Progress is strictly between 0 and 1 here, so the value fits a byte: 0.25 gives 63.75, cut
    // to 63, along with a scale of 0.25.
    if (auto sprite = m_snapshot->getSprite()) sprite->setOpacity(static_cast<unsigned char>(progress * 255.f));
    m_snapshot->setScaleX(progress);
    m_snapshot->setScaleY(progress);
}

void GUIAttackPanel::animate(float dt) {
    RecordableFrame::animate(dt);
    // Without a snapshot applyPopFrame returns before moving anything, so this line is what brings
    // the open panel to its end point.
    if (isOpen() && (getPopTime() <= 0.f || !m_snapshot))
        setPosition(static_cast<int>(m_endPoint.x), static_cast<int>(m_endPoint.y), getAlignment());
}

void GUIAttackPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // Only clicks with a sender are handled here; the rest goes to the base class.
    if (code != kUiClicked || !sender) return RecordableFrame::onWidgetEvent(sender, eventId, code, point);
    // The sender's address, not the event id, tells the button from the user line.
    if (sender == m_attackButton.get()) {
        ScriptClient::attackUser(m_user.m_fields.getString(kAttackPanelNick));
    } else if (sender == m_userLine.get()) {
        auto gui = World::getInstance()->getMainGUI();
        if (!gui) return;
        // The highlight marks the line while its menu is up; onCloseAction removes it and releases
        // the menu.
        m_userLine->setHighlight(1, false);
        m_userMenu = GUIUserMenu::create(m_user.m_fields.getString(kAttackPanelNick), 0, m_userLine.get());
        PopupRequest request(Gui::kPopupUserMenu, m_userMenu, m_userLine);
        request.preferredSides = {2, 1};
        std::weak_ptr<GUIChatUser> line = m_userLine;
        request.onCloseAction = [this, line] {
            if (auto shown = line.lock()) shown->setHighlight(0, false);
            m_userMenu.reset();
        };
        request.extraHitWidgets.push_back(std::static_pointer_cast<GUIWidget>(shared_from_this()));
        request.releaseTextInput = true;
        gui->showPopup(request);
    }
}

// A point on the open user menu counts as a hit on the panel, even where the menu reaches beyond
// the panel's bounds.
bool GUIAttackPanel::hitTest(const cocos2d::CCPoint& point) {
    if (RecordableFrame::hitTest(point)) return true;
    return m_userMenu && m_userMenu->hitTest(point);
}

void GUIAttackPanel::onClose() {
    // Releasing the menu also stops hitTest from counting its area as part of the closed panel.
    m_userMenu.reset();
    if (auto gui = World::getInstance()->getMainGUI()) gui->deselectMapObjects();
    RecordableFrame::onClose();
}
