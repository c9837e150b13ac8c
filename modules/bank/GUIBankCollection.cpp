/*
 * Builds one collection panel and keeps it in step with the player's data. The constructor stacks
 * header, parts, status line and collect button, lays an overlay over the button and, on a
 * discount panel, adds a badge that starts hidden. refresh then picks the face and stores the end
 * of a running bonus in m_bonusEnd. update reads that time, rewrites the countdown text about once
 * a second and calls refresh again when the time has passed. A click on the button sends the
 * exchange for a complete set; the panel itself changes when the bus reports new data.
 */
#include "modules/bank/GUIBankCollection.h"

#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/collections/CollectionExchange.h"
#include "modules/spellbook/collections/GUICollectionItems.h"
#include "data/AchievementToItemRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Field numbers in the collection template's property bag.
constexpr PropertyBag::Field kPanelCollectionId = 2;
constexpr PropertyBag::Field kPanelCollectionTitle = 7;
const char* const kPanelFrame = "static/data/gui/tilesets/general/frames/panel_yellow_";
const char* const kPanelBackground = "static/data/gui/bank/back_discount.png";
const char* const kPanelButton = "static/data/gui/bank/btnBigGreenBank.png";
const char* const kPanelChest = "static/data/gui/bank/bank_chest.png";
const char* const kPanelCell = "static/data/gui/bottom/bottom_cell.png";
const char* const kPanelSeparator = "static/data/gui/separators/horizontal_yellow.png";
// Red darkened to read on the panel's yellow face (pure red reads at 3.7:1 there).
const cocos2d::ccColor3B kPanelMissingRed = Gui::readableOn(cocos2d::ccColor3B{255, 0, 0}, cocos2d::ccColor3B{245, 215, 110});
const cocos2d::ccColor3B kPanelBadgeText{199, 212, 72};

// The constructor and the destructor both walk this list, so registration and removal stay paired.
// onEvent names the same ids itself: an id added here alone is listened to but refreshes nothing.
const int kPanelEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped};

// Null while there is no user model. The pointer leads into the user object, so it is fetched anew
// for each use and not stored.
const UserMoneyBonus* panelBonus() {
    UserVO* user = World::getInstance()->getUserVO();
    return user ? &user->getMoneyBonus() : nullptr;
}

}  // namespace

GUIBankCollection::GUIBankCollection(const Template::Collection& collection, std::string description,
                                     int discountValue, int bonusItem, int width)
    : m_descriptionText(std::move(description)), m_discountValue(discountValue), m_bonusItem(bonusItem) {
    // The id is what a click on the collect button later hands to sendCollectionExchange.
    m_collectionId = collection.m_fields.getInt(kPanelCollectionId);
    std::shared_ptr<GUIBatchSprite> background;
    // The badge picture is made before the panel gets its size, because a discount panel must be
    // at least as wide as the badge that later covers it. With a strip share of 400 and a picture
    // 450 wide at scale 1.5, the panel becomes 450 wide.
    if (isDiscountPanel()) {
        background = GUIBatchSprite::create(kPanelBackground, 1);
        background->setScreenScale(1.5f);
        width = std::max(width, background->getWidth());
    }
    setSize(width, 0);
    setLayout(kLayoutVertical, S(8.f));
    setAutoHeight(true);
    setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    // The frame becomes decoration 0, the index setBonusActive uses to hide it behind the badge.
    // Without the tileset the panel simply has no frame, and both places allow for that.
    if (auto frame = Tileset::create(0, kPanelFrame, 8)) addDecoration(frame);

    // Passes the current child count as the position, so a widget goes behind those already added
    // and the calls below give the order of the column.
    auto append = [this](const std::shared_ptr<GUIWidget>& child) { addChild(child, 0.f, getChildCount()); };
    m_header = GUILabel::create(localize(std::string("Коллекция")) + "\"" +
                                    collection.m_fields.getString(kPanelCollectionTitle) + "\"",
                                Gui::getLargeFontPath(), 0, 0, false);
    m_header->setColor(Gui::getNamedColor("title"));
    append(m_header);
    m_items = std::make_shared<GUICollectionItems>(&collection, kPanelCell);
    m_items->init();
    append(m_items);
    m_separator = GUISeparator::create(kPanelSeparator, 0, false);
    append(m_separator);
    auto statusRow = GUIFrame::createAutoSized();
    statusRow->setLayout(kLayoutHorizontal, 0);
    statusRow->setPadding(0, 0, m_bonusItem != 0 ? S(160.f) : 0, 0);
    m_status = GUILabel::create(" ", Gui::getNormalFontPath(), 0, 0, false);
    statusRow->addChild(m_status);
    append(statusRow);
    m_collectButton = GUISpriteButton::create(kPanelButton);
    m_collectButton->setTarget(this, kCollectId);
    // The picture's own width: the sprite's width at its current scale.
    const int shownWidth = m_collectButton->getWidth();
    // Stretches the button to the panel's inner width less 80 units. The current scale is
    // multiplied by target over shown width: a picture shown 400 wide at scale 1 with a target of
    // 600 gets scale 1.5. The test keeps a picture without a width from causing a division by
    // zero.
    if (shownWidth > 0)
        m_collectButton->setScaleX(
            m_collectButton->getScaleX() *
            static_cast<float>(getWidth() - getPaddingLeft() - getPaddingRight() - S(80.f)) /
            static_cast<float>(shownWidth));
    append(m_collectButton);
    // The layout has to run here, because the overlay below copies the button's position and size.
    updateLayout();

    m_overlay = GUIFrame::create(m_collectButton->getWidth(), m_collectButton->getHeight());
    m_overlay->setPadding(S(20.f), 0, S(20.f), 0);
    // The overlay is placed by hand on top of the button, so the vertical layout must not give it
    // a place of its own in the column.
    m_overlay->setLayoutIgnored(true);
    m_overlay->setPosition(m_collectButton->getLeft(), m_collectButton->getBottom(),
                           kAlignLeft | kAlignBottom);
    addChild(m_overlay, 0.f, 0);
    int reserved = 0;
    if (isDiscountPanel()) {
        m_discountLabel = GUILabel::create(std::to_string(m_discountValue) + "%",
                                           Gui::getHugeOutlinedFontPath(), 0, 0, false);
        m_discountLabel->setColor(Gui::getNamedColor("lightGreen"));
        m_discountLabel->setPosition(m_overlay->getWidth() - S(80.f) - m_overlay->getPaddingRight(),
                                     m_overlay->getHeight() / 2, kAlignRight | kAlignCenterY);
        m_overlay->addChild(m_discountLabel);
        // Width taken from the description: the percentage itself, 20 units between the two and
        // the 80 units left free to the right of the percentage.
        reserved = m_discountLabel->getWidth() + S(20.f) + S(80.f);
    } else {
        m_chest = GUISpriteButton::create(kPanelChest);
        m_chest->setTarget(this, kChestId);
        m_chest->setPosition(m_overlay->getWidth() - m_overlay->getPaddingRight(), m_overlay->getBottom(),
                             kAlignRight | kAlignBottom);
        m_overlay->addChild(m_chest);
        // The chest stands at the right edge, so its width and a gap of 20 units are taken from
        // the description.
        reserved = m_chest->getWidth() + S(20.f);
    }
    // The plain bold face on the overlay's dark plate: an outline there melts into it.
    m_description = GUILabel::create(std::string(), Gui::getNormalBoldFontPath(),
                                     m_overlay->getInnerWidth() - reserved, 1, false);
    m_description->setColor(Gui::getNamedColor("lightGreen"));
    m_description->setPosition(m_overlay->getPaddingLeft(), m_overlay->getHeight() / 2,
                               kAlignLeft | kAlignCenterY);
    m_overlay->addChild(m_description);

    // The background exists on discount panels only, and so does m_badge. setBonusActive relies on
    // this and leaves panels without a badge as they are.
    if (background) {
        const int badgeWidth = background->getWidth(), badgeHeight = background->getHeight();
        m_badge = GUIFrame::create(badgeWidth, badgeHeight);
        background->setPosition(0, 0, kAlignDefault);
        m_badge->addChild(background, 0.f, 0);
        auto caption = GUISprite::create(getLocalePath("gui/text_discount.png"));
        // Offsets inside the badge carry the same factor 1.5 as its background, so they keep their
        // place on the picture: at a screen scale of 1 the 16 becomes 24.
        caption->setPosition(badgeWidth / 2, static_cast<int>(badgeHeight - 1.5f * scaleToScreen(16.f)),
                             kAlignCenterX | kAlignTop);
        m_badge->addChild(caption);
        m_badgePercent = GUISprite::create();
        m_badgePercent->setPosition(badgeWidth / 2,
                                    static_cast<int>(badgeHeight / 2 - 1.5f * scaleToScreen(16.f)),
                                    kAlignCenterX | kAlignCenterY);
        m_badge->addChild(m_badgePercent);
        m_badgeText = GUICustomRichTextView::create(badgeWidth - 1.5f * scaleToScreen(160.f), 0.f);
        m_badgeText->setAutoHeight(true);
        // Starts from the view's current style and changes font and colour only; it is pushed
        // before any text is set, so the countdown text written by update uses it.
        RichTextStyle style = m_badgeText->currentStyle();
        style.setFont(Gui::getHugeOutlinedFontPath());
        style.m_color = kPanelBadgeText;
        m_badgeText->pushStyle(style);
        m_badgeText->setPosition(badgeWidth / 2, static_cast<int>(1.5f * scaleToScreen(64.f)),
                                 kAlignCenterX | kAlignCenterY);
        m_badge->addChild(m_badgeText);
        m_badge->setVisible(false);
        addChild(m_badge, 0.f, 0);
    }

    // refresh uses the status, description and button without null tests, so it runs after all of
    // them are made. The listeners are added last for the same reason, as their events lead to
    // refresh too.
    refresh();
    for (int id : kPanelEvents) Model::getInstance()->addListener(id, this);
}

GUIBankCollection::~GUIBankCollection() {
    // The bus was given a plain pointer to this panel, so each registration has to end before the
    // panel goes.
    for (int id : kPanelEvents) Model::getInstance()->removeListener(id, this);
}

// A bonus whose end equals the current server time counts as over. update compares m_bonusEnd in
// the same way, so both agree on the last moment.
bool GUIBankCollection::bonusRunning() const {
    const UserMoneyBonus* bonus = panelBonus();
    return bonus && bonus->getExpireTime() > getServerTime();
}

void GUIBankCollection::refresh() {
    const bool complete = m_items && m_items->isComplete();
    // Cleared first, so that without a running bonus update finds 0 and does nothing but the base
    // work.
    m_bonusEnd = 0.0;
    if (isDiscountPanel() && bonusRunning()) {
        // Not null here: bonusRunning has just returned true, which needs a user.
        const UserMoneyBonus* bonus = panelBonus();
        m_bonusEnd = bonus->getExpireTime();
        setBonusActive(true, bonus->getValue());
        // The status, description and button keep their old content while the badge hides them.
        // The refresh at the end of the bonus brings them up to date.
        return;
    }
    setBonusActive(false, 0);
    if (complete) {
        m_status->setText(localize(std::string("Можно собрать коллекцию")));
        m_status->setColor(Gui::getNamedColor("title"));
    } else {
        m_status->setText(localize(std::string("Недостаточно элементов")));
        m_status->setColor(kPanelMissingRed);
    }
    m_description->setText(m_descriptionText);
    // The button takes clicks only while the set is complete.
    m_collectButton->setInteractive(complete);
    updateLayout();
}

// The flag is stored even on a panel without a badge; there the method ends at once and the
// collection face stays visible. With a badge, the two faces are switched as opposites, so one of
// them is shown at a time.
void GUIBankCollection::setBonusActive(bool active, int bonus) {
    m_bonusActive = active;
    if (!m_badge) return;
    const bool face = !active;
    if (auto frame = getDecoration(0)) frame->setVisible(face);
    for (const std::shared_ptr<GUIWidget>& widget :
         {std::shared_ptr<GUIWidget>(m_status), std::shared_ptr<GUIWidget>(m_description),
          std::shared_ptr<GUIWidget>(m_items), std::shared_ptr<GUIWidget>(m_collectButton),
          std::shared_ptr<GUIWidget>(m_header), std::shared_ptr<GUIWidget>(m_separator),
          std::shared_ptr<GUIWidget>(m_overlay)})
        if (widget) widget->setVisible(face);
    // The status label sits in its row: the row goes with it.
    if (m_status && m_status->getParentFrame()) m_status->getParentFrame()->setVisible(face);
    m_badge->setVisible(active);
    // The value is part of the file name: a bonus of 50 loads plus50.png, so a picture has to
    // exist for each value in use.
    if (active && m_badgePercent)
        m_badgePercent->setImage(formatString("static/data/gui/bank/plus%i.png", bonus), false);
    updateLayout();
}

// Works from m_bonusEnd, which refresh sets, and not from the user's current end time; a changed
// bonus therefore reaches the countdown through a bus event and refresh.
void GUIBankCollection::update(float dt) {
    const double now = getServerTime();
    if (m_bonusEnd > now) {
        // m_countdown starts at 0, so the first frame with a positive dt already writes the text.
        // After that it is rewritten when a full second has been used up.
        m_countdown -= dt;
        if (m_countdown < 0.0) {
            m_countdown = 1.0;
            const std::string left = Utils::formatDuration(Utils::secondsUntil(m_bonusEnd, now), true, 2);
            const UserMoneyBonus* bonus = panelBonus();
            if (m_badgeText && bonus) {
                std::string text;
                // A bonus with a limit also names the largest gain, the percentage of the limit:
                // value 50 and limit 2000 give 0.5 * 2000 = 1000, inserted as "{real 1000}". With
                // a limit of 0 the text gives the time alone.
                if (bonus->getLimit() != 0) {
                    const int most = Utils::serverInt(static_cast<float>(bonus->getValue()) / 100.f *
                                                      static_cast<float>(bonus->getLimit()));
                    text = formatString(
                               localize(std::string("Максимальный бонус %s будет действовать в течении ")),
                               "{real " + std::to_string(most) + "}") +
                           left;
                } else {
                    text = localize(std::string("Бонус будет действовать в течении ")) + left;
                }
                m_badgeText->setText(text);
            }
        }
    } else if (m_bonusEnd > 0.0) {
        // The stored end has passed. refresh sets m_bonusEnd back to 0, or to a later end if the
        // user has a new one, so this branch does not repeat every frame.
        refresh();
    }
    GUIFrame::update(dt);
}

void GUIBankCollection::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked) return;
    if (sender && sender == m_collectButton.get()) {
        const bool complete = m_items && m_items->isComplete();
        // Asked again at the click against the server clock, since the face on screen dates from
        // the last refresh. While the bonus runs the player gets a message and nothing is sent.
        if (isDiscountPanel() && bonusRunning()) {
            if (auto gui = World::getInstance()->getMainGUI())
                gui->showAlert(
                    localize(std::string("Коллекция")),
                    localize(std::string(
                        "Невозможно собрать коллекцию, время действия текущего бонуса не истекло")),
                    {}, false, true, {});
            return;
        }
        // The collection-ready event follows the server's successful reply only.
        if (complete) sendCollectionExchange(m_collectionId);
        return;
    }
    // The chest is recognised by its event id, the button above by its pointer. Without a reward
    // item there is no card to open.
    if (eventId == kChestId && m_bonusItem != 0) {
        if (auto gui = World::getInstance()->getMainGUI()) gui->showItemInfo({{"itemTplId", m_bonusItem}});
    }
    (void)point;
}

void GUIBankCollection::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kUserInfoApplied || eventId == BusEvent::kBagItemChanged ||
        eventId == BusEvent::kBagItemDropped)
        refresh();
    GUIFrame::onEvent(eventId, sender, params);
}
