/*
 * Turns incoming offers into notification items and ties their two answers to ScriptClient calls
 * or to a window of the main screen. A constructor first hands the icon and the answer callbacks
 * to its base, then stores the sender's record, and last calls build(), which fills the content
 * from those stored members. The clan, friend, heal and trade items share the layout of
 * Detail::buildItem, while the alliance item lays out its own label and button column. Callbacks
 * capture ids, nicks and the heal event by value, because the base is constructed before the
 * members exist.
 */
#include "modules/notifications/SocialRequests.h"

#include <algorithm>
#include <sstream>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/MarkupText.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/GUITradeDialog.h"
#include "protocol/events/FarmEvents.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace Modules::Notifications {

namespace {

using Gui::Units::S;
using Gui::Notification::Item::Lifetime;

// Each number is a slot in one kind of record, so it is valid only with that record's bag: 3 is
// the title in a clan record but the expiry in a heal event.
constexpr PropertyBag::Field kUserNick = 2;
constexpr PropertyBag::Field kUserClan = 11;
constexpr PropertyBag::Field kClanTitle = 3;               // "clan" "title"
constexpr PropertyBag::Field kClanSettingsJoinCost = 4;    // "clanSettings" "joinCost"
constexpr PropertyBag::Field kHealExpireTime = 3;          // "healRequested" "expireTime"
constexpr PropertyBag::Field kAllianceId = 0;
constexpr PropertyBag::Field kAllianceTitle = 1;

const std::string& nickOf(const BaseUser& user) { return user.m_fields.getString(kUserNick); }

// Returned by value, so a callback keeps the screen alive while it uses it. The result may be null
// and callers test it.
std::shared_ptr<MainGUI> mainScreen() { return World::getInstance()->getMainGUI(); }

}  // namespace

namespace Request {

// ---- Clan ----

namespace Clan {

// The lambdas capture the clanId parameter rather than this->m_clanId, which is not yet set when
// the base is built. build() has to wait for the body, since it reads m_leader.
ItemFrame::ItemFrame(int clanId, BaseUser leader)
    : Request::ItemFrame(
          kIcon, [clanId] { ScriptClient::acceptClanRequest(clanId); },
          [clanId] { ScriptClient::declineClanRequest(clanId); }),
      m_clanId(clanId),
      m_leader(std::move(leader)) {
    build();
}

// The title goes through markupPlain so that characters in a clan's name are not read as tags; the
// MONEY tag is added outside it and stays live. Streaming the double drops trailing zeros: a cost
// of 50.0 gives {MONEY 50}, and 2.5 gives {MONEY 2.5}.
std::string ItemFrame::text(const BaseUser& leader) {
    const std::string& title = leader.m_fields.get<BaseUser::Clan>(kUserClan).m_fields.getString(kClanTitle);
    std::ostringstream cost;
    cost << World::getInstance()->getClanSettings().m_fields.getDouble(kClanSettingsJoinCost);
    return localize("приглашает в клан") + " " + RichText::markupPlain(title) + "\n" + localize("Налог") +
           ": {MONEY " + cost.str() + "}";
}

// The text has two lines, so the frame and its content are set to grow in height before buildItem
// fills them.
void ItemFrame::build() {
    setAutoHeight(true);
    getContent()->setAutoHeight(true);
    Detail::buildItem(*this, *this, getContent(), m_leader, text(m_leader), std::string(),
                      localize("Согласиться"));
}

}  // namespace Clan

// ---- Friend ----

namespace Friend {

// Passes a copy of the requester, so the nick can be read from the same record whatever the order
// in which the arguments are evaluated.
ItemFrame::ItemFrame(BaseUser requester) : ItemFrame(requester, nickOf(requester)) {}

// The base is initialised first, so both lambdas have copied nick by the time the last initialiser
// moves it into m_nick. The server is answered by nick, not by id.
ItemFrame::ItemFrame(BaseUser requester, std::string nick)
    : Request::ItemFrame(
          kIcon, [nick] { ScriptClient::acceptFriendRequest(nick); },
          [nick] { ScriptClient::declineFriendRequest(nick); }),
      m_requester(std::move(requester)),
      m_nick(std::move(nick)) {
    build();
}

void ItemFrame::build() {
    Detail::buildItem(*this, *this, getContent(), m_requester, localize("предлагает дружбу"), std::string(),
                      localize("Дружить"));
}

// The data request is an addition: the event goes on to the base in every case, so its own
// handling of clicks still runs. Without a user the request is skipped.
void ItemFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && eventId == Detail::kRequesterEventId)
        if (UserVO* user = World::getInstance()->getUserVO()) user->requestUserPubData(m_nick, false);
    Request::ItemFrame::onWidgetEvent(sender, eventId, code, point);
}

}  // namespace Friend

// ---- Heal ----

namespace Heal {

namespace {
// The expiry is used as a length in seconds: 1000 gives a lifetime of 1000 s. A null request gives
// an enabled lifetime of 0 s.
Lifetime healLifetime(const std::shared_ptr<const HealRequested>& request) {
    return Lifetime{true, request ? static_cast<float>(request->m_fields.getDouble(kHealExpireTime)) : 0.f};
}
}  // namespace

// healer is copied, not moved, because nickOf returns a reference into it that the target
// constructor still reads.
ItemFrame::ItemFrame(BaseUser healer, std::shared_ptr<const HealRequested> request)
    : ItemFrame(healer, nickOf(healer), std::move(request)) {}

// The accept lambda and healLifetime both use request before it is moved into m_request; the
// lambda's copy keeps the event alive until the click. The closing false lets the countdown run
// while the item is hidden.
ItemFrame::ItemFrame(BaseUser healer, const std::string& nick, std::shared_ptr<const HealRequested> request)
    : Request::ItemFrame(
          kIcon,
          [request] {
              // The heal window reads the offer; the player agrees or refuses there.
              if (auto gui = mainScreen(); gui && request)
                  gui->addHealRequest(std::const_pointer_cast<HealRequested>(request));
          },
          [nick] { ScriptClient::declineHealRequest(nick); }, {}, healLifetime(request), false),
      m_healer(std::move(healer)),
      m_request(std::move(request)) {
    build();
}

void ItemFrame::build() {
    Detail::buildItem(*this, *this, getContent(), m_healer, localize("предлагает Вам излечиться от заклятий"),
                      std::string(), localize("Подробнее"));
}

}  // namespace Heal

// ---- Trade ----

namespace Trade {

// The dialog is looked up at the click, not at construction, so the item can be created before the
// dialog exists. With no screen or no dialog, accepting opens nothing.
ItemFrame::ItemFrame(BaseUser opponent)
    : Request::ItemFrame(
          kIcon,
          [] {
              if (auto gui = mainScreen())
                  if (const auto& dialog = gui->getTradeDialog()) dialog->open();
          },
          [] { ScriptClient::tradeCancel(); }),
      m_opponent(std::move(opponent)) {
    build();
}

void ItemFrame::build() {
    Detail::buildItem(*this, *this, getContent(), m_opponent, localize("предлагает торговлю"), std::string(),
                      localize("Согласиться"));
}

}  // namespace Trade

}  // namespace Request

// ---- ClanAlliance ----

namespace ClanAlliance {

// m_clanId is read from m_alliance, because the parameter has been moved from by then; this relies
// on m_alliance being declared first. The lambda takes its own copy earlier, during base
// construction.
ItemFrame::ItemFrame(Alliancer alliance)
    : Frame(
          [clan = alliance] { ScriptClient::declineClanAllianceRequest(clan.m_fields.getInt(kAllianceId)); },
          Lifetime{true, kLifetime}, true, kIcon),
      m_alliance(std::move(alliance)),
      m_clanId(m_alliance.m_fields.getInt(kAllianceId)) {
    build();
}

// The button holds a raw pointer to the item: the item owns the button, and a shared pointer back
// would form a cycle that keeps both alive. The answer is sent before close(), while the item is
// certain to exist.
std::shared_ptr<GUIFrame> createAcceptButton(const std::string& caption, ItemFrame& item) {
    ItemFrame* owner = &item;
    auto button = Gui::Default::createLightGreenTextButton(caption, [owner] {
        ScriptClient::acceptClanAllianceRequest(owner->getClanId());
        owner->close();
    });
    button->init();
    return button;
}

// Same ownership rule as the accept button: it must not outlive the item it points to.
std::shared_ptr<GUIFrame> createDeclineButton(const std::string& caption, ItemFrame& item) {
    ItemFrame* owner = &item;
    auto button = Gui::Default::createLightRedTextButton(caption, [owner] {
        ScriptClient::declineClanAllianceRequest(owner->getClanId());
        owner->close();
    });
    button->init();
    return button;
}

// The button column is built and laid out before the label, because the label gets the width that
// the column leaves.
void ItemFrame::build() {
    setTarget(this, 0);
    setAutoHeight(true);
    auto content = getContent();
    content->setLayout(GUIFrame::kLayoutHorizontal, S(20));
    content->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    content->setAutoHeight(true);

    auto column = GUIFrame::createAutoSized();
    column->setLayout(GUIFrame::kLayoutVertical, S(6));
    column->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    auto accept = createAcceptButton(localize("Согласиться"), *this);
    auto decline = createDeclineButton(localize("Отклонить"), *this);
    // Both buttons take the wider one's width: 90 and 110 become 110 and 110. Automatic width is
    // switched off first so that the fixed width holds.
    const int width = std::max(accept->getWidth(), decline->getWidth());
    for (const auto& button : {accept, decline}) {
        button->setAutoWidth(false);
        button->setWidth(width);
    }
    // Stacked upward: accept above decline.
    column->addChild(decline, 0.f, 0);
    column->addChild(accept, 0.f, 0);
    column->updateLayout();
    m_acceptButton = accept;
    m_declineButton = decline;

    // With no user or no clan the sentence is still built, with an empty own title between the
    // quotes.
    const ClanVO* own = World::getInstance()->getUserVO() ? World::getInstance()->getUserVO()->getClan() : nullptr;
    const std::string text =
        formatString(localize("Клан \"%s\" приглашает Ваш клан \"%s\" вступить в альянс"),
                            m_alliance.m_fields.getString(kAllianceTitle), own ? own->getTitle() : std::string());
    // With an inner width of 400, a column of 120, a spacing of 10 and a margin of 20, the label
    // gets 250. A negative rest is raised to 0 before the label is created.
    const int labelWidth = static_cast<int>(content->getInnerWidth()) - static_cast<int>(column->getInnerWidth()) -
                           getSpacing() - S(20);
    auto label = GUILabel::create(text, "static/data/font/normal_bold.fnt", std::max(labelWidth, 0), 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    content->addChild(label, 0.f, 0);
    content->addChild(column, 0.f, 0);
    content->updateLayout();
}

}  // namespace ClanAlliance

}  // namespace Modules::Notifications
