/*
 * Turns one crew member and a mode into a list of checkable rows and one action button, then turns
 * a click on that button into a script call. setup fills a single map for the mode, from row to
 * role id or from row to nick, and creates the button that goes with it. Row clicks come back to
 * onWidgetEvent, which leaves at most one row checked and lets updateButton follow. A click on the
 * button looks the checked row up in the map, sends the request with m_nick and closes the window.
 */
#include "modules/chat/GUIChangeRoleDialog.h"

#include <algorithm>
#include <vector>

#include "core/names/FontPaths.h"
#include "core/utils/Hooks.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/MarkupText.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "records/PartyRecords.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace roledialog {

// This index and the next one read a user's fields; the three after them read a role's, so equal
// numbers in the two groups would not mean the same thing.
constexpr PropertyBag::Field kUserNick = 2;
constexpr PropertyBag::Field kMemberRoleId = 32;
constexpr PropertyBag::Field kRoleId = 0;
constexpr PropertyBag::Field kRoleTitle = 1;
constexpr PropertyBag::Field kRoleIcon = 4;  // "iconMobile"
const char* const kHeadingFont = "static/data/font/normal_bold.fnt";

}  // namespace roledialog

using namespace roledialog;

GUIChangeRoleDialog::GUIChangeRoleDialog()
    : MainScreen::RecordableWindow<GUIWindow2>("GUIChangeRoleDialog", "changeRoleDialog", 1, 0) {
    setLayout(kLayoutVertical, S(20.f));
    setLayoutAlign(Gui::Units::kCentre);
    setAutoWidth(true);
    setAutoHeight(true);
    setCloseButtonVisible(true);
    setHelpVisible(false);
    setReleaseWithoutPress(true);
    // The rebuilt widgets live in a frame of their own, so setup can remove all its children
    // without touching what the window itself holds.
    m_content = GUIFrame::createAutoSized();
    m_content->setLayout(kLayoutVertical, S(20.f));
    m_content->setLayoutAlign(Gui::Units::kCentre);
    m_content->setPadding(S(40.f), S(20.f), S(40.f), S(20.f));
    addChild(m_content);
}

GUIChangeRoleDialog::~GUIChangeRoleDialog() = default;

void GUIChangeRoleDialog::setup(const BaseUser& user, bool assignMode) {
    logCall("setup", arg(assignMode));
    // A second setup must start clean. The maps own their rows through shared_ptr keys, and
    // updateButton prefers m_assignButton, so one left from an earlier assign mode would be
    // updated in place of the swap button.
    m_content->removeAllChildren(true);
    m_assignButton.reset();
    m_swapButton.reset();
    m_roleOfRow.clear();
    m_nickOfRow.clear();
    // A copy, because the click that needs the nick comes after the reference to the user has
    // served its purpose.
    m_nick = user.m_fields.getString(kUserNick);

    m_list = GUIListPanel::create(false, false);
    int widest = 0;
    int rowHeight = 0;
    int count = 0;
    std::vector<std::shared_ptr<Row>> rows;
    // Rows are created at their natural width so that the widest can be measured; the returned row
    // becomes the key in the map of the current mode. rowHeight ends as the height of the last
    // row, and stays 0 when there is none.
    auto addRow = [&](const std::string& icon, const std::string& caption) {
        auto row = Gui::Default::createYellowIconCheckBox(icon, caption);
        row->setAutoWidth(true);
        row->setTarget(this, kRowEventId);
        m_list->addItem(row);
        widest = std::max(widest, row->getWidth());
        rowHeight = row->getHeight();
        ++count;
        rows.push_back(row);
        return row;
    };
    const UserVO* me = World::getInstance()->getUserVO();
    const PartyVO& party = me->getParty();
    if (assignMode) {
        auto button = Gui::Default::createLightGreenTextButton(Utils::localizeText("Назначить"));
        button->setTarget(this, 0);
        m_assignButton = button;
        m_content->addChild(button);
        for (const PartyRole* role : party.getAssignableRoles(&user))
            m_roleOfRow[addRow(role->m_fields.getString(kRoleIcon), role->m_fields.getString(kRoleTitle))] =
                role->m_fields.getInt(kRoleId);
    } else {
        auto button = Gui::Default::createLightGreenTextButton(Utils::localizeText("Поменять роли"));
        button->setTarget(this, 0);
        m_swapButton = button;
        m_content->addChild(button);
        for (const BaseUser* member : party.getRoleSwapCandidates(user)) {
            const PartyRole* role =
                World::getInstance()->getPartyRole(member->m_fields.getInt(kMemberRoleId));
            // A candidate whose role id is not known to the world gets no row, as the caption and
            // icon both come from the role.
            if (!role) continue;
            const std::string& nick = member->m_fields.getString(kUserNick);
            // The caption is markup: the peer's nick goes in as plain text.
            m_nickOfRow[addRow(
                role->m_fields.getString(kRoleIcon),
                RichText::markupNick(nick) + " (" + role->m_fields.getString(kRoleTitle) + ")")] = nick;
        }
    }
    // The common width is known only after the last row, hence this second pass. Natural widths of
    // 300 and 420 make both rows 420 plus S(50).
    for (const auto& row : rows) {
        row->setAutoWidth(false);
        row->setWidth(S(50.f) + widest);
    }
    // With rows 60 high, two rows give a list 120 high and eight give 300, the height of five. No
    // rows give an empty list of size 0 by 0.
    m_list->setSize(widest, rowHeight * std::min(count, kVisibleRows));
    m_content->addChild(m_list);

    auto line = GUIChatUser::create(user, 1, Gui::getNormalFontPath(), S(820.f), 0);
    if (const PartyRole* role = party.getMemberRole(m_nick))
        line->setImage(role->m_fields.getString(kRoleIcon));
    m_content->addChild(line);

    auto heading =
        GUILabel::create(Utils::localizeText("Изменить роль персонажа"), kHeadingFont, 0, 0, false);
    heading->setColor(Gui::getNamedColor("standart"));
    m_content->addChild(heading);

    setTitle(Utils::localizeText("Выбор роли"), 1);
    // Needs the finished list and the new button, and runs before open so the button appears in
    // its right state.
    updateButton();
    open();
}

std::shared_ptr<GUIChangeRoleDialog::Row> GUIChangeRoleDialog::getCheckedRow() const {
    if (!m_list) return nullptr;
    for (int i = 0; i < m_list->getItemCount(); ++i) {
        auto row = std::dynamic_pointer_cast<Row>(m_list->getItemAt(i));
        if (row && row->isChecked()) return row;
    }
    return nullptr;
}

void GUIChangeRoleDialog::updateButton() {
    // setup fills just one of the two pointers, so this picks the button of the current mode; both
    // are empty before the first setup.
    const std::shared_ptr<GUIWidget>& button = m_assignButton ? m_assignButton : m_swapButton;
    if (!button) return;
    const bool checked = getCheckedRow() != nullptr;
    button->setOpacity(checked ? 255 : 127);
    button->setInteractive(checked);
}

void GUIChangeRoleDialog::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        if (eventId == kRowEventId && m_list) {
            for (int i = 0; i < m_list->getItemCount(); ++i) {
                auto row = std::dynamic_pointer_cast<Row>(m_list->getItemAt(i));
                if (!row) continue;
                // The dialog is the target of the row's click, so it hands the click back for the
                // row to change its own check mark. With A checked, a click on B clears A and
                // leaves B to handle its click; the rows that are neither clicked nor checked are
                // untouched.
                if (row.get() == sender)
                    row->onWidgetEvent(row.get(), 0, kUiClicked, point);
                else if (row->isChecked())
                    row->setChecked(false);
            }
            updateButton();
        } else if (m_assignButton && sender == m_assignButton.get()) {
            // With no row checked the key is a null pointer, which the map does not hold, so
            // nothing is sent and the dialog stays open.
            auto it = m_roleOfRow.find(getCheckedRow());
            if (it != m_roleOfRow.end()) {
                ScriptClient::partyChangeRole(m_nick, it->second);
                close();
            }
        } else if (m_swapButton && sender == m_swapButton.get()) {
            auto it = m_nickOfRow.find(getCheckedRow());
            if (it != m_nickOfRow.end()) {
                ScriptClient::partyExchangeRoles(m_nick, it->second);
                close();
            }
        }
    }
    // The base window gets the event in every case, also after a row or button was handled above.
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}
