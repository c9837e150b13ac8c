/*
 * Shows the state of a capture-the-flag battle in two places: a status panel at the top of the
 * main screen and a pad of markers laid over the map. Both read the attributes and member list of
 * the player's battleground through World and follow changes through Model events. The status
 * panel subscribes only in refresh, which rewrites its labels, and it closes itself once the phase
 * time has run out. The pad builds one marker for each placed area of a map, and a marker stays
 * subscribed from construction to destruction. The two flag-steal attributes serve both: the panel
 * takes a value of 1 or more as stolen, while a marker compares the value with its own area id.
 */
#include "modules/map/GUICaptureTheFlag.h"
#include "core/utils/ServerNumbers.h"
#include "modules/map/GUICaptureTheFlagStatus.h"

#include <cmath>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/main_screen/MainGUI.h"
#include "user/BgVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// These flags say which point of a widget lies on the coordinates given to setPosition, with y
// growing upwards. With kFlagTopCentre the widget hangs down from the point; with
// kFlagBottomCentre it stands on it.
constexpr std::uint32_t kFlagCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;      // 3
constexpr std::uint32_t kFlagLeftMiddle = GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY;      // 6
constexpr std::uint32_t kFlagRightMiddle = GUIWidget::kAlignRight | GUIWidget::kAlignCenterY;    // 10
constexpr std::uint32_t kFlagTopCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;        // 17
constexpr std::uint32_t kFlagBottomCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom;  // 33
// Field numbers have a meaning only within one kind of record: 2 is a member's nick but a map's
// width, and 18 is a member's area but an area's map y.
constexpr PropertyBag::Field kFlagUserNick = 2;
constexpr PropertyBag::Field kFlagUserAreaId = 18;
constexpr PropertyBag::Field kFlagMapWidth = 2;
constexpr PropertyBag::Field kFlagMapHeight = 3;
constexpr PropertyBag::Field kFlagAreaMapId = 1;
constexpr PropertyBag::Field kFlagAreaMapPosX = 17;
constexpr PropertyBag::Field kFlagAreaMapPosY = 18;
const char* const kFlagFlagIcons = "static/data/gui/icons/captureTheFlag/";
const int kFlagStatusEvents[] = {BusEvent::kBattlegroundAttrsChanged, BusEvent::kBattlegroundMemberLeft,
                             BusEvent::kLocationStatusChanged};
const int kFlagIconEvents[] = {BusEvent::kBattlegroundAttrsChanged, BusEvent::kBattlegroundMemberLeft,
                           BusEvent::kBattlegroundMemberChanged};

// May be null, so callers check it and fall back to empty battleground data or do nothing.
UserVO* flagPlayer() { return World::getInstance()->getUserVO(); }

// The label is taken out of the parent's automatic layout first, as a layout pass could otherwise
// move it from its fixed place.
std::shared_ptr<GUILabel> flagPlaced(GUIFrame& parent, const std::shared_ptr<GUILabel>& label, int x, int y,
                                 std::uint32_t flags) {
    label->setLayoutIgnored(true);
    label->setPosition(x, y, flags);
    parent.addChild(label);
    return label;
}

}  // namespace

// Hangs the frame by its top edge directly under the top panel. With a gui 800 high and a top
// panel of 100, the frame's top lies at y = 700. Without a main gui the frame stays where it is.
void positionAtTopCentre(GUIFrame& frame) {
    const auto gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    frame.setPosition(gui->getWidth() / 2, gui->getHeight() - gui->getTopPanelHeight(false), kFlagTopCentre);
}

// ---- flag panel ---------------------------------------------------------------------------------

GUIFlagPanel::GUIFlagPanel(const std::string& colour) {
    // The size has to be set first: the sprites below are placed from getWidth() and getHeight().
    setSize(S(120.f), S(120.f));
    auto back = GUISprite::create(std::string(kFlagFlagIcons) + "flagBack.png");
    back->setLayoutIgnored(true);
    back->setPosition(getWidth() / 2, getHeight() / 2, kFlagCentred);
    addChild(back);
    // The colour is part of the file name, so "blue" loads blueFlag.png; a colour without such a
    // picture has nothing to show.
    m_flag = GUISprite::create(std::string(kFlagFlagIcons) + colour + "Flag.png");
    m_flag->setLayoutIgnored(true);
    m_flag->setPosition(getWidth() / 2, getRestY(), kFlagCentred);
    addChild(m_flag);
}

GUIFlagPanel::~GUIFlagPanel() = default;

// The flag's resting height, a little below the middle: with a panel height of 120 and an offset
// of 12 it is 60 - 12 = 48. Placing, stopping and bobbing share it so that the flag returns to the
// same spot.
int GUIFlagPanel::getRestY() const { return getHeight() / 2 - S(12.f); }

// Starting resets the phase, also when the flag is already bobbing. Stopping has to put the flag
// back by hand, because update no longer moves it once m_bouncing is cleared.
void GUIFlagPanel::setBouncing(bool on) {
    m_bouncing = on ? 1 : 0;
    if (on) m_phase = 0.f;
    if (!on) m_flag->setPosition(getWidth() / 2, getRestY(), kFlagCentred);
    m_flag->setPulse(on);
}

void GUIFlagPanel::update(float dt) {
    if (m_bouncing) {
        // The phase is in degrees and is kept within one turn so it does not grow without limit.
        // One subtraction is enough while a single frame adds no more than 360.
        m_phase += dt * m_speed;
        if (m_phase > 360.f) m_phase -= 360.f;
        // The bobbing height is not scaled with the screen.
        const int rise = static_cast<int>(std::sin(m_phase * M_PI / 180.0) * m_amplitude + m_amplitude);
        m_flag->setPosition(getWidth() / 2, getRestY() + rise, kFlagCentred);
    }
    GUIFrame::update(dt);
}

// ---- status panel -------------------------------------------------------------------------------

GUICaptureTheFlagStatus::GUICaptureTheFlagStatus() {
    setName("GUICaptureTheFlagStatus");
    // The panel is a middle part between two side columns, and the positions below derive from
    // these numbers. The worked figures further down use them unscaled: 620 by 130, padding 16,
    // column 80, row 40.
    const int W = S(620.f), H = S(130.f), p = S(16.f), col = S(80.f), row = S(40.f);
    setSize(W, H);
    setPadding(p, p, p, p);
    if (auto face = Tileset::create(0, "static/data/gui/panels/panel16", 8)) addDecoration(face);

    const auto label = [](const std::string& text, const std::string& font) {
        return GUILabel::create(text, font, 0, 0, false);
    };
    const int leftX = p + col / 2, rightX = W - p - col / 2;
    // The capture count sits above the row line and the score below it. Unscaled, the line is at
    // 16 + 40 = 56, the count at (130 - 32 - 40) / 2 + 16 + 40 + 2 = 87 and the score at 20 + 16 -
    // 4 = 32.
    const int countY = (H - 2 * p - row) / 2 + p + row + 2;
    const int scoreY = row / 2 + p - S(4.f);
    m_leftCountLabel = label("0", Gui::getHugeBoldFontPath());
    m_rightCountLabel = label("0", Gui::getHugeBoldFontPath());
    m_leftScoreLabel = label("0", "static/data/font/normal_gradient.fnt");
    m_rightScoreLabel = label("0", "static/data/font/normal_gradient.fnt");
    for (const auto& count : {m_leftCountLabel, m_rightCountLabel}) {
        count->setColor(Gui::getNamedColor("lightYellow"));
        count->setAltText(localize("Количество принесенных флагов"), false);
        // The label has to take input, or the hint set on the line above could not be called up by
        // touching it.
        count->setIgnoreInput(false);
    }
    for (const auto& score : {m_leftScoreLabel, m_rightScoreLabel}) {
        score->setAltText(localize("Очки команды"), false);
        score->setIgnoreInput(false);
    }
    // Centre of the space between the left column and the panel's middle: 16 + 80 + (310 - 80) / 2
    // = 211 unscaled. The right notice mirrors it at 620 - 211 = 409.
    const int e = p + col + (W / 2 - col) / 2;
    // Both notices start with the same text as a placeholder; setFlagNotice replaces it on the
    // first refresh, once the team is known.
    m_leftStolenLabel = GUILabel::create(localize("Ваш флаг похищен"), Gui::getSmallGradientFontPath(), S(200.f), 1, false);
    m_rightStolenLabel = GUILabel::create(localize("Ваш флаг похищен"), Gui::getSmallGradientFontPath(), S(200.f), 1, false);

    flagPlaced(*this, m_leftCountLabel, leftX, countY, kFlagCentred);
    flagPlaced(*this, m_rightCountLabel, rightX, countY, kFlagCentred);
    flagPlaced(*this, m_leftScoreLabel, leftX, scoreY, kFlagCentred);
    flagPlaced(*this, m_rightScoreLabel, rightX, scoreY, kFlagCentred);
    flagPlaced(*this, m_leftStolenLabel, e, H / 2, kFlagTopCentre);
    flagPlaced(*this, m_rightStolenLabel, W - e, H / 2, kFlagTopCentre);

    const auto hand = [this](const std::shared_ptr<GUIWidget>& widget, int x, int y, std::uint32_t flags) {
        widget->setLayoutIgnored(true);
        widget->setPosition(x, y, flags);
        addChild(widget);
    };
    m_blueFlagPanel = std::make_shared<GUIFlagPanel>("blue");
    m_blueFlagPanel->init();
    // Anchored by its right edge at x = 0, so the blue flag lies outside the panel's left border.
    // The red one mirrors this beyond the right border, and neither is part of the panel's own
    // width.
    hand(m_blueFlagPanel, 0, H / 2, kFlagRightMiddle);
    m_leftColumnLine = GUISeparator::create("static/data/gui/separators/vertical_yellow.png", H - 2 * p, true);
    hand(m_leftColumnLine, p + col, p, kFlagBottomCentre);
    m_leftRowLine = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", col, false);
    hand(m_leftRowLine, p, p + row, kFlagLeftMiddle);

    // The row is laid out and centred automatically, so it has to be laid out again whenever the
    // timer text or the visibility of the preparation label changes.
    m_phasePanel = GUIFrame::create(getInnerWidth(), 0);
    m_phasePanel->setLayout(kLayoutHorizontal, S(8.f));
    m_phasePanel->setLayoutAlign(kFlagCentred);
    m_phasePanel->setAutoHeight(true);
    m_preparationLabel = GUILabel::create(localize("Подготовка"), "static/data/font/normal_gradient.fnt", 0, 0, false);
    m_preparationLabel->setVisible(false);
    m_timerLabel = GUILabel::create("", "static/data/font/normal_gradient.fnt", 0, 0, false);
    m_phasePanel->addChild(m_preparationLabel);
    m_phasePanel->addChild(GUISprite::create("static/data/gui/icons/clock.png"));
    m_phasePanel->addChild(m_timerLabel);
    m_phasePanel->updateLayout();
    hand(m_phasePanel, W / 2, H - p, kFlagTopCentre);

    m_rightColumnLine = GUISeparator::create("static/data/gui/separators/vertical_yellow.png", H - 2 * p, true);
    hand(m_rightColumnLine, W - p - col, p, kFlagBottomCentre);
    m_rightRowLine = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", col, false);
    hand(m_rightRowLine, W - p, p + row, kFlagRightMiddle);
    m_redFlagPanel = std::make_shared<GUIFlagPanel>("red");
    m_redFlagPanel->init();
    hand(m_redFlagPanel, W, H / 2, kFlagLeftMiddle);

    // Comes after the size is set. The constructor neither reads the battleground nor subscribes,
    // so the panel shows its initial zeros until refresh is called.
    positionAtTopCentre(*this);
}

// Model was given a plain pointer to this panel, so it must be taken back before the object is
// gone.
GUICaptureTheFlagStatus::~GUICaptureTheFlagStatus() { listen(false); }

// Adds or removes the whole set of ids together. Removal is also called when the panel is not
// subscribed, as at the start of the first refresh, so it has to be harmless then.
void GUICaptureTheFlagStatus::listen(bool on) {
    Model* model = Model::getInstance();
    for (int id : kFlagStatusEvents) {
        if (on)
            model->addListener(id, this);
        else
            model->removeListener(id, this);
    }
    m_listening = on;
}

// Red belongs to team 1 and blue to team 2. For team 1 a stolen red flag gives the "yours" text
// and a stolen blue one the "enemy's"; team 0, used when there is no user, gets the enemy text for
// both.
std::string GUICaptureTheFlagStatus::stolenFlagText(const std::string& colour, int team) {
    const bool own = (colour == "red" && team == 1) || (colour == "blue" && team == 2);
    return localize(own ? "Ваш флаг похищен" : "Вражеский флаг захвачен");
}

// Blue maps to the left half and red to the right. When the flag is not stolen the label is
// emptied, not hidden, and the flag goes back to rest.
void GUICaptureTheFlagStatus::setFlagNotice(const std::string& colour, bool stolen) {
    const bool blue = colour == "blue";
    const auto& panel = blue ? m_blueFlagPanel : m_redFlagPanel;
    const auto& label = blue ? m_leftStolenLabel : m_rightStolenLabel;
    panel->setBouncing(stolen);
    const UserVO* user = flagPlayer();
    label->setText(stolen ? stolenFlagText(colour, user ? user->getBattleground().getTeam() : 0) : std::string());
}

void GUICaptureTheFlagStatus::refresh() {
    // Subscriptions are dropped first and added again at the end, so repeated refreshes leave the
    // panel registered once.
    listen(false);
    const UserVO* user = flagPlayer();
    const BgVO bg = user ? user->getBattleground() : BgVO();
    setFlagNotice("blue", Utils::serverInt(bg.getAttr("BlueFlagSteal")) >= 1);
    setFlagNotice("red", Utils::serverInt(bg.getAttr("RedFlagSteal")) >= 1);
    // The counts are crossed on purpose of display: the blue side on the left shows how many red
    // flags were brought in, and the right shows the blue ones. The scores below are not crossed.
    m_leftCountLabel->setText(Utils::intToString(Utils::serverInt(bg.getAttr("RedFlagCaptured"))));
    m_rightCountLabel->setText(Utils::intToString(Utils::serverInt(bg.getAttr("BlueFlagCaptured"))));
    m_leftScoreLabel->setText(Utils::intToString(Utils::serverInt(bg.getAttr("ScoreBlueWsg"))));
    m_rightScoreLabel->setText(Utils::intToString(Utils::serverInt(bg.getAttr("ScoreRedWsg"))));
    // Forced, so the time is written even if it differs by less than a second from what was shown
    // last.
    updateTimer(true);
    m_preparationLabel->setVisible(bg.getAttr("FirstPhaseWSG") != 0);
    // Showing or hiding the preparation label changes the row's width, so the clock and time must
    // be centred again.
    m_phasePanel->updateLayout();
    listen(true);
}

// Only stops the following; the labels keep their last values until the next refresh.
void GUICaptureTheFlagStatus::reset() { listen(false); }

void GUICaptureTheFlagStatus::updateTimer(bool force) {
    const UserVO* user = flagPlayer();
    // Without a user the finish time counts as 0, which puts the remainder below zero and closes
    // the panel.
    const double left = (user ? user->getBattleground().getPhaseFinishTime() : 0.0) - getServerTime();
    // Skips the rewrite until a full unit has passed: with 30 shown, 29.4 left returns here and
    // 28.9 redraws. The test for a positive remainder keeps the skip from holding back the end of
    // the phase.
    if (!force && std::fabs(m_shownRemaining - left) < 1 && left > 0) return;
    m_shownRemaining = left;
    if (left >= 0) {
        m_timerLabel->setText(Utils::formatDuration(Utils::serverInt(left), false, 2));
        m_phasePanel->updateLayout();
    } else {
        m_shownRemaining = 0;
        close();
    }
}

void GUICaptureTheFlagStatus::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kLocationStatusChanged:
            // The player's place has changed, so the panel stops following the battleground. It is
            // refresh that takes the following up again.
            listen(false);
            break;
        case BusEvent::kBattlegroundMemberLeft: {
            // Only the flagPlayer's own departure ends the following.
            const UserVO* user = flagPlayer();
            if (!user) break;
            for (const auto& entry : user->getBattleground().getUsers())
                if (entry.second.m_fields.getString(kFlagUserNick) == user->getNick() && entry.second.isUnbound()) {
                    listen(false);
                    break;
                }
            break;
        }
        case BusEvent::kBattlegroundAttrsChanged:
            refresh();
            break;
        default:
            break;
    }
    GUIFrame::onEvent(eventId, sender, params);
}

// A hidden panel neither counts down nor closes itself; on being shown it catches up with its next
// update.
void GUICaptureTheFlagStatus::update(float dt) {
    if (isVisible()) updateTimer(false);
    GUIFrame::update(dt);
}

// ---- map markers --------------------------------------------------------------------------------

GUICaptureTheFlagIcon::GUICaptureTheFlagIcon(int areaId) : m_areaId(areaId) {
    m_redFlag = GUISprite::create(std::string(kFlagFlagIcons) + "redFlagNormal.png");
    m_redFlag->setAltText(localize("Красный флаг находится здесь"), true);
    m_redFlag->setIgnoreInput(false);
    m_teamMarker = GUISprite::create("static/data/gui/map/man_green.png");
    m_teamMarker->setAltText(localize("Показать команду"), true);
    m_teamMarker->setIgnoreInput(false);
    // Sends the marker's clicks to this icon's onWidgetEvent, which recognises them by the sender.
    m_teamMarker->setTarget(this, 0);
    m_blueFlag = GUISprite::create(std::string(kFlagFlagIcons) + "blueFlagNormal.png");
    m_blueFlag->setAltText(localize("Синий флаг находится здесь"), true);
    m_blueFlag->setIgnoreInput(false);
    addChild(m_redFlag);
    addChild(m_teamMarker);
    addChild(m_blueFlag);
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, S(4.f));
    // The events report only later changes, so the present state is read once here.
    updateTeamMarker();
    updateFlags();
    for (int id : kFlagIconEvents) Model::getInstance()->addListener(id, this);
}

// The constructor registered a plain pointer to this icon, so it has to be removed before the pad
// destroys the icon.
GUICaptureTheFlagIcon::~GUICaptureTheFlagIcon() {
    for (int id : kFlagIconEvents) Model::getInstance()->removeListener(id, this);
}

// Shows the marker if at least one member other than the player, told apart by nick, is in this
// icon's area. Outside that battleground it returns early and leaves the marker as it was.
void GUICaptureTheFlagIcon::updateTeamMarker() {
    const UserVO* user = flagPlayer();
    if (!user || !user->isInAncientCapitalBattleground()) return;
    bool mate = false;
    for (const auto& entry : user->getBattleground().getUsers()) {
        const PropertyBag& fields = entry.second.m_fields;
        if (fields.getString(kFlagUserNick) != user->getNick() && fields.getInt(kFlagUserAreaId) == m_areaId) mate = true;
    }
    m_teamMarker->setVisible(mate);
    updateLayout();
}

void GUICaptureTheFlagIcon::updateFlags() {
    const UserVO* user = flagPlayer();
    if (!user || !user->isInAncientCapitalBattleground()) return;
    const BgVO& bg = user->getBattleground();
    // The attribute holds the id of the area where the stolen flag is. A value of 7 shows the blue
    // flag on the icon of area 7 and hides it on the others.
    m_blueFlag->setVisible(Utils::serverInt(bg.getAttr("BlueFlagSteal")) == m_areaId);
    m_redFlag->setVisible(Utils::serverInt(bg.getAttr("RedFlagSteal")) == m_areaId);
    updateLayout();
}

void GUICaptureTheFlagIcon::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kBattlegroundAttrsChanged:
        case BusEvent::kBattlegroundMemberLeft:
        case BusEvent::kBattlegroundMemberChanged:
            updateTeamMarker();
            updateFlags();
            break;
        default:
            break;
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUICaptureTheFlagIcon::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender && sender == m_teamMarker.get()) {
        const auto gui = World::getInstance()->getMainGUI();
        // Without a main gui there is nowhere to show the list, and the click ends here without
        // reaching the base class.
        if (!gui) return;
        auto list = GUIChatUsersList::create(GUIChatUsersList::kKindBattlegroundAllies);
        if (auto face = Tileset::create(0, "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_", 8))
            list->addDecoration(face);
        list->setLayout(kLayoutVertical, S(10.f));
        // Unscaled, the height is 60 + 5 * 140 = 760.
        list->setSize(S(820.f), static_cast<int>(S(60.f) + 5 * S(140.f)));
        list->setBattlegroundArea(m_areaId);
        PopupRequest request(Gui::kPopupMapB, list, m_teamMarker);
        request.pointAnchor = true;
        request.releaseTextInput = true;
        gui->showPopup(request);
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// ---- icons pad ----------------------------------------------------------------------------------

void GUICaptureTheFlagIconsPad::showMap(int mapId, float scale) {
    // A repeated call for the map already shown keeps its icons, which follow events by
    // themselves. A new scale for the same map therefore takes effect only after clear().
    if (mapId == m_mapId) return;
    clear();
    // Has to follow clear(), which sets the id to 0.
    m_mapId = mapId;
    World* world = World::getInstance();
    if (const Map* map = world->getMap(mapId)) {
        const int width = map->m_fields.getInt(kFlagMapWidth), height = map->m_fields.getInt(kFlagMapHeight);
        // Map sizes are doubled, then scaled: a map of 100 by 50 at scale 0.5 gives a pad of 100
        // by 50 before screen scaling.
        setSize(Utils::serverInt(S(2.f * width) * scale), Utils::serverInt(S(2.f * height) * scale));
        for (const auto& entry : world->getAreas()) {
            const PropertyBag& area = entry.second.m_fields;
            const double x = area.getDouble(kFlagAreaMapPosX), y = area.getDouble(kFlagAreaMapPosY);
            // Leaves out areas of other maps and those with a zero coordinate, which here means
            // the area has no place on the map.
            if (area.getInt(kFlagAreaMapId) != mapId || x == 0 || y == 0) continue;
            auto icon = std::make_shared<GUICaptureTheFlagIcon>(entry.first);
            icon->init();
            icon->setLayoutIgnored(true);
            // Area y runs down from the map's top while widget y runs up, hence height - y.
            // Unscaled, x 30 and y 10 on a map 50 high give 28 + 60 = 88 and 2 * 40 - 28 = 52. The
            // 28 is a fixed offset that does not shrink with the map's scale.
            icon->setPosition(Utils::serverInt(S(28.f) + S(static_cast<float>(2 * x)) * scale),
                              Utils::serverInt(2 * S(static_cast<float>(height - y)) * scale - S(28.f)), kFlagTopCentre);
            addChild(icon);
        }
    }
    open();
}

// Setting the id to 0 lets showMap build the same map anew afterwards. Removing the icons also
// ends their subscriptions as they are destroyed.
void GUICaptureTheFlagIconsPad::clear() {
    m_mapId = 0;
    removeAllChildren(true);
    close();
}
