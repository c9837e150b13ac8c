// The item card's column of facts beside the picture.

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "world/widgets/GUIBadge.h"
#include "gui/NamedColors.h"
#include "modules/inventory/GUIItemInfo.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// These numbers are keys into a PropertyBag and mean something only together with the bag they are
// read from. Key 1 is the title in a Trend or an ItemKind but the second enchant map in the
// enchants info, and key 0 is the first enchant map there but the nick in an item's target. Check
// the bag before reusing a constant.
constexpr PropertyBag::Field kPropHidePrice = 13;
constexpr PropertyBag::Field kPropPrice = 24;
constexpr PropertyBag::Field kPropRealPrice = 26;
constexpr PropertyBag::Field kPropValidity = 43;
constexpr PropertyBag::Field kPropWeight = 45;
constexpr PropertyBag::Field kPropRecommendedTrend = 48;
constexpr PropertyBag::Field kPropTitle = 1;          // "trends", "itemKinds"
constexpr PropertyBag::Field kPropMixTrendAttr = 64;  // "settings"
constexpr PropertyBag::Field kPropEnchants = 0;       // "enchantsInfo"
constexpr PropertyBag::Field kPropEnchants2 = 1;
constexpr PropertyBag::Field kPropTargetNick = 0;  // an item's target
constexpr PropertyBag::Field kPropSellerNick = 2;  // BaseUser "nick"

// The alarm red, darkened to read on the card's face (pure red reads at 3:1 there).
const cocos2d::ccColor3B kPropRed = Gui::readableOn(cocos2d::ccColor3B{255, 0, 0}, cocos2d::ccColor3B{236, 222, 186});
const cocos2d::ccColor3B kPropBlue{0, 0, 255};
const cocos2d::ccColor3B kPropDarkRed{191, 0, 0};

// Counts the entries of a map field without knowing its exact type: the three casts are tried in
// turn and the first that fits gives the size. A missing field or another type counts as 0, so a
// map of a new type would drop out of the upgrade check in buildProperties.
std::size_t propMapSize(const PropertyBag& bag, PropertyBag::Field field) {
    auto it = bag.find(field);
    if (it == bag.end()) return 0;
    if (const auto* map = core::fieldCast<AmfMap<int>>(&it->second)) return map->size();
    if (const auto* map = core::fieldCast<AmfLongMap<std::string>>(&it->second)) return map->size();
    if (const auto* map = core::fieldCast<AmfLongMap<int>>(&it->second)) return map->size();
    return 0;
}

std::shared_ptr<GUILabel> propLabel(const std::string& text, bool bold, const cocos2d::ccColor3B& colour) {
    auto label =
        GUILabel::create(text, bold ? Gui::getNormalBoldFontPath() : Gui::getNormalFontPath(), 0, 0, false);
    if (label) label->setColor(colour);
    return label;
}

}  // namespace

// Rebuilds the whole column from the card's current members, so the template id, item, buff,
// offer, lot, place and state must be set before the call. Facts are tested one after another and
// add a row only when they have something to tell. At the end the column is opened or closed by
// whether it has children.
void GUIItemInfo::buildProperties() {
    GUIFrame& column = *m_descriptionFrame;
    column.removeAllChildren(true);
    // The expiry time and its label belong together. Both are cleared along with the rows, so a
    // card without a time row keeps neither the previous item's time nor a pointer to its removed
    // label.
    m_expireTime = 0.0;
    m_lifetimeLabel.reset();

    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(m_itemTplId);
    UserVO* user = world->getUserVO();
    if (!tpl || !user) {
        if (column.getChildCount() > 0)
            column.open();
        else
            column.close();
        return;
    }
    const PropertyBag& f = tpl->m_fields;
    const cocos2d::ccColor3B standart = Gui::getNamedColor("standart");
    const bool hasItem = !m_item.isEmpty();

    // One fact is one full-width row with the name and the value as its two children. The column's
    // child count at that moment is passed along with the row, so rows get rising numbers in the
    // order of the calls below.
    auto addRow = [&](const std::string& name, const std::shared_ptr<GUIWidget>& value, bool bold,
                      const cocos2d::ccColor3B& colour) {
        auto row = GUIFrame::create(column.getInnerWidth(), 0);
        row->setAutoHeight(true);
        row->setLayout(kLayoutJustified, 0);
        row->addChild(propLabel(name, bold, colour), 0.f, 0);
        row->addChild(value, 0.f, 0);
        column.addChild(row, 0.f, column.getChildCount());
    };
    auto addLine = [&](const std::string& text, bool bold, const cocos2d::ccColor3B& colour) {
        column.addChild(propLabel(text, bold, colour), 0.f, column.getChildCount());
    };
    auto textValue = [&](const std::string& text, bool bold, const cocos2d::ccColor3B& colour) {
        return std::shared_ptr<GUIWidget>(propLabel(text, bold, colour));
    };
    auto moneyValue = [](int amount, bool real) {
        auto money = GUIMoney::create(false, false, nullptr);
        if (real)
            money->setReal(amount);
        else
            money->setMoney(amount, true);
        // The card's light face carries the dark captions beside the figures: they get their plate.
        money->addPlate();
        return std::shared_ptr<GUIWidget>(money);
    };

    // The slot decides whose level and class the item is measured against. An unknown slot leaves
    // both flags false, which means the player's own values. If a slot has both masks, the dragon
    // wins, because it is tested first below.
    const Slot* slot = world->getSlot(f.getInt(ItemTplBase::kSlotId));
    const bool dragon = slot && slot->getDragonMask() != 0;
    const bool dragonform = slot && slot->getDragonFormMask() != 0;

    // Level.
    const int level = f.getInt(ItemTplBase::kLevel);
    if (level != 0) {
        // The alarm needs a strictly lower level: for an item of level 12, an owner at 11 gets a
        // bold red row and an owner at 12 a plain one. A required level of 0 means no requirement
        // and adds no row.
        const int own = dragon ? user->getDragon().getLevel() : user->getLevel();
        const bool alarm = own < level;
        auto value = propLabel(std::string(), alarm, alarm ? kPropRed : standart);
        if (value) value->setText(Utils::intToString(level));
        addRow(localizeCopy(dragon ? "Уровень дракона" : "Уровень"), value, alarm, alarm ? kPropRed : standart);
    }
    // Class.
    const int trendId = f.getInt(ItemTplBase::kTrend);
    if (trendId != 0)
        if (const Trend* trend = world->getTrend(trendId)) {
            // The settings hold the name of the attribute, not its value. A player whose attribute
            // of that name is above 0 gets no class alarm.
            const std::string& mixAttr = world->getSettings().m_fields.getString(kPropMixTrendAttr);
            const bool mix = user->getAttr(mixAttr) > 0;
            const int own = dragon       ? user->getDragon().getTrend()
                            : dragonform ? user->getDragonformTrend()
                                         : user->getTrend();
            const char* name = dragon ? "Класс дракона" : dragonform ? "Класс нефилима" : "Класс";
            // An own class of 0 counts as not chosen and raises no alarm. With a required class of
            // 3, an own class of 2 turns the row red, while 0, 3 or the mix attribute leaves it in
            // the standard colour.
            const bool alarm = !mix && own != 0 && own != trendId;
            const cocos2d::ccColor3B colour = alarm ? kPropRed : standart;
            addRow(localizeCopy(name), textValue(trend->m_fields.getString(kPropTitle), alarm, colour), alarm,
                   colour);
        }
    // Recommended class.
    const int recommended = f.getInt(kPropRecommendedTrend);
    if (recommended != 0)
        if (const Trend* trend = world->getTrend(recommended))
            addRow(localize("Рекомендуемый класс"), textValue(trend->m_fields.getString(kPropTitle), false, standart),
                   false, standart);
    // Kind.
    const int kindId = f.getInt(ItemTplBase::kKindId);
    if (kindId != 0)
        if (const ItemKind* kind = world->getItemKind(kindId))
            addRow(localize("Вид предмета"), textValue(kind->m_fields.getString(kPropTitle), false, standart), false,
                   standart);
    // Price.
    if (m_state == GUIItemInfoState::Info) {
        // The price row belongs to the viewing state; when selling or buying, configureCountPicker
        // hands the unit price to the count picker instead.
        const PropertyBag& offer = m_npcItem.m_fields;
        const int badge = offer.getInt(NpcItem::kBadge);
        // The store's offer replaces the template's price when it has an id and either the card
        // was asked to show it or it is priced in badges. Once this branch is taken, an offer
        // price of 0 or less gives no row at all: the template's price is not a fallback.
        if (offer.getInt(NpcItem::kId) != 0 && (m_showNpcPrice || badge != 0)) {
            const int price = offer.getInt(NpcItem::kPrice);
            if (price > 0) {
                std::shared_ptr<GUIWidget> value;
                if (badge != 0)
                    value = GUIBadge::create(badge, price, false);
                else
                    value = moneyValue(price,
                                       offer.getInt(NpcItem::kMoneyType) == world->getEnumValue("moneyType", "real"));
                addRow(localize("Цена"), value, false, standart);
            }
        } else {
            const int price = f.getInt(kPropPrice);
            const int realPrice = f.getInt(kPropRealPrice);
            // If the template has both prices, the real one is shown and the other is dropped. The
            // hide flag suppresses both.
            if ((price != 0 || realPrice != 0) && !f.getBool(kPropHidePrice))
                addRow(localize("Цена"), realPrice != 0 ? moneyValue(realPrice, true) : moneyValue(price, false),
                       false, standart);
        }
    }
    // Volume.
    const int weight = f.getInt(kPropWeight);
    if (weight != 0) addRow(localize("Объем"), textValue(Utils::intToString(weight), false, standart), false, standart);
    // Time left.
    const char* caption = nullptr;
    // The item's own expiry goes before that of the buff, and the caption tells which one was
    // taken. A null caption afterwards means that neither has an expiry.
    if (hasItem && m_item.getExpireTime() > 0) {
        m_expireTime = m_item.getExpireTime();
        caption = "Оставшееся время жизни";
    } else if (m_buff.getId() != 0 && m_buff.getExpireTime() > 0) {
        m_expireTime = m_buff.getExpireTime();
        caption = "Истекает через";
    }
    if (caption) {
        const double now = Utils::serverTime();
        // The label is kept in a member as well as in the row, so the remaining time can still be
        // reached after this method returns. m_expireTime holds the moment of expiry, not the
        // seconds left; those are worked out against the server's time.
        m_lifetimeLabel = propLabel(Utils::formatDuration(Utils::secondsUntil(m_expireTime, now), false, 2), false,
                                    standart);
        addRow(localize(caption), m_lifetimeLabel, false, standart);
    }
    // Lifetime of such items.
    const double validity = f.getDouble(kPropValidity);
    // NaN counts as a set lifetime here and gets a row too. The value passes through serverInt
    // before it is formatted.
    if (validity != 0 || std::isnan(validity))
        addRow(localize("Время жизни"),
               textValue(Utils::formatDuration(Utils::serverInt(validity), false, 2),
                         false, standart),
               false, standart);
    // Upgradability.
    if (hasItem) {
        // With an enchant slot group, the item can be improved while its two enchant maps together
        // hold fewer entries than the group has slots: 1 + 1 entries against 3 slots is
        // upgradable, 2 + 1 is not. Without a group, the answer is whether the world knows an
        // upgrade for the item's template.
        bool upgradable = false;
        const ItemTpl* own = world->getItemTpl(m_item.getItemTplId());
        const EnchantSlotGroup* group =
            own ? world->getEnchantSlotGroup(own->m_fields.getInt(ItemTplBase::kEnchantSlotGroupId)) : nullptr;
        if (group) {
            const PropertyBag& enchants = m_item.getEnchantsInfo().m_fields;
            upgradable = propMapSize(enchants, kPropEnchants) + propMapSize(enchants, kPropEnchants2) <
                         propMapSize(group->m_fields, EnchantSlotGroup::kSlots);
        } else {
            upgradable = world->findItemUpgrades(m_item.getItemTplId());
        }
        if (upgradable) addLine(localize("Предмет можно улучшить"), true, Gui::getNamedColor("green"));
    }
    // Transfer.
    const bool tradable = hasItem ? m_item.getTradable() : f.getBool(ItemTplBase::kTradable);
    if (!tradable)
        addLine(localize("Предмет нельзя передать!"), true, kPropRed);
    else if (hasItem && m_item.getBindOnEquip())
        addLine(localize("Становится непередаваемым при одевании"), false, kPropRed);
    // Clan item.
    if (hasItem && m_item.getClanItem() != 0) addLine(localize("Клановый предмет!"), true, kPropRed);
    // Auction.
    const int count = m_item.getPlace(m_place);
    if (m_place == "auction" && count > 0) {
        addLine(localize("Предмет выставлен на аукцион"), true, kPropBlue);
        const std::string& seller = m_lot.getUser().m_fields.getString(kPropSellerNick);
        if (!seller.empty()) addRow(localize("Продавец"), textValue(seller, false, standart), false, standart);
        addRow(localize("Количество"), textValue(Utils::intToString(count), false, standart), false, standart);
        // The lot's price covers the whole stack and is split by integer division, which drops the
        // remainder: 100 for 3 pieces is shown as 33. The buyout below is split in the same way.
        if (m_lot.getPrice() > 0)
            addRow(localize("Цена за шт. (ставка)"), moneyValue(m_lot.getPrice() / count, false), false, standart);
        if (m_lot.getBuyout() > 0) {
            const int each = m_lot.getBuyout() / count;
            std::shared_ptr<GUIWidget> value;
            if (m_lot.getBadge() != 0)
                value = GUIBadge::create(m_lot.getBadge(), each, false);
            else
                value = moneyValue(each, false);
            addRow(localize("Цена за шт. (выкуп)"), value, false, standart);
        }
    }
    // Addressee.
    const std::string& nick = m_item.getTarget().m_fields.getString(kPropTargetNick);
    if (!nick.empty()) {
        // While the interface is hidden for a battleground, a fixed word stands in for the
        // addressee's nick. The line itself stays, so the player still sees that the item is meant
        // for somebody.
        const std::string name = user->isInterfaceHiddenForBg() ? localize("Морок") : nick;
        addLine(formatString(localize("Для игрока: %s"), name), true, kPropDarkRed);
    }

    if (column.getChildCount() > 0)
        column.open();
    else
        column.close();
}
