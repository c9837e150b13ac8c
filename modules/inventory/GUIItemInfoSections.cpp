// The item card's sections besides the properties: the title, the bonuses, the upgrades, the
// texts, the charge, the healing block and the count section; and the belt place of a purchase.

#include <cmath>
#include <map>
#include <vector>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/inventory/NpcItemRestriction.h"
#include "modules/spellbook/enchants/MetaBlocks.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kSecMaxCharge = 5;
constexpr PropertyBag::Field kSecDescription = 8;
constexpr PropertyBag::Field kSecPrice = 24;
constexpr PropertyBag::Field kSecEffectDescription = 57;
constexpr PropertyBag::Field kSecNoValueItemsAttr = 65;  // "settings"
// This key and the two after it are read from the item's enchants info, not from the template.
constexpr PropertyBag::Field kSecEnchants = 0;           // "enchantsInfo"
constexpr PropertyBag::Field kSecEnchants2 = 1;
constexpr PropertyBag::Field kSecEnchantsQuality = 2;
const char* const kSecProgressPanel = "static/data/gui/tilesets/progressbars/progressBarPanel";

// Returns a copy of the template's skills. A null template, a missing field and a field of another
// type all give an empty map, so buildBonuses can pass in the result of a template lookup
// unchecked.
std::map<std::string, double> secSkillsOf(const ItemTpl* tpl) {
    std::map<std::string, double> skills;
    if (!tpl) return skills;
    auto it = tpl->m_fields.find(ItemTplBase::kSkills);
    if (it == tpl->m_fields.end()) return skills;
    if (const auto* map = core::fieldCast<AmfMap<double>>(&it->second)) skills.insert(map->begin(), map->end());
    return skills;
}

// Only an int map with entries counts as filled; a missing field or a field of another type reads
// as empty.
bool secMapEmpty(const PropertyBag& bag, PropertyBag::Field field) {
    auto it = bag.find(field);
    if (it == bag.end()) return true;
    if (const auto* map = core::fieldCast<AmfMap<int>>(&it->second)) return map->empty();
    return true;
}

std::shared_ptr<GUILabel> secLabel(const std::string& text, bool bold, const cocos2d::ccColor3B& colour,
                                   int width = 0) {
    auto label =
        GUILabel::create(text, bold ? Gui::getNormalBoldFontPath() : Gui::getNormalFontPath(), width, 0, false);
    if (label) label->setColor(colour);
    return label;
}

// Ties a section's visibility to its content. Call it after the last child has been added: it
// looks at the child count once and does not follow later changes.
void openWhenFilled(GUIFrame& frame) {
    if (frame.getChildCount() > 0)
        frame.open();
    else
        frame.close();
}

}  // namespace

void GUIItemInfo::buildTitle() {
    // The standard colour is set before the lookups, so an item with an unknown template or
    // quality does not keep the colour of the item shown before it.
    setTitleColor(Gui::getNamedColor("standart"));
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(m_itemTplId);
    if (!tpl) return;
    const PropertyBag& f = tpl->m_fields;
    if (const Quality* quality = world->getQuality(f.getInt(ItemTplBase::kQuality)))
        // The quality's colour in its own hue, darkened where the card's face would swallow it.
        setTitleColor(Gui::readableOn(Utils::colorFromInt(quality->getColor().value), cocos2d::ccColor3B{240, 220, 180}));
    const std::string& title = f.getString(ItemTplBase::kTitle);
    switch (m_state) {
        case GUIItemInfoState::Info:
            setTitle(title, 0);
            break;
        case GUIItemInfoState::Dispose: {
            UserVO* user = world->getUserVO();
            // One state covers both selling and throwing away. It is titled as a sale if the
            // template has a price and the player is not in a well fight battleground; otherwise
            // the title speaks of throwing the item away. A missing user does not rule out a sale.
            const bool sell = f.getInt(kSecPrice) != 0 && !(user && user->isInWellFightBattleground());
            setTitle(formatString(localize(sell ? "Продажа: %s" : "Выкинуть: %s"), title), 0);
            break;
        }
        case GUIItemInfoState::Buy:
            setTitle(formatString(localize("Покупка: %s"), title), 0);
            break;
    }
}

// Fills up to two parts: the effect text and the table of skills. The frame is closed first and
// opened by each part that adds something, so the early returns leave it closed, or open with the
// effect text alone.
void GUIItemInfo::buildBonuses() {
    GUIFrame& frame = *m_bonusesFrame;
    frame.removeAllChildren(true);
    frame.close();
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(m_itemTplId);
    if (!tpl) return;
    const PropertyBag& f = tpl->m_fields;

    const std::string& effect = f.getString(kSecEffectDescription);
    if (!effect.empty()) {
        auto box = GUIFrame::create(frame.getInnerWidth(), 0);
        box->setAutoHeight(true);
        box->setPadding(S(4.f), 0, S(4.f), 0);
        box->setLayout(kLayoutVertical, 0);
        auto text = GUICustomRichTextView::create(static_cast<float>(box->getInnerWidth()), 0.f);
        RichTextStyle style = text->currentStyle();
        // The new style starts as a copy of the view's current one, so only the colour changes and
        // the font stays. It is pushed before the text is set, so that the text is built with it.
        style.m_color = Gui::getNamedColor("title");
        text->pushStyle(style);
        text->setText(effect, 0, false);
        box->addChild(text, 0.f, 0);
        frame.addChild(box, 0.f, 0);
        frame.open();
    }

    const std::map<std::string, double> skills = secSkillsOf(tpl);
    if (skills.empty()) return;
    const int inner = frame.getInnerWidth();
    // Three quarters of the width go to the first column and one quarter to the second. Both
    // divisions round down, so the sum never exceeds the frame: an inner width of 402 gives 301
    // and 100.
    const std::vector<int> widths{inner * 3 / 4, inner / 4};
    ItemData compare = m_compareItem;
    const int slotId = f.getInt(ItemTplBase::kSlotId);
    // An item chosen for comparison goes first. Otherwise the item worn in the same slot is taken,
    // but not when the card's own item sits in a slot, since it could then be compared with
    // itself. Without a user or a slot id, nothing is compared.
    if (compare.isEmpty() && (m_item.isEmpty() || m_item.getSlot() == 0) && slotId > 0)
        if (UserVO* user = world->getUserVO()) compare = user->getWornItemForSlot(slotId);
    std::shared_ptr<StatsViewImmutable> view;
    if (compare.isEmpty())
        view = StatsViewImmutable::create(skills, widths, false, false, false);
    else
        view = StatsViewImmutable::create(
            mergeSkillsForCompare(skills, secSkillsOf(world->getItemTpl(compare.getItemTplId()))), widths, false,
            false, false);
    frame.addChild(view, 0.f, 0);
    frame.open();
}

void GUIItemInfo::buildUpgrades() {
    GUIFrame& frame = *m_upgradesFrame;
    frame.removeAllChildren(true);
    const PropertyBag& enchants = m_item.getEnchantsInfo().m_fields;
    // The section needs at least one filled enchant map and an enchants quality of 0. With another
    // quality the frame stays empty and is closed below, even if the item has enchants.
    if ((!secMapEmpty(enchants, kSecEnchants) || !secMapEmpty(enchants, kSecEnchants2)) &&
        enchants.getInt(kSecEnchantsQuality) == 0) {
        frame.addChild(secLabel(localize("Улучшения"), true, Gui::getNamedColor("title")), 0.f,
                       frame.getChildCount());
        appendItemMetaBlocks(frame, m_item, PropertyBag(), 0, 0, false);
    }
    // The heading is itself a child, so one child means that appendItemMetaBlocks added nothing.
    // Requiring two keeps a lone heading off the card.
    if (frame.getChildCount() >= 2)
        frame.open();
    else
        frame.close();
}

// Fills three independent frames: the message, the purchase conditions and the description. All
// are emptied first and opened or closed together at the end, so a text missing this time also
// removes the one from the previous fill.
void GUIItemInfo::buildTexts() {
    m_textFrame->removeAllChildren(true);
    m_messageFrame->removeAllChildren(true);
    m_conditionsFrame->removeAllChildren(true);

    if (!m_msgText.empty())
        m_messageFrame->addChild(secLabel(m_msgText, true, m_msgColor, m_messageFrame->getInnerWidth()), 0.f, 0);

    // An offer id of 0 means that the card was opened without a store offer, so there are no
    // conditions to show. An empty restriction text also leaves the frame without children, and so
    // closed.
    if (m_npcItem.m_fields.getInt(NpcItem::kId) != 0) {
        const std::string condition = npcItemRestrictionText(m_npcItem);
        if (!condition.empty()) {
            auto text = GUICustomRichTextView::create(static_cast<float>(m_conditionsFrame->getInnerWidth()), 0.f);
            // This style starts from the defaults instead of the view's current style, as the
            // description below does, so the font has to be set here explicitly.
            RichTextStyle style;
            style.setFont(Gui::getNormalFontPath());
            style.m_color = Gui::getNamedColor("red");
            style.setBold(true);
            text->pushStyle(style);
            text->setText(condition, 0, false);
            m_conditionsFrame->addChild(text, 0.f, 0);
        }
    }

    if (const ItemTpl* tpl = World::getInstance()->getItemTpl(m_itemTplId)) {
        const std::string& description = tpl->m_fields.getString(kSecDescription);
        if (!description.empty()) {
            auto text = GUICustomRichTextView::create(static_cast<float>(m_textFrame->getInnerWidth()), 0.f);
            RichTextStyle style = text->currentStyle();
            style.m_color = cocos2d::ccColor3B{32, 32, 0};
            text->pushStyle(style);
            text->setText(description, 0, false);
            m_textFrame->addChild(text, 0.f, 0);
        }
    }
    openWhenFilled(*m_textFrame);
    openWhenFilled(*m_messageFrame);
    openWhenFilled(*m_conditionsFrame);
}

void GUIItemInfo::buildCharge() {
    GUIFrame& frame = *m_chargeFrame;
    frame.removeAllChildren(true);
    const ItemTpl* tpl = World::getInstance()->getItemTpl(m_itemTplId);
    const int maxCharge = tpl ? tpl->m_fields.getInt(kSecMaxCharge) : 0;
    // A template without a maximum charge has no charge section. The same check keeps the
    // percentage below from dividing by 0.
    if (maxCharge != 0) {
        // A card that shows a template without an actual item counts as uncharged: the bar is
        // empty and the caption reads 0 out of the maximum.
        const int charge = m_item.isEmpty() ? 0 : m_item.getCharge();
        auto row = GUIFrame::create();
        row->setAutoWidth(true);
        row->setAutoHeight(true);
        row->setLayout(kLayoutHorizontal, 0);
        row->setLayoutAlign(3);
        auto fill = Tileset::create(0, kSecProgressPanel, 8);
        auto back = Tileset::create(0, kSecProgressPanel, 8);
        // If either tileset is missing, the row stays empty and sizes itself, and the caption
        // below still tells the charge in figures.
        if (fill && back) {
            fill->setColor(cocos2d::ccColor3B{255, 165, 0});
            back->setColor(cocos2d::ccColor3B{206, 178, 96});
            const cocos2d::CCSize size(static_cast<float>(frame.getInnerWidth()),
                                       static_cast<float>(fill->getBordersHeight()));
            auto fillBar = GUIProgressBar::create(size);
            fillBar->setLayoutIgnored(true);
            fillBar->setPosition(0, 0, 36);
            fillBar->setFill(fill);
            // The share is computed in floating point and goes through serverInt: 30 of 40 gives
            // 75, while 1 of 3 gives 33.33 before the conversion.
            fillBar->setPercent(
                Utils::serverInt(static_cast<float>(charge) * 100.0f / static_cast<float>(maxCharge)), false);
            auto backBar = GUIProgressBar::create(size);
            backBar->setLayoutIgnored(true);
            backBar->setPosition(0, 0, 36);
            backBar->setFill(back);
            backBar->setPercent(100, false);
            // The bars take no part in the layout: the row takes their size.
            row->setAutoWidth(false);
            row->setAutoHeight(false);
            row->setSize(static_cast<int>(size.width), static_cast<int>(size.height));
            // Both bars have the same size and position. The fill gets the higher value so that it
            // lies over the back, which is always at 100 percent and shows through where the
            // charge is used up.
            row->addChild(backBar, 1.f, 0);
            row->addChild(fillBar, 2.f, 0);
        }
        // The translated words become part of the format string, so a translation must not contain
        // a percent sign of its own. A charge of 30 out of 40 reads "Уровень заряда: 30 из 40".
        const std::string format = localize("Уровень заряда") + ": %d " + localize("из") + " %d";
        auto caption = secLabel(formatString(format, charge, maxCharge), true, Gui::getNamedColor("standart"));
        frame.addChild(row, 0.f, 0);
        frame.addChild(caption, 0.f, 0);
    }
    openWhenFilled(frame);
}

void GUIItemInfo::buildHealing() {
    GUIFrame& frame = *m_healingFrame;
    frame.removeAllChildren(true);
    // The section is for a buff that exists and has no target id; otherwise the frame is left
    // empty and closed.
    if (m_buff.getId() != 0 && m_buff.getTargetId() == 0) {
        World* world = World::getInstance();
        const cocos2d::ccColor3B standart = Gui::getNamedColor("standart");
        auto priceRow = GUIFrame::create();
        priceRow->setLayout(kLayoutJustified, 0);
        priceRow->setAutoHeight(true);
        priceRow->setWidth(frame.getInnerWidth());

        if (m_place == "healer" && m_collectionItemTplId != 0)
            if (const ItemTpl* healer = world->getItemTpl(m_collectionItemTplId)) {
                auto hint = secLabel(formatString(localize("Для лечения необходима: %s"),
                                                  healer->m_fields.getString(ItemTplBase::kTitle)),
                                     true, Gui::getNamedColor("red"), frame.getInnerWidth());
                // The hint is clickable: its events come to this card under kCollectionId.
                if (hint) hint->setTarget(this, kCollectionId);
                frame.addChild(hint, 0.f, 0);
            }
        const int price = m_buff.getRemovePrice();
        // The price row was prepared above but joins the frame only here, so a buff with no
        // removal price leaves no blank row.
        if (price != 0) {
            priceRow->addChild(secLabel(localize("Цена снятия"), false, standart), 0.f, 0);
            auto money = GUIMoney::create(false, false, nullptr);
            money->setMoney(price, true);
            // The card's light face carries the dark captions: the figures get their plate.
            money->addPlate();
            priceRow->addChild(money, 0.f, 0);
            frame.addChild(priceRow, 0.f, 0);
        }
        // The target's name when the player inflicted the injury, else who inflicted it.
        UserVO* user = world->getUserVO();
        // An empty initiator's nick is ruled out before the comparison, so it cannot match a
        // player whose own nick is empty. In that case the other branch finds an empty name too,
        // and the line is left out.
        const bool inflicted = user && !m_buff.getInitNick().empty() && m_buff.getInitNick() == user->getNick();
        const std::string caption = localize(inflicted ? "Цель" : "Нанёс") + ":";
        const std::string& name = inflicted ? m_buff.getTargetNick() : m_buff.getInitNick();
        if (!name.empty()) {
            auto author = GUIFrame::create();
            author->setLayout(kLayoutHorizontal, S(8.f));
            author->setLayoutAlign(3);
            author->setAutoWidth(true);
            author->setAutoHeight(true);
            author->addChild(secLabel(caption, false, standart), 0.f, 0);
            author->addChild(secLabel(name, true, standart), 0.f, 0);
            frame.addChild(author, 0.f, 0);
        }
    }
    openWhenFilled(frame);
}

// Sets up and opens the count picker for the current state. The returns before setup leave the
// picker as it was: nothing here closes it. The arguments of setup go by position: the disposal
// flag, unit price, broken flag, money type, largest count and starting count, then a constant
// false and the badge.
void GUIItemInfo::configureCountPicker() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const ItemTpl* tpl = world->getItemTpl(m_itemTplId);
    switch (m_state) {
        case GUIItemInfoState::Dispose: {
            if (m_item.isEmpty() || !tpl || !user) return;
            // The two linked places have no count of their own here: the largest count is taken
            // from the bag.
            const std::string place = (m_place == "linked" || m_place == "linked2") ? std::string("bag") : m_place;
            const double noValue =
                user->getAttr(world->getSettings().m_fields.getString(kSecNoValueItemsAttr));
            // If the attribute named in the settings is non-zero or NaN for this player, items
            // bring nothing. The unit price then becomes 0, and with it the money type passed on,
            // just as for an item without a price.
            const int unitPrice = (noValue != 0 || std::isnan(noValue)) ? 0 : tpl->m_fields.getInt(kSecPrice);
            m_countPicker->setup(true, unitPrice, m_item.getBroken(), unitPrice != 0 ? 1 : 0, m_item.getPlace(place),
                                 m_count != 0 ? m_count : 1, false, 0);
            m_countPicker->open();
            return;
        }
        case GUIItemInfoState::Buy: {
            const PropertyBag& offer = m_npcItem.m_fields;
            if (offer.getInt(NpcItem::kId) == 0 || !user) return;
            const int left = user->getPurchasesLeft(m_npcItem);
            int max = 0;
            // No purchases left gives a maximum of 0, even for a single-piece offer. Otherwise a
            // single-piece offer allows 1, and other offers allow what is left, with a negative
            // number treated as 0.
            if (left == 0)
                max = 0;
            else if (offer.getBool(NpcItem::kSingle))
                max = 1;
            else
                max = left > 0 ? left : 0;
            // A count chosen earlier is kept. Without one, the picker starts at the maximum: 5
            // left starts at 5. With a maximum of 0 it starts at 1.
            const int start = m_count != 0 ? m_count : (max > 0 ? max : 1);
            m_countPicker->setup(false, offer.getInt(NpcItem::kPrice), false, offer.getInt(NpcItem::kMoneyType), max,
                                 start, false, offer.getInt(NpcItem::kBadge));
            m_countPicker->open();
            return;
        }
        case GUIItemInfoState::Info:
            // A card opened just for viewing needs a count only for a house or a trade. The price
            // is then 0, and the number of pieces in the current place is the limit.
            if (m_houseId == 0 && !m_fromTrade) return;
            m_countPicker->setup(false, 0, false, 0, m_item.getPlace(m_place), 1, false, 0);
            m_countPicker->open();
            return;
    }
}

// Finds the belt place a bought item can go to, or returns an empty string if there is no user, no
// fitting place, or the place already holds such an item.
std::string getBeltPlaceForPurchase(int itemTplId) {
    UserVO* user = World::getInstance()->getUserVO();
    if (!user) return std::string();
    int pack = 0;
    const std::string place = user->findBeltFor(itemTplId, pack);
    if (place.empty()) return std::string();
    // findBeltFor may report a pack through its second argument. The checks below are then about
    // the pack's template, because that is what would lie on the belt.
    const int id = pack != 0 ? pack : itemTplId;
    const ItemData* item = user->getBag().findByTemplate(id, std::string());
    // The place is refused in one case only: the bag's item has pieces in that place and its id is
    // not among the belt fight counts.
    if (user->isInBeltFightCounts(id) || !item || item->getPlace(place) == 0) return place;
    return std::string();
}
