/*
 * Builds one clan member's table line and handles the clicks on it. The constructor decides, from
 * the player's permissions and from whether the line is the leader's or the player's own, which
 * cells get a live button and which only show text or a dimmed icon. Live widgets have the frame
 * as their target, so their clicks arrive in onWidgetEvent, which tells them apart by pointer and
 * opens the rank choice, the removal question or the user menu. The member record is not stored
 * separately: later steps read it back from the user line.
 */
#include "modules/clans/MemberInfoFrame.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/MarkupText.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/clans/TableRow.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ClanRecords.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kRowInfoIcon = "static/data/gui/location/monster_info.png";
const char* const kRowStatusOnline = "static/data/gui/clans/statusOnline.png";
const char* const kRowStatusOffline = "static/data/gui/clans/statusOffline.png";
const char* const kRowRemoveIcon = "static/data/gui/icons/preset_remove.png";
// Fields of the member's user record, except kRowRoleId and kRowRoleTitle, which index a clan role
// record.
constexpr PropertyBag::Field kRowNick = 2;
constexpr PropertyBag::Field kRowLeader = 15;
constexpr PropertyBag::Field kRowOnline = 16;
constexpr PropertyBag::Field kRowClanRoleId = 34;
constexpr PropertyBag::Field kRowVoteAuthority = 36;
constexpr PropertyBag::Field kRowRoleId = 0;
constexpr PropertyBag::Field kRowRoleTitle = 1;
constexpr int kRowUiClick = 310;

// Null before a world exists; the constructor then treats the player as having no permissions and
// no line as their own.
UserVO* rowPlayerRow() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

std::shared_ptr<MainGUI> rowScreenRow() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

// An absent flag counts as false, so a record without the online field is shown as offline.
bool fieldRow(const BaseUser& user, PropertyBag::Field f) { return user.m_fields.count(f) && user.m_fields.getBool(f); }

}  // namespace

// Creates a sprite just to measure it, so the column widths can be worked out without building a
// line.
int MemberInfoFrame::infoIconWidth() {
    auto sprite = GUISprite::create(kRowInfoIcon);
    return sprite ? sprite->getWidth() : 0;
}

// The name column takes the larger of a fixed minimum and 40% of the width, and the others share
// the rest. If S changes nothing and the icon is 40 wide, a width of 1690 gives max(700, 676) =
// 700 and a rest of 990, hence {178, 700, 178, 247, 386}. Each share is cut to an integer, so the
// sum, 1689 here, can fall a few pixels short. The width must exceed the name column, or the other
// columns turn negative.
std::vector<int> MemberInfoFrame::columnWidths(int width, int infoIconWidth) {
    const int nameWidth = std::max(S(440.f) + S(220.f) + infoIconWidth, static_cast<int>(0.4f * static_cast<float>(width)));
    const float rest = static_cast<float>(width - nameWidth);
    return {static_cast<int>(0.18f * rest), nameWidth, static_cast<int>(0.18f * rest), static_cast<int>(0.25f * rest),
            static_cast<int>(0.39f * rest)};
}

MemberInfoFrame::MemberInfoFrame(const BaseUser& member, int width) {
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    setSize(width, S(120.f));
    const UserVO* player = rowPlayerRow();
    const bool mayRemove = player && player->hasClanPermission("except");
    const bool mayChangeRank = player && player->hasClanPermission("rights");
    const bool leader = fieldRow(member, kRowLeader);
    const bool own = player && player->isMe(&member);

    // Created before the row because its width enters the column widths.
    m_infoButton = GUISpriteButton::create(kRowInfoIcon);
    m_infoButton->setTarget(this, 0);
    const std::vector<int> widths = columnWidths(width, m_infoButton->getWidth());
    auto row = std::make_shared<TableRow>(widths, S(120.f), false);
    row->init();
    addChild(row);
    // Cell order follows columnWidths: status, name, vote share, rank, removal.
    const auto& cells = row->cells();
    m_statusCell = cells[0];
    m_removeCell = cells[4];

    m_statusCell->addChild(GUISprite::create(fieldRow(member, kRowOnline) ? kRowStatusOnline : kRowStatusOffline));
    m_statusCell->updateLayout();

    const auto& nameCell = cells[1];
    nameCell->setLayoutAlign(kAlignLeft | kAlignCenterY);
    nameCell->setPadding(S(10.f), 0, 0, 0);
    // Leaves room beside the name for the icon and a small gap. With a 700 wide column and a 40
    // wide icon, S changing nothing, the frame is 644 wide.
    auto nameFrame = GUIFrame::create(widths[1] - m_infoButton->getWidth() - S(16.f), 0);
    nameFrame->setLayout(kLayoutHorizontal, 0);
    nameFrame->setLayoutAlign(kAlignLeft | kAlignCenterY);
    nameFrame->setAutoHeight(true);
    m_userLine = GUIChatUser::create(member, 1, Gui::getNormalFontPath(), S(820.f), 0);
    m_userLine->setNickMaxWidth(S(440.f));
    m_userLine->setTarget(this, 0);
    nameFrame->addChild(m_userLine);
    nameFrame->updateLayout();
    // Kept in adding order: the name, then the icon.
    nameCell->addChild(nameFrame, 0.f, 1);
    nameCell->addChild(m_infoButton, 0.f, 0);
    nameCell->updateLayout();

    // A missing share is shown as 0%; the doubled percent sign prints one, so 25 becomes "25%".
    const int share = member.m_fields.count(kRowVoteAuthority) ? member.m_fields.getInt(kRowVoteAuthority) : 0;
    m_voteLabel = GUILabel::create(formatString("%d%%", share), Gui::getNormalBoldFontPath(), 0, 0, false);
    m_voteLabel->setColor(Gui::getNamedColor("standart"));
    cells[2]->addChild(m_voteLabel);
    cells[2]->updateLayout();

    const auto& rankCell = cells[3];
    rankCell->setLayoutAlign(kAlignLeft | kAlignCenterY);
    rankCell->setPadding(S(10.f), 0, 0, 0);
    // The maximum keeps a very narrow cell from producing a negative width.
    auto rankFrame = GUIFrame::create(std::max(0, rankCell->getInnerWidth() - S(40.f)), S(60.f));
    rankFrame->setLayout(kLayoutHorizontal, 0);
    rankFrame->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_rankLabel = GUILabel::create("", Gui::getNormalBoldFontPath(), rankFrame->getInnerWidth(), 1, true);
    m_rankLabel->setColor(Gui::getNamedColor("standart"));
    rankFrame->addChild(m_rankLabel);
    // An empty role id means no assigned rank and selects one of the two built-in titles. An id
    // that is set but not found among the clan's roles, or a player without a clan, leaves the
    // label blank.
    const std::string roleId = member.m_fields.count(kRowClanRoleId) ? member.m_fields.getString(kRowClanRoleId) : "";
    std::string rankText;
    if (!roleId.empty()) {
        if (const ClanVO* clan = player ? player->getClan() : nullptr)
            for (const auto& entry : clan->getRoles())
                if (entry.second.m_fields.getString(kRowRoleId) == roleId) {
                    rankText = entry.second.m_fields.getString(kRowRoleTitle);
                    break;
                }
    } else {
        rankText = localize(leader ? "Глава клана" : "Новичок");
    }
    m_rankLabel->setText(rankText);
    rankFrame->updateLayout();
    // The rank becomes a button only for a player with the "rights" permission, and on the
    // leader's line only if that leader is the player. Otherwise the same frame goes in as plain
    // text and m_rankButton stays null.
    if (!mayChangeRank || (leader && !own)) {
        rankCell->addChild(rankFrame);
    } else {
        m_rankButton = GUIFrameButton::create(Gui::Default::getLightYellowShadowButtonTilesetRef(), rankFrame);
        m_rankButton->setTarget(this, 0);
        rankCell->addChild(m_rankButton);
    }
    rankCell->updateLayout();

    // The leader's line has no removal button at all, so m_removeButton stays null there. Other
    // lines always show one.
    if (!leader) {
        m_removeButton = GUISpriteButton::create(kRowRemoveIcon);
        // Players may take themselves out of the clan without the "except" permission.
        if (mayRemove || own) {
            m_removeButton->setOpacity(255);
            m_removeButton->setTarget(this, 0);
        } else {
            // The icon remains visible at about half opacity, and with no target its clicks do not
            // reach this frame.
            m_removeButton->setOpacity(128);
            m_removeButton->setTarget(nullptr, 0);
        }
        m_removeCell->addChild(m_removeButton);
        m_removeCell->updateLayout();
    }
    updateLayout();
}

MemberInfoFrame::~MemberInfoFrame() = default;

// Leaving and expelling share this path and the same command; only the question differs.
void MemberInfoFrame::confirmRemove() {
    auto gui = rowScreenRow();
    if (!gui || !m_userLine) return;
    const UserVO* player = rowPlayerRow();
    const BaseUser& member = m_userLine->getUser();
    // The nick is copied so that the alert's action does not depend on this line, which may be
    // gone when the answer comes. The command gets the plain nick, while the question shows its
    // marked-up form.
    const std::string nick = member.m_fields.getString(kRowNick);
    const bool own = player && player->isMe(&member);
    const std::string text =
        own ? localize("Вы действительно хотите выйти из клана?")
            : formatString(localize("Вы действительно хотите удалить \"%s\" из клана?"), RichText::markupNick(nick));
    gui->showAlert(localize("Внимание"), text,
                   {GUIAlertButtonWithTag([nick] { ScriptClient::removeClanMember(nick); }, localize("Да"), "Green", 0),
                    GUIAlertButtonWithTag(nullptr, localize("Нет"), "Red", 0)},
                   false, true, nullptr);
}

// Anything but a click with a known sender is ignored, as are clicks while there is no main
// screen.
void MemberInfoFrame::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kRowUiClick || !sender) return;
    auto gui = rowScreenRow();
    if (!gui) return;
    if (m_rankButton && sender == m_rankButton.get()) {
        // The rank choice receives its own copy of the member, independent of this line's
        // lifetime.
        auto record = std::make_shared<BaseUser>(m_userLine->getUser());
        const std::string roleId = record->m_fields.count(kRowClanRoleId) ? record->m_fields.getString(kRowClanRoleId) : "";
        // The current title is taken from the label, so it matches what the player sees, built-in
        // titles included; an empty id tells that no rank is assigned.
        gui->openClanRankChoice(record, m_rankLabel->getText(), roleId);
        return;
    }
    if (m_removeButton && sender == m_removeButton.get()) {
        confirmRemove();
        return;
    }
    // The name and the info icon lead to the same user menu; the clicked one is passed along as
    // the sender.
    if ((m_userLine && sender == m_userLine.get()) || (m_infoButton && sender == m_infoButton.get())) {
        const std::string nick = m_userLine->getUser().m_fields.getString(kRowNick);
        PopupRequest request(Gui::kPopupUserMenu, GUIUserMenu::create(nick, 0, sender), sender->getSharedPtr());
        request.showLoading = true;
        request.releaseTextInput = true;
        gui->showPopup(request);
    }
}
