/*
 * Shows the actions menu in two stages: init() builds a hidden panel and asks the server for the
 * player's record, and onEvent() fills and shows the panel once the matching answer arrives.
 * UserMenuActions turns the record into rows. A click on a row does not run anything directly: its
 * id goes out on the bus, comes back through onEvent(), and only there is the action run and the
 * popups closed. Two flags record which bus subscriptions are still held, so that the destructor
 * takes off just those.
 */
#include "modules/chat/GUIUserMenu.h"

#include <algorithm>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/UserMenuActions.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

using Gui::Units::S;

constexpr const char* kPanelFrame = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";
constexpr const char* kRowFrame = "static/data/gui/tilesets/general/chat_users/chatUserItem_";

// Gives null for null and also for a widget no shared_ptr owns, where shared_from_this() would
// throw.
std::shared_ptr<GUIWidget> sharedOf(GUIWidget* widget) {
    if (!widget) return nullptr;
    return std::static_pointer_cast<GUIWidget>(widget->weak_from_this().lock());
}

// Without a world or a user record the answer is false, so the nick is shown.
bool hiddenForBattleground() {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    return user && user->isInterfaceHiddenForBg();
}

// The attached recorder (the latest); null while nobody records.
GUIUserMenu::Recorder*& attachedMenuRecorder() {
    static GUIUserMenu::Recorder* current = nullptr;
    return current;
}

}  // namespace

GUIUserMenu::GUIUserMenu(const std::string& nick, int rowLimit, GUIWidget* source)
    : m_nick(nick), m_rowLimit(rowLimit), m_source(sharedOf(source)) {}

// The bus was given a plain this, so neither subscription may outlive the menu. The first is
// normally gone already, dropped when the answer came.
GUIUserMenu::~GUIUserMenu() {
    if (m_listening215) Model::getInstance()->removeListener(BusEvent::kUserPubData, this);
    if (m_listening354) Model::getInstance()->removeListener(BusEvent::kUserMenuEntry, this);
}

// Recorders form a stack: the one attached before is remembered first, then replaced.
GUIUserMenu::Recorder::Recorder() : m_previous(attachedMenuRecorder()) { attachedMenuRecorder() = this; }

// Puts the earlier recorder back, so recorders have to be destroyed in the reverse order of their
// construction, as nested scopes do.
GUIUserMenu::Recorder::~Recorder() { attachedMenuRecorder() = m_previous; }

std::shared_ptr<GUIUserMenu> GUIUserMenu::create(const std::string& nick, int rowLimit, GUIWidget* source) {
    auto menu = std::make_shared<GUIUserMenu>(nick, rowLimit, source);
    // Recorded before init(), so the call holds the row limit as asked for, 0 included, and not
    // the computed one.
    if (Recorder* recorder = attachedMenuRecorder()) recorder->m_calls.push_back({nick, rowLimit, sharedOf(source)});
    menu->init();
    return menu;
}

void GUIUserMenu::init() {
    GUIFrame::init();
    setRaiseOnActivate(true);
    setIgnoreInput(false);

    m_panel = GUIFrame::createAutoSized();
    m_panel->setLayout(kLayoutVertical, S(20.f));
    m_panel->setLayoutAlign(3);
    m_panel->setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    if (auto decoration = Tileset::create(0, kPanelFrame, 8)) m_panel->addDecoration(decoration);
    // Stays hidden until fillEntries() has rows to show.
    m_panel->setVisible(false);
    addChild(m_panel, 1.f);

    // A plain label: the nick is shown as typed, never read as markup.
    const std::string title = hiddenForBattleground() ? Utils::localizeText("Морок") : m_nick;
    m_title = GUILabel::create(title, Gui::getNormalBoldFontPath(), 0, 0, false);
    m_title->setColor(Gui::getNamedColor("standart"));

    m_list = GUIListPanel::create(false, false);
    m_panel->addChild(m_list, static_cast<float>(m_panel->getChildCount()));
    m_panel->addChild(m_title, static_cast<float>(m_panel->getChildCount()));

    // The title has to exist by now, because computeRowLimit() subtracts its height. Without a
    // source a limit of 0 stays 0.
    if (m_rowLimit == 0 && !m_source.expired()) m_rowLimit = computeRowLimit();
    m_list->setSize(S(600.f), static_cast<int>(m_rowLimit * S(140.f)));

    setAutoWidth(true);
    setAutoHeight(true);
    // The negative gap makes neighbouring children overlap a little.
    setLayout(kLayoutHorizontal, -S(8.f));
    setLayoutAlign(0x21);

    // Subscribed before the request goes out, so that the answer finds the menu listening.
    Model::getInstance()->addListener(BusEvent::kUserPubData, this);
    m_listening215 = true;
    m_pendingSeq = ScriptClient::getUserPubData(m_nick);
}

// Example with S() taken as one to one: H is 1000, the source spans y 600 to 640 and the title is
// 40 high. Above it is 360, below it 600, the band 2 * (1000 - 620) = 760, so 760 counts. (760 -
// 60 - 40) / 140 = 4.7, cut to 4 rows.
int GUIUserMenu::computeRowLimit() const {
    const std::shared_ptr<GUIWidget> source = m_source.lock();
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    if (!source || !gui) return 0;
    const cocos2d::CCPoint low = gui->worldToNode(source->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)));
    const cocos2d::CCPoint high = gui->worldToNode(source->nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(source->getWidth()), static_cast<float>(source->getHeight()))));
    const int H = gui->getHeight();
    const float cy = (low.y + high.y) / 2.f;
    const int above = static_cast<int>(H - high.y);
    const int below = static_cast<int>(low.y);
    // The centred band reaches to the nearer screen edge and equally far the other way, hence
    // twice the smaller distance.
    const int band = static_cast<int>(cy > H / 2 ? 2.f * (H - cy) : 2.f * cy);
    const int available = std::max({above, below, band});
    const int titleHeight = m_title ? m_title->getHeight() : 0;
    // The three S(20) are the panel's top and bottom padding and the gap between list and title.
    return static_cast<int>((available - 3 * S(20.f) - titleHeight) / S(140.f));
}

void GUIUserMenu::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kUserPubData && m_pendingSeq != 0) {
        const auto seq = params.find("seq");
        const int* value = seq == params.end() ? nullptr : boost::any_cast<int>(&seq->second);
        // Answers to other requests come over the same bus event; the sequence number picks out
        // this menu's own.
        if (value && *value == m_pendingSeq) {
            Model::getInstance()->removeListener(BusEvent::kUserPubData, this);
            m_listening215 = false;
            m_pendingSeq = 0;
            const auto user = params.find("user");
            if (user != params.end()) {
                // The record may come as a shared pointer or as a plain value. The pointer form of
                // any_cast gives null on another type, so with neither m_user keeps its empty
                // state and the rows are built from that.
                if (const auto* shared = boost::any_cast<std::shared_ptr<BaseUser>>(&user->second)) {
                    if (*shared) m_user = **shared;
                } else if (const auto* plain = boost::any_cast<BaseUser>(&user->second)) {
                    m_user = *plain;
                }
            }
            const std::shared_ptr<GUIChatUser> line = std::dynamic_pointer_cast<GUIChatUser>(m_source.lock());
            const std::map<int, UserMenuEntry> entries = UserMenuActions::buildEntries(m_user, line);
            // The map runs in ascending id order, so it is copied backwards: ids 122, 124, 153
            // become rows 153, 124, 122.
            fillEntries(std::vector<std::pair<int, UserMenuEntry>>(entries.rbegin(), entries.rend()));
            // Subscribed only now, so an id posted before the record came is not acted on by this
            // menu.
            Model::getInstance()->addListener(BusEvent::kUserMenuEntry, this);
            m_listening354 = true;
            if (line) line->setUser(m_user, true);
        }
    } else if (eventId == BusEvent::kUserMenuEntry) {
        const auto id = params.find("event");
        const int* value = id == params.end() ? nullptr : boost::any_cast<int>(&id->second);
        if (value) {
            UserMenuActions::runAction(*value, m_user);
            Gui::closePopups(Gui::kPopupAll);
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIUserMenu::fillEntries(const std::vector<std::pair<int, UserMenuEntry>>& entries) {
    m_list->clear();
    m_list->setVisible(true);
    for (const auto& [id, entry] : entries) addEntry(entry.label, id, entry.icon, entry.color);
    // Outside a popup this is null, and the rows are shown without the loading panel and placement
    // steps.
    auto* popup = dynamic_cast<Gui::Popup*>(getParent());
    if (popup) popup->removeLoadingPanel();
    m_panel->setVisible(true);
    // The popup was placed for the empty menu; the rows make it far larger, so it is placed
    // again, or it would reach past the screen's edges beside a nick near them.
    if (popup) popup->updatePlacement();
}

void GUIUserMenu::addEntry(const std::string& text, int id, const std::string& icon, const cocos2d::ccColor3B& colour) {
    auto background = Tileset::create(1, kRowFrame, 8);
    // The row is just as high as the frame's top and bottom borders together, or 0 when the
    // tileset is absent.
    const int height = background ? background->getTopBorder() + background->getBottomBorder() : 0;
    auto row = GUIFrame::create(S(600.f), height);
    if (background) row->addDecoration(background);
    row->setLayout(kLayoutHorizontal, S(10.f));
    row->setLayoutAlign(6);
    row->setPadding(S(10.f), 0, 0, 0);
    // The id comes back as eventId in onWidgetEvent() when the row is clicked.
    row->setTarget(this, id);
    row->addChild(GUISprite::create(icon));
    auto label = GUILabel::create(text, Gui::getNormalFontPath(), S(400.f), 0, false);
    label->setColor(colour);
    row->addChild(label);
    m_list->addItem(row);
    m_list->relayout();
    // The list grows with its rows up to the limit and then keeps its size: with a limit of 5, the
    // sixth row no longer resizes it.
    if (m_list->getItemCount() <= m_rowLimit) m_list->fitToContent(true, true);
}

void GUIUserMenu::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // An eventId of 0 names no entry and is not posted.
    if (code == kUiClicked && eventId != 0) Model::getInstance()->post(BusEvent::kUserMenuEntry, {{"event", eventId}});
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

void GUIUserMenu::onClose() {
    GUIFrame::onClose();
    Model::getInstance()->dispatch(BusEvent::kUserMenuClosed, {});
}
