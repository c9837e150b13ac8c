/*
 * Builds a confirmation popup on demand and turns its single button into a follow-up request.
 * setup() replaces the content from the link and action records and opens the window; a click on
 * the button closes it, then either runs the link on the location screen or passes the token to
 * the script client. The pending link id and token outlive clear(), which drops just the widgets,
 * so the next setup() overwrites them, not the closing.
 */
#include "modules/location/GUIAreaLinkConfirmWindow.h"

#include "core/amf/Amf.h"
#include "core/props/PropertyBag.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AreaLink.h"
#include "records/UserRecords.h"
#include "world/World.h"
#include "world/WorldStaticData.h"

using Gui::Units::S;

namespace {

// Field numbers count within one record, so equal values here are unrelated: 3 is the confirmation
// id in the action record and the picture path in the character record. The last constant is a
// piece number of the window body, not a field.
constexpr int kConfirmActionToken = 1;
constexpr int kConfirmActionConfirmationId = 3;
constexpr int kConfirmRecordNpcId = 0;
constexpr int kConfirmRecordDescr = 1;
constexpr int kConfirmNpcPicture = 3;
constexpr int kConfirmBodyCentrePiece = 5;

const char* const kConfirmPanelTileset = "static/data/gui/tilesets/general/frames/panel_yellow_";

}  // namespace

// The window starts without content. Both dimensions are automatic, so the size follows what
// setup() adds, and the position is given for the centre point: on a 1000 by 600 screen with
// S(100) equal to 100 it is (500, 400). Without a world or a main screen no position is set.
GUIAreaLinkConfirmWindow::GUIAreaLinkConfirmWindow() : GUIWindow2("linkConfirmWindow", 0, 0) {
    setReleaseWithoutPress(true);
    setCloseButtonVisible(false);
    setHelpVisible(false);
    // The body keeps its frame; the backdrop drawn by draw() replaces its fill.
    if (const auto& body = getBody()) body->setPiece(kConfirmBodyCentrePiece, "", true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(Gui::Units::kCentre);
    setAutoWidth(true);
    setAutoHeight(true);
    World* world = World::getInstance();
    auto gui = world ? world->getMainGUI() : nullptr;
    if (gui) setPosition(gui->getWidth() / 2, gui->getHeight() / 2 + S(100.f), Gui::Units::kCentre);
}

GUIAreaLinkConfirmWindow::~GUIAreaLinkConfirmWindow() = default;

// The backdrop has to come before the base call, which paints the rest of the window over it. The
// blend mode is changed for the rectangle alone; without the return to alpha blending the base
// class would draw with the rectangle's mode.
void GUIAreaLinkConfirmWindow::draw() {
    const float s4 = static_cast<float>(S(4.f));
    cocos2d::setDrawColor4F(0.f, 0.f, 0.f, 0.85f);
    cocos2d::setBlendMode(1);
    cocos2d::drawSolidRect(s4, s4, static_cast<float>(getWidth()) - 3.f * s4,
                           static_cast<float>(getHeight()) - 3.f * s4);
    cocos2d::setAlphaBlending();
    GUIWindow2::draw();
}

// May run with nothing built, when only the resets happen. Afterwards m_continueButton is null, so
// no click can match it until setup() builds a new one.
void GUIAreaLinkConfirmWindow::clear() {
    if (m_content) removeChild(m_content, true);
    m_content.reset();
    m_continueButton.reset();
    m_picture.reset();
}

void GUIAreaLinkConfirmWindow::setup(int linkId, const PropertyBag& action) {
    clear();
    auto content = std::make_shared<GUIFrame>();
    content->init();
    content->setLayout(kLayoutVertical, 0);
    content->setLayoutAlign(20);
    content->setPadding(S(30.f), S(30.f), 0, S(20.f));
    content->setWidth(S(1240.f));
    content->setAutoHeight(true);

    // Emptied first so that a token from an earlier setup() cannot be sent when the new action has
    // none.
    m_actionToken.clear();
    m_linkId = linkId;
    int confirmationId = 0;
    if (!action.getString(kConfirmActionToken).empty()) {
        m_actionToken = action.getString(kConfirmActionToken);
        confirmationId = action.getInt(kConfirmActionConfirmationId);
    }
    World* world = World::getInstance();
    // The link is looked up last, so its id replaces the one from the action: 7 in the action and
    // 12 in the link give 12. The action's id counts only together with a token; with neither
    // token nor known link the lookup uses 0.
    if (const AreaLink* link = world->getAreaLink(m_linkId))
        confirmationId = link->getAreaLinkConfirmationId();

    const AreaLinkConfirmation* confirmation = world->getAreaLinkConfirmation(confirmationId);
    // Both early returns come before m_content is assigned and before open(), so the unfinished
    // local frame is released on return and no member points at it.
    if (!confirmation) return;
    const Npc* npc = world->getNpc(confirmation->m_fields.getInt(kConfirmRecordNpcId));
    if (!npc) return;

    auto panel = std::make_shared<GUIFrame>();
    panel->init();
    panel->setAutoWidth(true);
    panel->setAutoHeight(true);
    panel->setLayout(kLayoutVertical, 0);
    panel->setLayoutAlign(Gui::Units::kCentre);
    panel->setPadding(S(30.f), S(30.f), S(30.f), S(30.f));
    if (auto back = Tileset::create(0, kConfirmPanelTileset, 16)) panel->addDecoration(back);
    auto text = GUILabel::create(confirmation->m_fields.getString(kConfirmRecordDescr),
                                 "static/data/font/normal.fnt", S(800.f), 0, false);
    text->setColor(Gui::getNamedColor("standart"));
    panel->addChild(text);

    auto column = std::make_shared<GUIFrame>();
    column->init();
    column->setAutoWidth(true);
    column->setAutoHeight(true);
    column->setLayout(kLayoutVertical, S(20.f));
    column->setLayoutAlign(Gui::Units::kCentre);
    // Kept in a member so that onWidgetEvent() can recognise the button by its address.
    m_continueButton = GUIFrameButton::createWithText(localize("Продолжить"), "Green");
    m_continueButton->setTarget(this, 0);
    column->addChild(m_continueButton);
    column->addChild(panel);
    content->addChild(column);

    m_picture = GUILazySprite::create(npc->m_fields.getString(kConfirmNpcPicture), 0.f);
    m_picture->setFlipX(true);
    // Outside the layout the picture takes no room in the vertical content and keeps the fixed
    // position set below.
    m_picture->setLayoutIgnored(true);
    m_picture->setPosition(S(820.f), -S(150.f), 36);
    content->addChild(m_picture);

    // Assigned once everything is built; this is the handle by which clear() takes the whole tree
    // off the window. The layout is updated before open(), so the automatic size already counts
    // the new content.
    m_content = content;
    addChild(m_content);
    updateLayout();
    open();
}

void GUIAreaLinkConfirmWindow::onClose() {
    GUIWindow2::onClose();
    clear();
}

void GUIAreaLinkConfirmWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code,
                                             const UiEventPoint& point) {
    if (code == kUiClicked && sender && sender == m_continueButton.get()) {
        // Copies are taken before close(), since closing drops the content and the button with it;
        // neither the sender nor a member is read after that. The link outranks the token: with
        // link 15 and a token set, only link 15 is run.
        const int linkId = m_linkId;
        const std::string token = m_actionToken;
        close();
        if (linkId != 0) {
            auto gui = World::getInstance()->getMainGUI();
            auto area = gui ? gui->getAreaMap() : nullptr;
            // Without a location screen there is nothing to run the link on.
            if (area) {
                core::Amf params(core::AmfKind::Array);
                params["ignoreConfirm"] = true;
                area->runAction(linkId, params);
            }
        } else if (!token.empty()) {
            ScriptClient::processAction(token, {}, BaseUser());
        }
        return;
    }
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}
