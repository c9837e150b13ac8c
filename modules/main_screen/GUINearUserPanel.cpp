/*
 * Shows who shares the location by copying the users of one chat channel into rows of the side
 * panel. A refill reads the list from the chat panel, rebuilds the rows and then listens for user
 * changes, each of which triggers another refill. Clearing, or destroying the panel, ends the
 * listening. Clicks come back to the panel, where a row leads to the user menu and the rest
 * toggles the fold.
 */
#include "modules/main_screen/GUINearUserPanel.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kNearTitleFont = "static/data/font/normal_gradient.fnt";
const char* const kNearRowFont = "static/data/font/large_bold.fnt";
constexpr int kNearLocationChannel = 0;

}  // namespace

GUINearUserPanel::~GUINearUserPanel() {
    follow(false);
}

void GUINearUserPanel::buildHeader(GUIFrame& header) {
    m_titleLabel = GUILabel::create(localizeCopy("Рядом"), kNearTitleFont, 0, 0, false);
    m_titleLabel->setColor(Gui::getNamedColor("lightYellow"));
    header.addChild(m_titleLabel);
}

// The early return keeps registration balanced: repeated calls with the same value neither add a
// second listener nor remove a missing one.
void GUINearUserPanel::follow(bool on) {
    if (on == m_following) return;
    m_following = on;
    if (on)
        Model::getInstance()->addListener(BusEvent::kChatUsersChanged, this);
    else
        Model::getInstance()->removeListener(BusEvent::kChatUsersChanged, this);
}

void GUINearUserPanel::refill() {
    logCall("refill");
    clearEntries();
    // Following is off during the rebuild, so a change event that arrives meanwhile fails the
    // m_following test in onEvent and cannot start a nested refill.
    follow(false);
    std::vector<BaseUser> users;
    const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (const std::shared_ptr<GUIChatPanel> chat = gui ? gui->getChatPanel() : nullptr) {
        std::shared_ptr<GUIChatUsersList> list = chat->findUsersList(kNearLocationChannel);
        if (!list) {
            list = std::make_shared<GUIChatUsersList>();
            chat->setUsersList(kNearLocationChannel, list);
        }
        // This copies the users, so the rows are built from a snapshot that does not depend on the
        // chat's list.
        users = list->getUsers();
    }
    // The title is rewritten for an empty list too: five users give "Рядом: 5", none gives "Рядом:
    // 0".
    m_titleLabel->setText(formatString("%s: %i", localizeCopy("Рядом"), static_cast<int>(users.size())));
    for (const BaseUser& user : users) addEntry(GUIChatUser::create(user, 1, kNearRowFont, S(820.f), 0));
    relayout();
    place();
    follow(true);
}

void GUINearUserPanel::clear() {
    logCall("clear");
    clearEntries();
    follow(false);
}

void GUINearUserPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The event counts only while following; otherwise it goes on to the base class like any other
    // event.
    if (eventId == BusEvent::kChatUsersChanged && m_following) {
        refill();
        return;
    }
    GUIBgSidePanel::onEvent(eventId, sender, params);
}

void GUINearUserPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !sender) {
        GUIBgSidePanel::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    // Rows, header and arrow share this panel as target, so the sender's type tells a user's row
    // from the others. A row click returns before toggleExpanded, even when there is no main GUI
    // to show the menu.
    if (auto* row = dynamic_cast<GUIChatUser*>(sender)) {
        const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
        if (!gui) return;
        const std::string nick = row->getUser().m_fields.getString(GUIChatUser::kNickField);
        PopupRequest request(Gui::kPopupUserMenu, GUIUserMenu::create(nick, 0, row), row->getSharedPtr());
        request.showLoading = true;
        request.releaseTextInput = true;
        gui->showPopup(request);
        return;
    }
    toggleExpanded();
}
