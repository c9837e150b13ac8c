/*
 * Builds the invitation items for a party, a raid, the mentors' group and an instance queue. Party
 * and raid differ only in their GroupKind record, from which a common constructor takes the icon,
 * the texts, the popup settings and the accept and decline calls; mentors follow the same steps
 * without a request id. These three hand their answers to the base as callbacks and show the
 * members through an extra action. The instance item instead lays out its own buttons, handles
 * their clicks itself and is closed by a countdown rather than by the base's lifetime.
 */
#include "modules/notifications/GroupRequests.h"

#include <algorithm>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/Tileset.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace Modules::Notifications::Request {

namespace {

using Gui::Units::S;
using Gui::Notification::Item::Lifetime;

constexpr const char* kMembersTileset = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";

// An empty optional means the item has no lifetime; 30 gives Lifetime{true, 30}, and a present 0
// still counts as a lifetime.
Lifetime lifetimeOf(const boost::optional<float>& expire) {
    return expire ? Lifetime{true, *expire} : Lifetime{false, 0.f};
}

/// The members action: the item and its own copy of the members.
struct MembersAction {
    // A plain pointer, because the action is handed to the very item it points to, from inside
    // that item's constructor, where no shared pointer to it exists yet.
    Request::ItemFrame* item;
    MembersMap members;
    int listKind;
    Gui::PopupType popupKind;
    void operator()() const { Detail::showMembersPopup(*item, members, listKind, popupKind); }
};

}  // namespace

// The list gets a fixed size whatever the number of members: five times 140 plus 20, so 720 high
// before scaling. The members are set last, so a list that is not shown is never filled. Without a
// main GUI nothing happens.
void Detail::showMembersPopup(Request::ItemFrame& item, const MembersMap& members, int listKind,
                              Gui::PopupType popupKind) {
    auto gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    auto list = GUIChatUsersList::create(listKind);
    if (auto decoration = Tileset::create(0, kMembersTileset, 8)) list->addDecoration(decoration);
    list->setLayout(GUIFrame::kLayoutNone, 0);
    list->setSize(static_cast<int>(scaleToScreen(820.f)),
                  static_cast<int>(scaleToScreen(20.f) + 5 * scaleToScreen(140.f)));
    list->setLayout(GUIFrame::kLayoutVertical, S(10));
    PopupRequest request(popupKind, list, item.getExtraButton());
    request.preferredSides = {3};
    if (!gui->showPopup(request)) return;  // the second click closed it
    list->setUsers(members);
}

// ---- Party and Raid ----

GroupItemFrame::GroupItemFrame(const GroupKind& kind, std::string requestId, BaseUser inviter, MembersMap members,
                               boost::optional<float> expire)
    : Request::ItemFrame(
          kind.icon, [accept = kind.accept, requestId] { accept(requestId); },
          [decline = kind.decline, requestId] { decline(requestId); }, {}, lifetimeOf(expire), false),
      m_requestId(std::move(requestId)),
      m_inviter(std::move(inviter)),
      m_members(std::move(members)),
      m_expire(expire) {
    // The extra action is set here because the base is built first, with an empty one, when
    // m_members does not exist yet. The same order lets the two callbacks copy requestId before
    // m_requestId moves it away.
    setExtraAction(MembersAction{this, m_members, kind.listKind, kind.popupKind});
    Detail::buildItem(*this, *this, getContent(), m_inviter, localize(std::string(kind.text)),
                      localize(std::string(kind.membersCaption)), localize("Согласиться"));
}

// The constructor below passes this record on by reference; its two calls receive the party id as
// the request id.
const GroupKind Party::ItemFrame::kKind{"static/data/gui/icons/notification/i_groupInvite.png",
                                        "приглашает в группу",
                                        "Состав группы",
                                        GUIChatUsersList::kKindPartyInvitation,
                                        Gui::kPopupMentorsRequest,
                                        &ScriptClient::acceptPartyRequest,
                                        &ScriptClient::declinePartyRequest};

Party::ItemFrame::ItemFrame(std::string partyId, BaseUser inviter, MembersMap members, boost::optional<float> expire)
    : GroupItemFrame(kKind, std::move(partyId), std::move(inviter), std::move(members), expire) {}

const GroupKind Raid::ItemFrame::kKind{"static/data/gui/icons/notification/i_raidInvite.png",
                                       "приглашает в рейд",
                                       "Состав рейда",
                                       GUIChatUsersList::kKindRaidInvitation,
                                       Gui::kPopupRaidRequest,
                                       &ScriptClient::acceptRaidRequest,
                                       &ScriptClient::declineRaidRequest};

Raid::ItemFrame::ItemFrame(std::string raidId, BaseUser inviter, MembersMap members, boost::optional<float> expire)
    : GroupItemFrame(kKind, std::move(raidId), std::move(inviter), std::move(members), expire) {}

// ---- Mentors ----

Mentors::ItemFrame::ItemFrame(BaseUser inviter, MembersMap members, boost::optional<float> expire)
    : Request::ItemFrame(
          kIcon, [] { ScriptClient::acceptMentorsRequest(); }, [] { ScriptClient::declineMentorsRequest(); }, {},
          lifetimeOf(expire), false),
      m_inviter(std::move(inviter)),
      m_members(std::move(members)),
      m_expire(expire) {
    // As in GroupItemFrame, m_members has to exist before the action can copy it. The list kind
    // and popup type are the same as for a party request.
    setExtraAction(MembersAction{this, m_members, GUIChatUsersList::kKindPartyInvitation, Gui::kPopupMentorsRequest});
    Detail::buildItem(*this, *this, getContent(), m_inviter,
                      localize("Предлагает вступить в группу Хранителей мудрости"), localize("Состав группы"),
                      localize("Согласиться"));
}

// ---- Instance ----

namespace Instance {

ItemFrame::ItemFrame(int queueId, double expireTime)
    : Frame({}, Lifetime{false, 0.f}, true, kIcon), m_queueId(queueId), m_expireTime(expireTime) {
    build();
}

// Seconds below zero count as 0, so a late update cannot show a negative time.
std::string ItemFrame::timeText(int secondsLeft) {
    return formatString("(%s %s)", localize("актуально"),
                               Utils::formatDuration(std::max(secondsLeft, 0), false, 2));
}

void ItemFrame::build() {
    setTarget(this, 0);
    setAutoHeight(true);
    auto content = getContent();
    content->setLayout(GUIFrame::kLayoutHorizontal, 0);
    content->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    content->setAutoHeight(true);

    auto column = GUIFrame::create();
    column->setLayout(GUIFrame::kLayoutVertical, 0);
    column->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    column->setAutoHeight(true);
    content->addChild(column, 0.f, 0);

    // The countdown starts before the label is made, because the label's first text reads the
    // seconds left from it. When it finishes, it only closes the item and sends neither answer.
    m_countdown.start(m_expireTime);
    m_countdown.setOnTick([this](int secondsLeft) { showTimeLeft(secondsLeft); });
    m_countdown.setOnFinished([this] { close(); });

    m_timeLabel = GUILabel::create(timeText(m_countdown.getSecondsLeft()), "static/data/font/normal.fnt", 0, 0, false);
    m_timeLabel->setColor(Gui::getNamedColor("standart"));
    column->addChild(m_timeLabel, 0.f, 0);
    auto title = GUILabel::create(localize("Приглашение в инстанс"), "static/data/font/normal_bold.fnt", 0, 0, false);
    title->setColor(Gui::getNamedColor("standart"));
    column->addChild(title, 0.f, 0);  // above the time line

    auto decline = Gui::Default::createLightRedTextButton(localize("Отклонить"));
    decline->setTarget(this, 0);
    content->addChild(decline, 0.f, 0);
    auto accept = Gui::Default::createLightGreenTextButton(localize("Принять"));
    accept->setTarget(this, 0);
    content->addChild(accept, 0.f, 0);
    m_declineButton = decline;
    m_acceptButton = accept;

    // The column takes the width the two buttons leave, so this has to come after both have been
    // added.
    Gui::fillRemainingWidth(column);
    column->updateLayout();
    content->updateLayout();
}

void ItemFrame::showTimeLeft(int secondsLeft) {
    if (m_timeLabel) m_timeLabel->setText(timeText(secondsLeft));
}

// The countdown is updated only while the item is open and not hidden, so it does not close a
// hidden item; the base is updated in either case.
void ItemFrame::update(float dt) {
    if (isOpen() && !isHidden()) m_countdown.update();
    Frame::update(dt);
}

// Each answer carries the queue id and is sent before the item closes.
void ItemFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        if (m_acceptButton && sender == m_acceptButton.get()) {
            ScriptClient::acceptQueueRequest(m_queueId);
            close();
        } else if (m_declineButton && sender == m_declineButton.get()) {
            ScriptClient::declineQueueRequest(m_queueId);
            close();
        }
    }
    Frame::onWidgetEvent(sender, eventId, code, point);
}

}  // namespace Instance

}  // namespace Modules::Notifications::Request
