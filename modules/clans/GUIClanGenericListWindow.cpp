/*
 * One list window with two uses: picking a clan member as leader, where the nick goes to the
 * caller's callback, and picking a rank for a member, where the choice goes to the script client.
 * Each setup method clears the list, fills it with check boxes, sizes it to its content and opens
 * the window. A click on a box runs its action and then closes the window. Handing over the
 * leadership is the one choice that first asks for confirmation, in an alert of the main screen.
 */
#include "modules/clans/GUIClanGenericListWindow.h"

#include <algorithm>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/CheckBox.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/MarkupText.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ClanRecords.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kRankUserNick = 2;
constexpr PropertyBag::Field kUserLeader = 15;
constexpr PropertyBag::Field kUserClanRoleId = 34;
constexpr PropertyBag::Field kRoleId = 0;
constexpr PropertyBag::Field kRoleTitle = 1;
// Limits only the clan's own roles; the leader and newbie entries come on top, so the list holds
// at most 16.
constexpr int kMaxRoleEntries = 14;
constexpr int kRoleTitleUnits = 24;
// These two serve as keys as well as captions: they are compared untranslated and go through
// localize() only for display. The rank title passed to setupRankChoice() must therefore be
// untranslated too.
const char* const kLeaderTitle = "Глава клана";
const char* const kNewbieTitle = "Новичок";

UserVO* rankPlayer() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

std::shared_ptr<MainGUI> rankScreen() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

/// The length in bytes of the UTF-8 sequence starting with the byte (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
    // Cyrillic letters start with 0xD0 or 0xD1 and give 2. A continuation byte, 0x80 to 0xBF,
    // falls through to 1, so a caller stepping through the text always moves on.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

GUIClanGenericListWindow::GUIClanGenericListWindow()
    : RecordableWindow<GUIWindow2>("GUIClanGenericListWindow", "clanListWindow", 1, 0) {
    setLayout(kLayoutVertical, S(20.f));
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setAutoWidth(true);
    setAutoHeight(true);
    m_list = GUIListPanel::create(false, false);
    m_list->setPadding(S(40.f), S(20.f), S(40.f), S(20.f));
    addChild(m_list);
}

GUIClanGenericListWindow::~GUIClanGenericListWindow() = default;

// Shortens a title to 24 units, where a four-byte sequence counts as two units and any other as
// one. The cut is noted in front of the first sequence that would pass the limit, so no character
// is split. Thirty Cyrillic letters take 60 bytes; the cut falls at byte 48 and leaves 24 letters
// and the dots. A title of exactly 24 units comes back whole.
std::string GUIClanGenericListWindow::roleCaption(const std::string& title) {
    std::size_t units = 0;
    std::size_t pos = 0;
    std::size_t cut = std::string::npos;
    while (pos < title.size()) {
        // The length is held to the bytes left, so a sequence broken off at the end can't carry
        // pos past the string.
        const std::size_t length = std::min(sequenceLength(static_cast<unsigned char>(title[pos])), title.size() - pos);
        const std::size_t width = length == 4 ? 2 : 1;
        if (cut == std::string::npos && units + width > static_cast<std::size_t>(kRoleTitleUnits)) cut = pos;
        units += width;
        pos += length;
    }
    if (units <= static_cast<std::size_t>(kRoleTitleUnits)) return title;
    return title.substr(0, cut) + "...";
}

void GUIClanGenericListWindow::sizeList(int width, int entryHeight, int count) {
    auto gui = rankScreen();
    const int screenHeight = gui ? gui->getHeight() : 0;
    // Room for all entries, counting at most S(40.f) of them, but no more than three quarters of
    // the screen height. On a screen of 1000, entries of 60 and S(40.f) = 40, five entries give
    // 340, while fifteen want 940 and get 750. Without a main screen the second limit is left out.
    const int wanted = static_cast<int>(S(40.f) + entryHeight * std::min(count, S(40.f)));
    const int height = screenHeight > 0 ? std::min(static_cast<int>(3 * screenHeight / 4), wanted) : wanted;
    m_list->setSize(width, height);
    m_list->relayout();
    updateLayout();
}

void GUIClanGenericListWindow::setupLeaderChoice(const std::string& nick,
                                                 std::function<void(const std::string&)> callback) {
    setTitle(localize("Лидер"), 1);
    m_choiceCallback = std::move(callback);
    m_list->clear();
    const UserVO* user = rankPlayer();
    const ClanVO* clan = user ? user->getClan() : nullptr;
    int entryHeight = 0;
    int count = 0;
    if (clan) {
        for (const auto& member : clan->getMembers()) {
            const std::string memberNick = member.m_fields.getString(kRankUserNick);
            auto box = Gui::Default::createYellowCheckBox(memberNick);
            box->setAutoWidth(false);
            box->setWidth(S(480.f));
            box->setChecked(memberNick == nick);
            box->setAction([this, memberNick] {
                // Calls a copy, so the callback may replace m_choiceCallback while it is running.
                const auto chosen = m_choiceCallback;
                if (chosen) chosen(memberNick);
                close();
            });
            m_list->addItem(box);
            entryHeight = box->getHeight();
            ++count;
        }
    }
    sizeList(S(480.f), entryHeight, count);
    open();
}

void GUIClanGenericListWindow::setupRankChoice(const std::shared_ptr<BaseUser>& member, const std::string& rankTitle,
                                               const std::string& roleId) {
    // Without a member nothing happens at all: a window already open stays as it is.
    if (!member) return;
    close();
    const bool memberLeader = member->m_fields.getBool(kUserLeader);
    const std::string nick = member->m_fields.getString(kRankUserNick);
    const std::string memberRole = member->m_fields.getString(kUserClanRoleId);
    setTitle(localize("Звания"), 1);
    m_list->clear();
    int width = S(400.f);
    std::vector<std::shared_ptr<Gui::Default::CheckBox>> entries;
    // Only collects the boxes. They go into the list after the last one is made, because the
    // common width is that of the widest caption. The box keeps its own copy of the action, which
    // runs long after this method has returned.
    auto entry = [&](const std::string& caption, bool checked, std::function<void()> action) {
        auto box = Gui::Default::createYellowCheckBox(caption);
        box->setChecked(checked);
        box->setAction([this, action] {
            action();
            close();
        });
        width = std::max(width, box->getWidth());
        entries.push_back(box);
    };
    const UserVO* user = rankPlayer();
    const ClanVO* clan = user ? user->getClan() : nullptr;
    // Only the clan leader is offered the leader entry, and not while a leader vote is under way.
    if (user && user->isClanLeader() && !(clan && clan->getLeaderVoteStarted()))
        entry(localize(kLeaderTitle), rankTitle == kLeaderTitle, [nick, memberRole, memberLeader] {
            applyRankChoice(nick, memberRole, memberLeader, kLeaderTitle, "");
        });
    if (!memberLeader)
        entry(localize(kNewbieTitle), rankTitle == kNewbieTitle,
              [nick, memberRole] { applyRankChoice(nick, memberRole, false, kNewbieTitle, ""); });
    if (clan) {
        int roles = 0;
        for (const auto& role : clan->getRoles()) {
            if (roles++ >= kMaxRoleEntries) break;
            const std::string id = role.second.m_fields.getString(kRoleId);
            const std::string title = role.second.m_fields.getString(kRoleTitle);
            // The caption may be shortened, but the action gets the full title.
            entry(roleCaption(title), id == roleId, [nick, memberRole, memberLeader, title, id] {
                applyRankChoice(nick, memberRole, memberLeader, title, id);
            });
        }
    }
    int entryHeight = 0;
    for (const auto& box : entries) {
        box->setAutoWidth(false);
        box->setWidth(width);
        m_list->addItem(box);
        entryHeight = box->getHeight();
    }
    sizeList(width, entryHeight, static_cast<int>(entries.size()));
    open();
}

void GUIClanGenericListWindow::applyRankChoice(const std::string& nick, const std::string& currentRoleId,
                                               bool isLeader, const std::string& chosenTitle,
                                               const std::string& chosenRoleId) {
    // A role id decides first. Picking the role the member already has doesn't pass this test, so
    // no change to that role is sent.
    if (!chosenRoleId.empty() && chosenRoleId != currentRoleId) {
        ScriptClient::changeUserClanRole(nick, chosenRoleId);
        return;
    }
    if (chosenTitle == kLeaderTitle) {
        // For a member who already leads, the entry sends an empty role id, the same call as the
        // newbie entry, and asks nothing.
        if (isLeader) {
            ScriptClient::changeUserClanRole(nick, "");
            return;
        }
        auto gui = rankScreen();
        // No screen means no way to confirm, so the leadership isn't handed over.
        if (!gui) return;
        // The request is sent only from the "Да" button. Its action holds a copy of the nick,
        // since the answer comes after this method has returned and the list window has closed.
        gui->showAlert(localize("Внимание"),
                       formatString(localize("Вы действительно хотите передать лидерство игроку \"%s\"?"),
                                    RichText::markupNick(nick)),
                       {GUIAlertButtonWithTag([nick] { ScriptClient::clanAssignNewLeader(nick); }, localize("Да"),
                                              "Green", 0),
                        GUIAlertButtonWithTag(nullptr, localize("Нет"), "Red", 0)},
                       false, true, nullptr);
        return;
    }
    if (chosenTitle == kNewbieTitle) ScriptClient::changeUserClanRole(nick, "");
}
