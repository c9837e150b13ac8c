/*
 * Drives a bar of category buttons that share one popup panel. Bus events close the panel and
 * reread link counts and marks from it; task changes reread the marks alone. A click on a category
 * selects it and has the panel show that category's kinds, and a click on a link in the panel
 * comes back here as kBarLinkEvent, to become a teleport dialog, a boarding request or a location
 * action. init() has to run first, since it creates the buttons, the panel and the subscriptions.
 */
#include "modules/location/GUIAreaLinks.h"

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/props/PropertyBag.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "modules/location/GUIAreaLinksButton.h"
#include "modules/location/GUILinkButton.h"
#include "modules/location/GUILinksPanel.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

/// The UI event id the panel gives its link buttons.
constexpr int kBarLinkEvent = -7;
// The panel is anchored by the middle of its bottom edge, so the y passed in openCategory() is
// where its bottom lies and it extends upward from there.
constexpr std::uint32_t kBarPanelAlign = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom;
const char* const kBarMoveIcon = "static/data/gui/follow/moveActionIcon.png";

// Events answered with a full refresh(). init() also subscribes to kBottomHudHeight, which is not
// listed here and so goes just to the base class handler.
const int kBarRefreshEvents[] = {BusEvent::kClanLeft,         BusEvent::kClanInfoChanged,
                                 BusEvent::kAreaLinksChanged, BusEvent::kEventFollowTarget,
                                 BusEvent::kDockInfo,         BusEvent::kDockStateChanged,
                                 BusEvent::kShipInfo,         BusEvent::kShipStateChanged,
                                 BusEvent::kShipDropped,      BusEvent::kShipInvitesChanged};

// Each kind list is built on the first call and then shared, so the reference handed to
// openCategory() stays valid.
const std::vector<std::string>& barNpcKinds() {
    static const std::vector<std::string> kinds{"npc"};
    return kinds;
}
const std::vector<std::string>& barShipKinds() {
    static const std::vector<std::string> kinds{"ship", "shipInvite"};
    return kinds;
}
const std::vector<std::string>& barLocationKinds() {
    static const std::vector<std::string> kinds{"location", "instance", "clanhall", "sea"};
    return kinds;
}
const std::vector<std::string>& barObjectKinds() {
    static const std::vector<std::string> kinds{"store"};
    return kinds;
}

}  // namespace

GUIAreaLinks::GUIAreaLinks() : RecordableFrame("GUIAreaLinks", "GUIAreaLinks") {}

GUIAreaLinks::~GUIAreaLinks() = default;

void GUIAreaLinks::init() {
    RecordableFrame::init();
    setAutoWidth(true);
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(17);
    setIgnoreInput(false);
    m_background = Tileset::create(0, "static/data/gui/tilesets/arealinks/loc_back_", 8);
    // Multiplying before dividing matters in integer arithmetic: a border of 80 gives 80 * 7 / 8 =
    // 70, whereas 7 / 8 alone would be 0.
    if (m_background) {
        // Arguments: left, bottom, right, top.
        setPadding(m_background->getLeftBorder() * 7 / 8, 0, m_background->getRightBorder() * 7 / 8,
                   Gui::Units::S(10.f));
        setSize(getWidth(), m_background->getBordersHeight());
        addDecoration(m_background);
    }
    // The reference to the member pointer lets the loop below store each new button straight into
    // its field. The array order is the order in which the buttons join the horizontal layout, and
    // the panel anchors rely on it: a quarter of the width for the first, three quarters for the
    // last.
    struct Category {
        std::shared_ptr<GUIAreaLinksButton>& button;
        const char* icon;
        const char* title;
        const char* tooltip;
        const char* name;
    };
    Category categories[] = {
        {m_npcButton, "npc", "Персонажи", "Диалоги с персонажами", "button_links_npcs"},
        {m_shipsButton, "loc", "Корабли", "Корабли, доступные с локации", "button_links_ships"},
        {m_locationsButton, "loc", "Переходы", "Переходы в соседние локации и инстансы",
         "button_links_locations"},
        {m_objectsButton, "houses", "Объекты", "Объекты на локации", "button_links_objects"},
    };
    for (Category& category : categories) {
        category.button = std::make_shared<GUIAreaLinksButton>(category.icon, localize(category.title));
        category.button->init();
        category.button->setAltText(localize(category.tooltip), true);
        category.button->setName(category.name);
        category.button->setTarget(this, 0);
        addChild(category.button);
    }
    m_panel = std::make_shared<GUILinksPanel>(this);
    m_panel->init();
    // The panel is a child of the bar but ignored by its layout, so it does not widen the bar's
    // automatic width.
    m_panel->setLayoutIgnored(true);
    m_panel->close();
    addChild(m_panel);
    updateLayout();

    // Subscribed last, because refresh() uses the buttons and the panel made above.
    Model* bus = Model::getInstance();
    for (int id : kBarRefreshEvents) bus->addListener(id, this);
    bus->addListener(BusEvent::kBottomHudHeight, this);
}

// An open panel and a selected button go together: openCategory() sets both, and this clears both.
void GUIAreaLinks::closeAndDeselect() {
    if (m_panel) m_panel->close();
    selectChild(nullptr);
}

void GUIAreaLinks::closePanel(bool clearChoice) {
    logCall("closePanel", arg(clearChoice));
    closeAndDeselect();
}

bool GUIAreaLinks::isInsidePanel(const cocos2d::CCPoint& point) const {
    return m_panel && m_panel->isOpen() && m_panel->hitTest(point);
}

// Each of the two buttons counts down on its own in its update(); a value of 0 or less makes them
// interactive at once.
void GUIAreaLinks::setMoveCooldown(int seconds) {
    logCall("setMoveCooldown", arg(seconds));
    if (m_locationsButton) m_locationsButton->setCooldown(seconds);
    if (m_shipsButton) m_shipsButton->setCooldown(seconds);
}

// The panel takes in the new task before its marks are read, so the buttons get the marks as they
// are after the change. onTaskGoalChanged() keeps the same order.
void GUIAreaLinks::onTaskChanged(int taskId) {
    logCall("onTaskChanged", arg(taskId));
    closeAndDeselect();
    if (!m_panel) return;
    m_panel->onTaskChanged(taskId);
    applyFollowMarks(m_panel->getMarks());
}

void GUIAreaLinks::onTaskGoalChanged(int goalId) {
    logCall("onTaskGoalChanged", arg(goalId));
    closeAndDeselect();
    if (!m_panel) return;
    m_panel->onTaskGoalChanged(goalId);
    applyFollowMarks(m_panel->getMarks());
}

// init() creates the panel after the buttons, so a non-null panel also means that the buttons
// exist. "Объекты" and "Персонажи" turn inert without links, while "Корабли" disappears, hence the
// layout pass at the end. The interactive state of the two movement buttons is not touched, so a
// running cooldown goes on.
void GUIAreaLinks::refresh() {
    closeAndDeselect();
    if (!m_panel) return;
    applyFollowMarks(m_panel->getMarks());
    m_objectsButton->setInteractive(m_panel->countLinks("store") > 0);
    m_npcButton->setInteractive(m_panel->countLinks("npc") > 0);
    m_shipsButton->setVisible(m_panel->countLinks("ship") + m_panel->countLinks("shipInvite") != 0);
    updateLayout();
}

// anchorX is in the bar's own coordinates. With a bar height of 100 and S(8) equal to 8 the
// panel's bottom edge lies at 92, overlapping the bar by 8.
void GUIAreaLinks::openCategory(const std::shared_ptr<GUIAreaLinksButton>& button, int anchorX,
                                const std::vector<std::string>& kinds) {
    selectChild(button);
    if (!m_panel) return;
    m_panel->setPosition(anchorX, getHeight() - Gui::Units::S(8.f), kBarPanelAlign);
    m_panel->showKinds(kinds);
    closeQuestDialogs();
}

void GUIAreaLinks::showLocationLinks() {
    openCategory(m_locationsButton, getWidth() / 2, barLocationKinds());
}
void GUIAreaLinks::showNpcLinks() {
    openCategory(m_npcButton, getWidth() / 4, barNpcKinds());
}
void GUIAreaLinks::showObjectLinks() {
    openCategory(m_objectsButton, getWidth() * 3 / 4, barObjectKinds());
}
void GUIAreaLinks::showShipLinks() {
    openCategory(m_shipsButton, getWidth() / 2, barShipKinds());
}

void GUIAreaLinks::closeQuestDialogs() {
    auto gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    gui->closeModule("taskWindow");
    gui->closeModule("npcDialog");
}

void GUIAreaLinks::applyFollowMarks(const std::map<std::string, std::string>& marks) {
    // All marks are cleared first: the map names just the kinds that have one, so a mark from an
    // earlier call would otherwise stay.
    for (const auto* button : {&m_locationsButton, &m_objectsButton, &m_npcButton, &m_shipsButton})
        if (*button) (*button)->setMark(std::string());
    // While an event target is followed, the move icon on "Переходы" takes the place of all task
    // marks and the map is not looked at.
    if (World::getInstance()->getUserVO()->getEventFollowTarget() != 0) {
        m_locationsButton->setMark(kBarMoveIcon);
        return;
    }
    // std::map iterates in key order, so "instance" comes before "location", and when both are
    // present the icon of "location" is the one that stays. A kind without a branch here, such as
    // "ship", sets no mark.
    for (const auto& entry : marks) {
        if (entry.first == "location" || entry.first == "instance")
            m_locationsButton->setMark(entry.second);
        else if (entry.first == "npc")
            m_npcButton->setMark(entry.second);
        else if (entry.first == "store")
            m_objectsButton->setMark(entry.second);
    }
}

// One refresh per event is enough, so the loop stops at the match; the event goes on to the base
// class whether it matched or not.
void GUIAreaLinks::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    for (int id : kBarRefreshEvents)
        if (id == eventId) {
            refresh();
            break;
        }
    RecordableFrame::onEvent(eventId, sender, params);
}

// Codes other than a click end here, including the one a category button sends when its cooldown
// runs out. Link clicks are told apart by the event id before the sender is compared with the
// category buttons.
void GUIAreaLinks::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !sender) return;
    if (eventId == kBarLinkEvent) {
        onLinkPressed(sender);
        return;
    }
    struct Category {
        GUIAreaLinksButton* button;
        void (GUIAreaLinks::*show)();
    };
    const Category categories[] = {{m_npcButton.get(), &GUIAreaLinks::showNpcLinks},
                                   {m_shipsButton.get(), &GUIAreaLinks::showShipLinks},
                                   {m_locationsButton.get(), &GUIAreaLinks::showLocationLinks},
                                   {m_objectsButton.get(), &GUIAreaLinks::showObjectLinks}};
    // A click on the selected category closes the panel; a click on another one switches straight
    // to it, as openCategory() moves the selection.
    for (const Category& category : categories) {
        if (sender != category.button) continue;
        if (category.button->isSelected())
            closeAndDeselect();
        else
            (this->*category.show)();
        return;
    }
    (void)point;
}

void GUIAreaLinks::onLinkPressed(GUIWidget* sender) {
    // The kind and keys below exist only on link buttons, so a sender of another type is ignored.
    auto* button = dynamic_cast<GUILinkButton*>(sender);
    if (!button) return;
    const std::string& kind = button->getKind();
    const int tag = button->getTag();
    auto gui = World::getInstance()->getMainGUI();
    if (kind == "clanhall") {
        if (gui) gui->openTeleportDialog(tag, 0, PropertyBag());
    } else if (kind == "ship") {
        // The dock is asked at the click, so the busy state is the current one. Only a ship that
        // is found and busy brings the alert; a key without a dock entry goes on to boarding like
        // an idle ship.
        const ShipVO* ship = World::getInstance()->getUserVO()->getDock().findShip(button->getShipKey());
        if (ship && ship->isNotIdle()) {
            if (gui) gui->showAlert(ship->getTitle(), localize("Корабль занят"), {}, false, true, nullptr);
        } else {
            ScriptClient::boardShip(button->getShipKey(), std::string());
        }
    } else if (kind == "shipInvite") {
        ScriptClient::boardShip(button->getShipKey(), std::string());
    } else if (gui) {
        // Without a location screen there is nothing to walk from.
        if (auto area = gui->getAreaMap()) area->runAction(tag, core::Amf());
    }
    // Done last, because kind refers into the pressed button and this closes the panel the button
    // belongs to.
    closeAndDeselect();
}
