/*
 * Builds three sea voyage notifications, each filled completely in its constructor through
 * build(). Every build() starts with prepareRow(), adds pictures, texts and buttons to the content
 * row, and updates inner frames before the outer ones. Text widths come from the space left beside
 * the other parts, so labels that need a width are made only after it is known. Pictures, emblems
 * and area names are read from the World's records. Only the invitation reacts to clicks itself:
 * it closes on either button and sends a decline through the user's dock.
 */
#include "modules/notifications/ShipKinds.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace Modules::Notifications::Ship {

namespace {

using Gui::Units::S;
using Gui::Notification::Item::Lifetime;

constexpr int kShipNotificationId = 65368;
// These are field positions, valid only for the record named beside them. The same number recurs
// with other meanings: 3 is the invitation's title, the clan's title and the emblem's icon.
constexpr PropertyBag::Field kNotificationPicture = 2;  // "notifications" "picture"
constexpr PropertyBag::Field kInviteArea = 1;           // "areaId"
constexpr PropertyBag::Field kInviteClan = 2;           // "clan"
constexpr PropertyBag::Field kInviteTitle = 3;          // "title"
constexpr PropertyBag::Field kClanTitle = 3;            // "clan" "title"
constexpr PropertyBag::Field kClanEmblem = 6;           // "clan" "emblemId"
constexpr PropertyBag::Field kEmblemIcon = 3;           // "clanEmblems" "icon"
constexpr PropertyBag::Field kAreaTitle = 25;           // "areas" "title"

// Callers check the result for null before adding it to a frame. The clan row passes width 0 for
// its short words, while the running texts pass a measured width.
std::shared_ptr<GUILabel> makeLabel(const std::string& text, const std::string& font, int width, int alignment) {
    auto label = GUILabel::create(text, font, width, alignment, false);
    if (label) label->setColor(Gui::getNamedColor("standart"));
    return label;
}

/// The content row the three kinds share: horizontal, spacing 20, packed left and centred.
void prepareRow(Gui::Notification::Item::Frame& item) {
    // The item becomes its own event target with id 0, the same id the invitation's buttons use.
    item.setTarget(&item, 0);
    item.setAutoHeight(true);
    auto content = item.getContent();
    content->setLayout(GUIFrame::kLayoutHorizontal, S(20));
    content->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    content->setAutoHeight(true);
}

}  // namespace

// The record is looked up on each call, and a caller gets an empty path when it does not exist.
std::string shipPicture() {
    const Notification* record = World::getInstance()->getNotification(kShipNotificationId);
    return record ? record->m_fields.getString(kNotificationPicture) : std::string();
}

// ---- Arrival ----

namespace Arrival {

// The base gets an empty icon path because build() puts the ship picture into the content row
// itself.
ItemFrame::ItemFrame(std::string shipId)
    : Frame({}, Lifetime{true, kLifetime}, true, std::string()), m_shipId(std::move(shipId)) {
    build();
}

void ItemFrame::build() {
    prepareRow(*this);
    auto content = getContent();
    auto picture = GUILazySprite::create(shipPicture(), 0.f);
    // The label gets what the picture and one gap leave: 700 inside, a picture of 120 and a gap of
    // 20 give 560. When the picture takes more than there is, as in 100 - 120 - 20 = -40, the
    // clamp below passes 0 instead of a negative width.
    const int width = static_cast<int>(content->getInnerWidth()) - picture->getWidth() - content->getSpacing();
    auto label = makeLabel(localize(std::string(kText)), Gui::getNormalBoldFontPath(), std::max(width, 0), 0);
    content->addChild(picture, 0.f, 0);
    if (label) content->addChild(label, 0.f, 0);
    content->updateLayout();
}

}  // namespace Arrival

// ---- Dead ----

namespace Dead {

ItemFrame::ItemFrame(std::string text, bool declined)
    : Frame({}, Lifetime{true, kLifetime}, true, kIcon), m_text(std::move(text)), m_declined(declined) {
    build();
}

void ItemFrame::build() {
    prepareRow(*this);
    auto content = getContent();
    auto column = GUIFrame::create();
    column->setLayout(GUIFrame::kLayoutVertical, S(10));
    column->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    column->setAutoHeight(true);
    // The column has to be in the content row before its width is filled, since that width depends
    // on the row. The labels come after, because they are created with the resulting width.
    content->addChild(column, 0.f, 0);
    Gui::fillRemainingWidth(column);
    const int width = static_cast<int>(column->getInnerWidth());
    const std::string& font = Gui::getNormalBoldFontPath();
    if (m_declined) {
        auto first = makeLabel(localize("Игрок отклонил ваше приглашение на корабль"), font, width, 1);
        // The translated part begins with a space that separates it from the nick: "Nick1" becomes
        // "Nick1 не придет". A translation has to keep that space.
        auto second = makeLabel(m_text + localize(" не придет"), font, width, 1);
        // Stacked upward: the nick line below the first.
        if (second) column->addChild(second, 0.f, 0);
        if (first) column->addChild(first, 0.f, 0);
    } else {
        auto line = makeLabel(
            formatString(localize("Приглашение на корабль \"%s\" больше не актуально."), m_text), font,
            width, 0);
        if (line) column->addChild(line, 0.f, 0);
    }
    column->updateLayout();
    content->updateLayout();
}

}  // namespace Dead

// ---- Invite ----

namespace Invite {

// The close action handed to the base is empty, so an invitation that expires or is closed in
// another way sends no decline from here; only the decline button does.
ItemFrame::ItemFrame(PropertyBag invite, std::string shipId, std::string nick)
    : Frame({}, Lifetime{true, kLifetime}, true, std::string()),
      m_invite(std::move(invite)),
      m_shipId(std::move(shipId)),
      m_nick(std::move(nick)) {
    build();
}

void ItemFrame::build() {
    prepareRow(*this);
    auto content = getContent();
    World* world = World::getInstance();

    // A box of fixed size holds the picture, so the room left for the text does not change with
    // the picture's own size.
    auto pictureFrame = GUIFrame::create(S(80), S(80));
    pictureFrame->setLayout(GUIFrame::kLayoutHorizontal, 0);
    pictureFrame->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    pictureFrame->addChild(GUILazySprite::create(shipPicture(), 0.f), 0.f, 0);
    pictureFrame->updateLayout();

    auto column = GUIFrame::create();
    column->setLayout(GUIFrame::kLayoutVertical, S(6));
    column->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    column->setAutoHeight(true);

    auto textBlock = GUIFrame::createAutoSized();
    textBlock->setLayout(GUIFrame::kLayoutVertical, S(6));
    textBlock->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);

    // The clan row: "Клан", the emblem when its record exists, the clan's title.
    const PropertyBag& clan = m_invite.get<BaseUser::Clan>(kInviteClan).m_fields;
    auto clanRow = GUIFrame::createAutoSized();
    clanRow->setLayout(GUIFrame::kLayoutHorizontal, S(10));
    clanRow->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    const std::string& large = Gui::getLargeBoldFontPath();
    if (auto word = makeLabel(localize("Клан"), large, 0, 0)) clanRow->addChild(word, 0.f, 0);
    // An emblem id of 0 means none and skips the lookup. With 0 or an unknown id, the clan's title
    // directly follows the word.
    const int emblemId = clan.getInt(kClanEmblem);
    if (const ClanEmblem* emblem = emblemId != 0 ? world->getClanEmblem(emblemId) : nullptr)
        clanRow->addChild(GUILazySprite::create(emblem->m_fields.getString(kEmblemIcon), 0.f), 0.f, 0);
    if (auto title = makeLabel(clan.getString(kClanTitle), large, 0, 0)) clanRow->addChild(title, 0.f, 0);
    clanRow->updateLayout();

    auto buttons = GUIFrame::createAutoSized();
    buttons->setLayout(GUIFrame::kLayoutVertical, S(6));
    buttons->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    auto accept = Gui::Default::createLightGreenTextButton(localize("Согласиться"));
    auto decline = Gui::Default::createLightRedTextButton(localize("Отклонить"));
    accept->setTarget(this, 0);
    decline->setTarget(this, 0);
    // Both buttons take the wider one's width, so captions of 180 and 150 give two buttons of 180.
    // Auto width is switched off first so that the set width stays.
    const int width = std::max(accept->getWidth(), decline->getWidth());
    for (const auto& button : {accept, decline}) {
        button->setAutoWidth(false);
        button->setWidth(width);
    }
    // Stacked upward: accept above decline.
    buttons->addChild(decline, 0.f, 0);
    buttons->addChild(accept, 0.f, 0);
    buttons->updateLayout();
    // onWidgetEvent() recognises the buttons by these pointers.
    m_acceptButton = accept;
    m_declineButton = decline;

    // All three parts go into the row before the column is filled, so the column gets only what
    // the others leave. At a scale of 1, a row of 800 with the picture box of 80, buttons of 180
    // and two gaps of 20 leaves 500 for the column.
    content->addChild(pictureFrame, 0.f, 0);
    content->addChild(column, 0.f, 0);
    content->addChild(buttons, 0.f, 0);
    // The vertical layout stacks upward, so the clan row, added second, stands above the text
    // block.
    column->addChild(textBlock, 0.f, 0);
    column->addChild(clanRow, 0.f, 0);
    Gui::fillRemainingWidth(column);
    const int lineWidth = static_cast<int>(column->getInnerWidth());

    const std::string& font = Gui::getNormalBoldFontPath();
    std::shared_ptr<GUILabel> location;
    // An area without a record simply drops the location line; the invitation line is still shown.
    if (const Area* area = world->getArea(m_invite.getInt(kInviteArea)))
        location = makeLabel(
            formatString(localize("Локация: \"%s\""), area->m_fields.getString(kAreaTitle)), font,
            lineWidth, 0);
    auto invitation = makeLabel(
        formatString(localize("приглашает вас на корабль \"%s\""), m_invite.getString(kInviteTitle)), font,
        lineWidth, 0);
    // Stacked upward: the invitation line above the location line.
    if (location) textBlock->addChild(location, 0.f, 0);
    if (invitation) textBlock->addChild(invitation, 0.f, 0);
    // The text block was added to the column while still empty. Updating block, column and content
    // in this order lets each outer frame measure its finished children.
    textBlock->updateLayout();
    column->updateLayout();
    content->updateLayout();
}

// Both buttons and the item itself report with id 0, so the sender decides which action runs.
// Other events, and handled clicks as well, go on to the base.
void ItemFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        if (m_acceptButton && sender == m_acceptButton.get()) {
            close();
        } else if (m_declineButton && sender == m_declineButton.get()) {
            // Without a user no decline is sent, but the item still closes.
            if (UserVO* user = World::getInstance()->getUserVO()) user->getDock().declineInvite(m_shipId);
            close();
        }
    }
    Frame::onWidgetEvent(sender, eventId, code, point);
}

}  // namespace Invite

}  // namespace Modules::Notifications::Ship
