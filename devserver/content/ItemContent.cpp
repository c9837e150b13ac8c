// The items: classes, kinds, slots and the generated templates, the enchantments, collections,
// action scrolls, party loot, equipment services and fashions.

#include "devserver/content/WorldTables.h"

#include <iterator>
#include <utility>

#include "devserver/content/AchievementFacts.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/AreaItemFacts.h"
#include "devserver/content/CollectionFacts.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/EffectFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"

namespace qm::devcontent::tables {

namespace {

/// The generated slots in their order: the right hand, the body, the head.
struct SlotRow {
    // The player-facing name of the slot, written as is into the "slots" table by buildItems.
    const char* title;
    int id;  // also the slot's "slotMask" value
    // Bits of the body parts the slot dresses, 0 when it dresses none. The same kPartBody and
    // kPartHead values are the codes of the "parts" table, so both sides must change together.
    int parts;
};
// An ItemSpec's slot number is a 1-based index into this array, with 0 meaning an item that is not
// worn: slot 2 reads kSlotRows[1], the body. The position also becomes the slot's "order" in
// buildItems, so reordering the rows changes which slot each wearable spec goes into, not only the
// display order.
const SlotRow kSlotRows[] = {
    {"Правая рука", kSlotHand, 0}, {"Тело", kSlotBody, kPartBody}, {"Голова", kSlotHead, kPartHead}};

// Short names such as this one serve as case labels in repeatedItemTemplate, so they have to stay
// compile-time constants.
constexpr int kPotionTpl = kPotionItemTpl;
/// The served "weight" of the morok item (two units fill the moroks belt, a third does not fit);
/// every other generated template weighs 1.
constexpr int kMorokItemWeight = 4;
constexpr int kTwoHandedTpl = kTwoHandedItemTpl;

/// A belt potion cast in a fight: at the player, in the potions' group, ending the turn.
void addPotionFightFields(Amf& item) {
    // The spell group is an object keyed by the group's id written as a string, with the number of
    // rounds as the value. The two potions get the same group id here, which puts them in one
    // group.
    Amf groups = object();
    groups[std::to_string(kPotionSpellGroupId)] = kPotionGroupRounds;
    item["spellTargetType"] = kSpellTargetSelf;
    item["spellGroup"] = std::move(groups);
    item["spellFinishTurn"] = true;
    // The animation field is present but empty, unlike the spells' templates below, which name
    // kFightSpellAnim.
    item["spellAnim"] = "";
}

/// The generated template of the id, or its repeat in a larger world.
Amf repeatedItemTemplate(int id) {
    // Wraps the id round the spec table, keeping it 1-based. With 10 specs, id 10 gives 9 % 10 + 1
    // = 10, id 11 gives 10 % 10 + 1 = 1 and id 25 gives 5. The id has to be at least 1, since 0
    // would give specId 0 and an index of -1; itemTemplateAt rejects smaller ids before calling.
    const int specId = (id - 1) % static_cast<int>(std::size(kItems)) + 1;
    const ItemSpec& spec = kItems[specId - 1];
    // A repeat gets its own id appended to the title, so it can be told from the item it repeats.
    // With 10 specs, id 11 is the first title followed by " 11", while its description keeps the
    // bare title.
    const std::string title = id <= static_cast<int>(std::size(kItems))
                                  ? std::string(spec.title)
                                  : std::string(spec.title) + " " + std::to_string(id);
    // The id and title belong to the template itself, but everything else comes from the spec,
    // including the picture path and the morok weight, which go by specId. Only items with no slot
    // stack; wearables carry their own durability and stay single.
    Amf item = plain({{"id", id},
                      {"title", title},
                      {"picture", itemPicturePath(specId)},
                      {"description", "Описание: " + std::string(spec.title) + "."},
                      {"kindId", spec.kind},
                      {"level", spec.level},
                      {"quality", itemQuality(spec)},
                      {"trend", itemTrend(spec)},
                      {"weight", specId == kMorokItemTpl ? kMorokItemWeight : 1},
                      {"tradable", true},
                      {"stacked", spec.slot == 0}});
    // A generated template has either a "realPrice" or a "price", not both. The test is on specId,
    // so the repeats of this spec in a larger world are sold for real money as well.
    if (specId == kRealPriceTpl)
        item["realPrice"] = 15;
    else
        item["price"] = spec.price;
    // Slot, durability, repair cost and skills are written for wearables only; other items lack
    // these fields altogether instead of holding zeros.
    if (spec.slot != 0) {
        item["slotId"] = kSlotRows[spec.slot - 1].id;
        item["maxDurability"] = kWearableMaxDurability;
        item["repairCost"] = kRepairCost;
        Amf skills = object();
        // Skills grow with the spec's level: a level 3 item gets 6 strength and 3 defence. The
        // casts store them as doubles, as buildEnchanting does with the metas' skills.
        skills["Сила"] = static_cast<double>(spec.level * 2);
        skills["Защита"] = static_cast<double>(spec.level);
        item["skills"] = std::move(skills);
        const ItemPackFacts pack = itemPack(specId);
        // The field is left out when itemPack gives no path for this spec, so its presence alone
        // says that the item has a pack.
        if (!pack.path.empty()) item["packMobile"] = pack.path;
    }
    // The special fields are chosen by specId, so a repeat in the larger world behaves like the
    // item it repeats. A feature meant for the first copy alone has to be tested on the id
    // instead, as itemTemplateAt does for the spell item.
    switch (specId) {
        case kPotionTpl:
            item["usable"] = true;
            item["fightUsable"] = true;
            item["toBelt"] = true;
            // The auto-use group is the one field that sets this potion apart from the second one
            // below; their belt and fight fields are the same.
            item["autoUseGroupId"] = kPotionAutoUseGroupId;
            addPotionFightFields(item);
            break;
        case kSecondPotionItemTpl:
            item["usable"] = true;
            item["fightUsable"] = true;
            item["toBelt"] = true;
            addPotionFightFields(item);
            break;
        case kMorokItemTpl:
            item["morok"] = true;
            break;
        case kEffectTpl:
            item["effectDescription"] = "Открывает скрытое на 10 минут.";
            break;
        case kTwoHandedTpl:
            item["weaponType"] = kDoubleHand;
            // The path is built from specId, so the repeats of the two-handed item share one worn
            // picture and need no files of their own.
            item["wPicture"] = "files/items/" + std::to_string(specId) + "_w.png";
            // The two-handed item takes the same enchant slot group as the enchantable helmet;
            // buildItems writes that group's row.
            item["enchantSlotGroupId"] = kHelmetSlotGroupId;
            break;
        case kEnchantableTpl:
            item["enchantSlotGroupId"] = kHelmetSlotGroupId;
            break;
        case kChargedTpl:
            item["maxCharge"] = kChargedMaxCharge;
            break;
        case kValidityTpl:
            item["validity"] = kValiditySeconds;
            break;
        default:
            break;
    }
    return item;
}

/// A fight spell's item template, with its served spell picture (the spells bar's cell is clicked
/// on its picture).
Amf fightItemTemplate(const FightSpellFact& spell) {
    // Keyed by the group's id as a string, with the rounds as the value, in the same form as the
    // potions' groups.
    Amf groups = object();
    groups[std::to_string(spell.groupId)] = spell.groupRounds;
    // Level, quality and trend are fixed at 1, and so are the target (the opponent) and the end of
    // the turn. Only the id, title, mana, group and pictures come from the fact row; a spell that
    // needs another target or a free cast belongs among the bar spells, whose template reads both
    // from its row.
    return plain({{"id", spell.itemTplId},
                  {"title", spell.title},
                  {"kindId", kSpellKindId},
                  {"level", 1},
                  {"quality", 1},
                  {"trend", 1},
                  {"pictureSpell", spellPicturePath(spell.itemTplId)},
                  {"spellManaCost", spell.mana},
                  {"spellDmgType", kDmgTypePhysical},
                  {"spellTargetType", kSpellTargetOpp},
                  {"spellFinishTurn", true},
                  {"spellGroup", groups},
                  {"spellAnim", kFightSpellAnim}});
}

/// A spell of the spells bar's item template, with its served spell picture.
Amf barSpellItemTemplate(const BookSpellFact& spell) {
    // Differs from fightItemTemplate in what the row decides: the level, the target and whether
    // the cast ends the turn. The picture is also given twice, as "picture" and as "pictureSpell".
    Amf groups = object();
    groups[std::to_string(spell.groupId)] = spell.groupRounds;
    return plain({{"id", spell.itemTplId},
                  {"title", spell.title},
                  {"kindId", kSpellKindId},
                  {"level", spell.level},
                  {"quality", 1},
                  {"trend", 1},
                  {"picture", spellPicturePath(spell.itemTplId)},
                  {"pictureSpell", spellPicturePath(spell.itemTplId)},
                  {"spellManaCost", spell.mana},
                  {"spellDmgType", kDmgTypePhysical},
                  {"spellTargetType", spell.targetType},
                  {"spellFinishTurn", spell.finishTurn},
                  {"spellGroup", groups},
                  {"spellAnim", kFightSpellAnim}});
}

/// The personal resurrection's template: aimed at the character itself.
Amf resurrectItemTemplate() {
    // Has no mana cost, damage type, group or animation, and casting it does not end the turn, so
    // the character can still act after it.
    return plain({{"id", kResurrectItemTpl},
                  {"title", kResurrectTitle},
                  {"kindId", kSpellKindId},
                  {"level", 1},
                  {"quality", 1},
                  {"trend", 1},
                  {"pictureSpell", spellPicturePath(kResurrectItemTpl)},
                  {"spellTargetType", kSpellTargetSelf},
                  {"spellFinishTurn", false}});
}

}  // namespace

/// The enchant window's metas, the helmet's "+1" form, the ore of its upgrade, the upgrades with
/// their ingredients and the survival mode's setting (off).
void buildEnchanting(std::map<std::string, Amf>& t, const Records& r) {
    // The metas share kEnchantKindId with the enchantments of buildEquipmentServices, which is
    // also where that kind's row is written. Building the metas without that step leaves their
    // kind id without a row.
    for (const SocketMetaFacts& meta : kSocketMetas) {
        Amf skills = object();
        skills[meta.skill] = static_cast<double>(meta.skillValue);
        Members fields = {
            {"level", meta.level}, {"enchantSlot", meta.slot}, {"enchantTrendMask", meta.trendMask},
            {"skills", skills},    {"stacked", true},          {"weight", 1},
            {"price", meta.price}};
        // A requirement is optional: a row without an attribute name gets no
        // "enchantAttrRequirements" field at all, instead of an empty object.
        if (meta.requiredAttr) {
            Amf requirements = object();
            requirements[meta.requiredAttr] = meta.requiredValue;
            fields.push_back({"enchantAttrRequirements", requirements});
        }
        put(t["itemTpls"], meta.itemTplId,
            simpleItemTemplate(meta.itemTplId, kEnchantKindId, meta.title, meta.description, fields));
    }
    // The upgraded helmet starts as a freshly built copy of the base template, so this step does
    // not depend on buildItems having filled "itemTpls". Whatever is not overwritten below stays
    // as in the base: slot, durability, price, description and enchant slot group.
    Amf upgraded = repeatedItemTemplate(kEnchantableTpl);
    upgraded["id"] = kUpgradedHelmetItemTpl;
    upgraded["title"] = upgraded.get("title").toString() + kUpgradedTitleSuffix;
    // Only the "level" field goes up. The skills were worked out from the spec's level when the
    // copy was made: a level 3 base gives a level 4 helmet that still has 6 strength and 3
    // defence.
    upgraded["level"] = upgraded.get("level").toInt() + 1;
    upgraded["picture"] = itemPicturePath(kUpgradedHelmetItemTpl);
    put(t["itemTpls"], kUpgradedHelmetItemTpl, std::move(upgraded));
    put(t["itemTpls"], kUpgradeOreItemTpl,
        simpleItemTemplate(kUpgradeOreItemTpl, kMaterialKindId, kUpgradeOreTitle,
                           "Нужна кузнецу для улучшения шлема.",
                           {{"weight", 1}, {"stacked", true}, {"price", 2}}));
    // Ingredient rows are numbered on their own from this first id, in the order of kItemUpgrades,
    // and do not share the upgrades' ids. Inserting an upgrade with an ingredient in the middle of
    // that array shifts the ingredient ids after it.
    int ingredientId = kFirstUpgradeIngredientId;
    for (const ItemUpgradeFacts& upgrade : kItemUpgrades) {
        put(t["itemUpgrades"], upgrade.id,
            r.make("itemUpgrades", {{"id", upgrade.id},
                                    {"itemTplId", upgrade.itemTplId},
                                    {"order", upgrade.order},
                                    {"toItemTplId", upgrade.toItemTplId},
                                    {"price", upgrade.price},
                                    {"moneyType", upgrade.moneyType},
                                    {"admin", upgrade.admin}}));
        // An ingredient template of 0 marks an upgrade paid with money alone. Skipping before the
        // increment keeps the ids without gaps: if the first of three upgrades has no ingredient,
        // the other two take the first id and the next one.
        if (upgrade.ingredientTplId == 0) continue;
        put(t["itemUpgradeIngredients"], ingredientId,
            r.make("itemUpgradeIngredients", {{"id", ingredientId},
                                              {"itemUpgradeId", upgrade.id},
                                              {"order", 1},
                                              {"itemTplId", upgrade.ingredientTplId},
                                              {"amount", upgrade.ingredientAmount}}));
        ++ingredientId;
    }
    // The settings table maps a setting's name straight to its value, so the value is taken out of
    // the made record instead of storing the record as a row.
    t["settings"]["survival"] = r.make("settings", {{"survival", 0.0}}).get("survival");
}

// Fills the dictionaries first (categories, types, subtypes, kinds, qualities, trends, slots),
// then the item templates that refer to them by id. Other steps build on its rows:
// buildEquipmentServices adds texts to the slots written here, and the kinds of buildUniqueItem
// and buildEquipmentServices use the category ids 1 and 2.
void buildItems(Tables& t, const Records& r, const WorldSize& w) {
    // The size of the world changes only how many item templates are generated; the other tables
    // filled here are the same in both sizes.
    const bool large = w.large;
    // Item classes.
    put(t["itemCategories"], 1, plain({{"id", 1}, {"title", "Снаряжение"}}));
    // Category 2 holds the consumables; the enchantments' kind in buildEquipmentServices names it
    // by this number.
    put(t["itemCategories"], 2, plain({{"id", 2}, {"title", "Расходные"}}));
    for (int id = 1; id <= 2; ++id)
        t["itemCategories"][std::to_string(id)]["bigPicture"] = itemCategoryPicturePath(id);
    // Indexed by id - 1, and the ids 1 to 3 double as the display order. The gift subtype below
    // refers to type 3 by number, so the order of these titles matters.
    const char* const typeTitles[] = {"Оружие", "Доспехи", "Зелья"};
    for (int id = 1; id <= 3; ++id)
        put(t["itemTypes"], id, plain({{"id", id}, {"order", id}, {"title", typeTitles[id - 1]}}));
    // The item types' big pictures (the tabs of the location's items).
    for (int id = 1; id <= 3; ++id)
        t["itemTypes"][std::to_string(id)]["bigPicture"] = itemTypePicturePath(id);
    // One spec row yields both a subtype and a kind under the same id, its 1-based position. Rows
    // added in the middle of kItemKinds therefore renumber both tables.
    for (int id = 1; id <= static_cast<int>(std::size(kItemKinds)); ++id) {
        // kItemSubtypeOrders and kItemSubtypeTitles are read with the same index, so each must
        // have an entry for every row of kItemKinds.
        const ItemKindSpec& kind = kItemKinds[id - 1];
        put(t["itemSubtypes"], id,
            plain({{"id", id},
                   {"order", kItemSubtypeOrders[id - 1]},
                   {"typeId", kind.type},
                   {"title", kItemSubtypeTitles[id - 1]},
                   {"bigPicture", itemSubtypePicturePath(id)}}));
        // Here the kind's id is also its subtype's id, which is why the reputation group is looked
        // up by it; the extra kinds below pass their subtypeId for the same lookup.
        put(t["itemKinds"], id,
            r.make("itemKinds", {{"id", id},
                                 {"title", kind.title},
                                 {"subtypeId", id},
                                 {"categoryId", kind.categoryId},
                                 {"groupId", reputationItemGroupOfKind(id)}}));
    }
    // The other kinds (the axe's, the wand's, the scroll's, the amulet's, the materials', ...);
    // those in a subtype of kItemKinds share its reputation group.
    for (const ExtraItemKindSpec& kind : kExtraItemKinds)
        put(t["itemKinds"], kind.id,
            r.make("itemKinds", {{"id", kind.id},
                                 {"title", kind.title},
                                 {"subtypeId", kind.subtypeId},
                                 {"categoryId", kind.categoryId},
                                 {"groupId", reputationItemGroupOfKind(kind.subtypeId)}}));
    // These subtypes carry explicit ids, orders and types in their rows, so their ids must stay
    // clear of the positions 1 to size(kItemKinds) used above and of kGiftSubtypeId.
    for (const ExtraItemSubtypeSpec& subtype : kExtraItemSubtypes)
        put(t["itemSubtypes"], subtype.id,
            plain({{"id", subtype.id},
                   {"order", subtype.order},
                   {"typeId", subtype.typeId},
                   {"title", subtype.title},
                   {"bigPicture", itemSubtypePicturePath(subtype.id)}}));
    // The gift subtype of the store's gifts tab: no kind of its own.
    put(t["itemSubtypes"], kGiftSubtypeId,
        plain({{"id", kGiftSubtypeId},
               {"order", kGiftSubtypeId},
               {"typeId", 3},
               {"title", "Подарки"},
               {"bigPicture", itemSubtypePicturePath(kGiftSubtypeId)}}));
    // In these two rows the code equals the id. The fight and spell templates name quality 1 by
    // number, and the effects' elixirs name quality 2.
    put(t["qualities"], 1, plain({{"id", 1}, {"title", "Обычное"}, {"code", 1}, {"color", "#5A4020"}, {"repRankColor", "#8C8C8C"}}));
    put(t["qualities"], 2, plain({{"id", 2}, {"title", "Редкое"}, {"code", 2}, {"color", "#3C78FF"}, {"repRankColor", "#3C78FF"}}));
    put(t["trends"], 1, plain({{"id", 1}, {"title", "Воин"}, {"code", 1}}));
    // Gives the first trend the instant kill spell under the list key "0". The second trend gets
    // no such list.
    t["trends"]["1"]["spellItemTpls"]["0"] = kInstantKillSpellItemTpl;
    put(t["trends"], 2, plain({{"id", 2}, {"title", "Чародей"}, {"code", 2}}));
    core::Amf enchantSlots = object();
    // The group lists the slots by 1-based position as string keys: the first entry of
    // kEnchantSlots goes under "1". The values are slot codes, not ids.
    for (std::size_t i = 0; i < std::size(kEnchantSlots); ++i) enchantSlots[std::to_string(i + 1)] = kEnchantSlots[i].code;
    put(t["enchantSlotGroups"], kHelmetSlotGroupId,
        plain({{"id", kHelmetSlotGroupId}, {"title", kHelmetSlotGroupTitle}, {"slots", enchantSlots}}));
    // This table is keyed by the slot's code, unlike most tables here, which go by numeric id. The
    // group above stores codes, so a code read from it finds its row directly.
    for (const EnchantSlotFacts& slot : kEnchantSlots)
        t["enchantSlots"][slot.code] = plain({{"id", slot.id},
                                              {"title", slot.title},
                                              {"code", slot.code},
                                              {"order", slot.order},
                                              {"backPicture", enchantSlotPicturePath(slot.code, false)},
                                              {"backPictureBig", enchantSlotPicturePath(slot.code, true)}});
    // A slot's id is its "slotMask" value: a worn item carries it as its slot, which the player's
    // model looks slots up by and the fighters read as the mask (the right hand is a weapon slot,
    // the body and the head dress the parts of their "parts" bits).
    for (int order = 1; order <= 3; ++order) {
        // The 1-based position in kSlotRows gives both the row and its display order; these three
        // take orders 1 to 3.
        const SlotRow& row = kSlotRows[order - 1];
        put(t["slots"], row.id,
            plain({{"id", row.id},
                   {"mask", row.id},
                   {"parts", row.parts},
                   {"order", order},
                   {"title", row.title}}));
    }
    // One row per other slot the hero's paper doll shows (the tool slot and the doll's own
    // slots), after the generated ones; they dress no parts.
    {
        // Display titles by the slot's internal name. Keys are std::string so that a lookup
        // compares the text of the name and not its address.
        const std::map<std::string, const char*> titles = {
            {"tool", "Инструмент"}, {"leftHand", "Левая рука"}, {"ring1", "Кольцо"}, {"ring2", "Кольцо"},
            {"bag1", "Сумка"}, {"mech", "Механизм"}, {"bag2", "Сумка"}, {"morok1", "Морок"},
            {"belt1", "Пояс"}, {"morok2", "Морок"}, {"belt2", "Пояс"}, {"ear1", "Серьга"},
            {"ear2", "Серьга"}, {"brace", "Браслет"}, {"boot", "Сапоги"}, {"glove", "Перчатки"},
            {"shoulder", "Наплечники"}, {"regal1", "Регалия"}, {"accessory", "Аксессуар"},
            {"trousers", "Поножи"}, {"amulet", "Амулет"}, {"neck", "Цепь"}, {"regal2", "Регалия"}};
        // Continues the numbering of the three generated slots. The increment comes before the
        // use, so the tool slot gets order 4 and the first row of kHeroSlotFacts gets 5.
        int order = 3;
        const auto slotRow = [&](const char* name, int mask) {
            // A name with no title here falls back to the name itself, so a slot added to
            // kHeroSlotFacts still gets a row, shown under its internal name.
            const auto title = titles.find(name);
            put(t["slots"], mask,
                plain({{"id", mask},
                       {"mask", mask},
                       {"parts", 0},
                       {"order", ++order},
                       {"title", title != titles.end() ? title->second : name}}));
        };
        // Placed before the loop so that the tool comes right after the generated slots; each call
        // advances the shared order counter, so the sequence of calls is the order on show.
        slotRow("tool", kSlotTool);
        for (const HeroSlotFacts& slot : kHeroSlotFacts) slotRow(slot.name, slot.mask);
    }
    // The codes are the same bits that the slots' "parts" values are made of, which is how a slot
    // leads to the parts it dresses.
    put(t["parts"], 1, plain({{"id", 1}, {"code", kPartBody}}));
    put(t["parts"], 2, plain({{"id", 2}, {"code", kPartHead}}));
    // Incremented before each use: the male skeleton gets id 1 and the female id 2, by the order
    // of the list in the loop.
    int skeletonId = 0;
    for (int gender : {kMale, kFemale})
        put(t["skeletons"], ++skeletonId,
            r.make("skeletons",
                   {{"gender", gender}, {"type", 0}, {"fileAndroid", skeletonFilePath(gender)}}));

    Amf& items = t["itemTpls"];
    // The loop must use the same `large` value for the count and for itemTemplateAt, which checks
    // the id against that count again.
    const int itemCount = itemTemplateCount(large);
    for (int id = 1; id <= itemCount; ++id) {
        // An undefined result means that the id lies in a block kept for fight or bar spells. Such
        // ids are skipped, leaving gaps in the table instead of empty rows.
        Amf item = itemTemplateAt(id, large);
        if (!item.isUndefined()) put(items, id, std::move(item));
    }
    // Put by their own ids, because the loop above stops at itemCount and a spell's id may lie
    // beyond it. Going through itemTemplateAt keeps a single source for these templates: an id the
    // loop did reach is written again with the same content.
    for (const FightSpellFact& spell : kFightSpells)
        put(items, spell.itemTplId, itemTemplateAt(spell.itemTplId, large));
    for (const BookSpellFact& spell : kBarSpells)
        put(items, spell.itemTplId, itemTemplateAt(spell.itemTplId, large));
    put(items, kStoneSkinItemTpl, itemTemplateAt(kStoneSkinItemTpl, large));

    // Needs its own step for the same reason as the spells: its id comes from a constant and need
    // not fall within the generated range.
    put(items, kResurrectItemTpl, itemTemplateAt(kResurrectItemTpl, large));
    // The buff item of the starting character's timed buff.
    put(items, kStartBuffItemTpl,
        simpleItemTemplate(kStartBuffItemTpl, kEffectKindId, "Благословение странника",
                           "Описание: Благословение странника.", {{"dropPrice", kStartBuffDropPrice}}));

    // The item card's templates: a hidden price, a recommended class, and one whose items bind
    // when worn (the flag is the items' own, set by the double when it makes them).
    put(items, kHiddenPriceTpl,
        simpleItemTemplate(kHiddenPriceTpl, kCasketKindId, "Тайный ларец",
                           "Цена этого ларца известна лишь торговцам.",
                           {{"price", 40}, {"hidePrice", true}, {"tradable", true}, {"weight", 1}}));
    // The recommended class is a field of its own, "recomendedTrend"; its spelling is part of the
    // key and has to be kept.
    put(items, kRecommendedTpl,
        simpleItemTemplate(
            kRecommendedTpl, kStaffKindId, "Посох ученика", "Посох для тех, кто учится магии.",
            {{"price", 20}, {"recomendedTrend", kRecommendedTrend}, {"tradable", true}, {"weight", 1}}));
    put(items, kBindOnEquipTpl,
        simpleItemTemplate(kBindOnEquipTpl, kRingKindId, "Перстень клятвы",
                           "Перстень, что признаёт одного хозяина.",
                           {{"price", 30}, {"tradable", true}, {"weight", 1}}));
    // The disposal's templates: one that may be destroyed, one that may be neither sold nor dropped.
    put(items, kDestructibleTpl,
        simpleItemTemplate(kDestructibleTpl, kCuriosKindId, "Хрупкий идол",
                           "Идол рассыпается в пыль в умелых руках.",
                           {{"price", kDestructiblePrice}, {"canDestruct", true}, {"tradable", true}, {"weight", 1}}));
    // Carries "denyDrop" and, unlike its neighbours, no "tradable" field.
    put(items, kNoDropTpl,
        simpleItemTemplate(kNoDropTpl, kSealKindId, "Печать рода", "Печать нельзя ни продать, ни выбросить.",
                           {{"price", kNoDropPrice}, {"denyDrop", true}, {"weight", 1}}));
    // The bag's weightless template.
    put(items, kNoWeightTpl,
        simpleItemTemplate(kNoWeightTpl, kCuriosKindId, "Пёрышко феникса",
                           "Невесомое перо не занимает места в сумке.",
                           {{"price", kNoWeightPrice}, {"noWeight", true}, {"tradable", true}, {"weight", 0}}));

    // The teleport item: stacked, sold for real money only, left out of the starting kit.
    put(items, kTeleportItemTpl,
        simpleItemTemplate(
            kTeleportItemTpl, kScrollKindId, "Свиток перемещения",
            "Переносит владельца в конец пути, минуя дорогу.",
            {{"weight", 1}, {"tradable", true}, {"stacked", true}, {"realPrice", kTeleportItemPrice}}));
}

// Writes the whole chain that the item hangs on: the template names its quality and kind, the kind
// names its subtype, and the subtype its type. The category is not made here: the kind points at
// row 1, written by buildItems.
void buildUniqueItem(Tables& t, const Records& r) {

    // The unique item of the global store: its quality, kind and subtype of its own.
    put(t["qualities"], kUniqueItemQualityId,
        plain({{"id", kUniqueItemQualityId}, {"title", kUniqueItemQualityTitle}, {"code", kUniqueItemQualityCode},
               {"color", kUniqueItemQualityColour}, {"repRankColor", kUniqueItemQualityColour}}));
    // The subtype takes the kind's title, so the two are shown under the same name.
    put(t["itemSubtypes"], kUniqueItemSubtypeId,
        plain({{"id", kUniqueItemSubtypeId},
               {"order", kUniqueItemSubtypeOrder},
               {"typeId", kUniqueItemTypeId},
               {"title", kUniqueItemKindTitle},
               {"bigPicture", itemSubtypePicturePath(kUniqueItemSubtypeId)}}));
    // Group 0 is given here directly instead of asking reputationItemGroupOfKind, as buildItems
    // does for its kinds.
    put(t["itemKinds"], kUniqueItemKindId,
        r.make("itemKinds", {{"id", kUniqueItemKindId}, {"title", kUniqueItemKindTitle},
                             {"subtypeId", kUniqueItemSubtypeId}, {"categoryId", 1}, {"groupId", 0}}));
    put(t["itemTpls"], kUniqueItemTpl,
        simpleItemTemplate(kUniqueItemTpl, kUniqueItemKindId, kUniqueItemTitle,
                           "Единственный в своём роде клинок.",
                           {{"quality", kUniqueItemQualityId},
                            {"uniqueItem", true},
                            {"price", kUniqueItemPrice},
                            {"weight", 1}}));
}

// ---- collections ----
/// The collection types, the collections, their parts' and rewards' templates and the coins'
/// offer group (the offers themselves are kShopOffers entries).
void buildCollections(std::map<std::string, Amf>& t, const Records& r) {
    for (const CollectionTypeFacts& type : kCollectionTypes) {
        // The fields that every type has; the three optional texts are appended below only when
        // they are not empty. An absent text must be an empty string and not a null pointer, since
        // its first character is read.
        Members fields = {{"id", type.id}, {"title", type.title}, {"order", type.order}, {"repId", type.repId}};
        if (*type.bigPicture != '\0') fields.push_back({"bigPicture", type.bigPicture});
        if (*type.picture != '\0') fields.push_back({"picture", type.picture});
        if (*type.url != '\0') fields.push_back({"url", type.url});
        put(t["collectionTypes"], type.id, r.make("collectionTypes", fields));
    }
    // Parts and rewards share this one list of templates; the collections below refer to them by
    // id. They weigh nothing.
    for (const CollectionItemTplFacts& tpl : kCollectionItemTpls)
        put(t["itemTpls"], tpl.id,
            simpleItemTemplate(tpl.id, tpl.kindId, tpl.title, tpl.description,
                               {{"quality", tpl.quality}, {"stacked", tpl.stacked}, {"weight", 0}}));
    for (const CollectionFacts& c : kCollections) {
        Amf items = object();
        // The parts are stored in an array whose unused entries have a null key; these are
        // skipped. The result maps a part's key to its item template id.
        for (const CollectionPartFacts& part : c.items)
            if (part.key) items[part.key] = part.itemTplId;
        Amf activators = object();
        // Here a template id of 0 marks an unused entry. The map runs from the template's id to
        // the number needed: an activator with template 501 and count 3 becomes "501": 3.
        for (const CollectionActivatorFacts& activator : c.activators)
            if (activator.itemTplId != 0) activators[std::to_string(activator.itemTplId)] = activator.count;
        Members fields = {{"id", c.id},
                          {"title", c.title},
                          {"collectionType", c.type},
                          {"items", items},
                          {"activators", activators},
                          {"targetItem", c.targetItem},
                          {"targetItemCnt", c.targetItemCnt},
                          {"order", c.order},
                          {"adminOnly", c.adminOnly}};
        // Like the optional texts of the types, the description of the impact is left out when
        // empty.
        if (*c.impactDesc != '\0') fields.push_back({"impactDesc", c.impactDesc});
        put(t["collections"], c.id, r.make("collections", fields));
    }
    // The group gives the coins' offers one id to share and a common "maxCnt".
    put(t["npcItemGroups"], kCoinGroupId,
        plain({{"id", kCoinGroupId}, {"maxCnt", kCoinGroupMaxCnt}, {"title", kCoinGroupTitle}}));
}

// ---- server-asked actions ----
/// The action scrolls' templates: usable from the bag, stacked (the offers are kShopOffers entries).
void buildActionScrolls(std::map<std::string, Amf>& t) {
    // The price in the template is the row's offer price, the same field of the fact that
    // describes the offer, so the figure has one source.
    for (const ActionScrollFacts& scroll : kActionScrolls)
        put(t["itemTpls"], scroll.itemTplId,
            simpleItemTemplate(
                scroll.itemTplId, kScrollKindId, scroll.title,
                "Свиток с действием: перед применением сервер спросит подтверждение.",
                {{"usable", true}, {"stacked", true}, {"weight", 0}, {"price", scroll.offerPrice}}));
}

// ---- party loot ----
/// The templates of the party loot of --party_loot.
void buildPartyLootItems(std::map<std::string, Amf>& t) {
    // Kind and quality come from each row, while weight and price are the same for the whole loot.
    for (const PartyLootFacts& loot : kPartyLootItems)
        put(t["itemTpls"], loot.itemTplId,
            simpleItemTemplate(loot.itemTplId, loot.kindId, loot.title,
                               "Добыча группы, которую делят её участники.",
                               {{"quality", loot.qualityId}, {"weight", 1}, {"price", 5}}));
}

/// The equipment services: the special effects' categories, effects and templates, the
/// enchantments with their kind and recipe, the empty slots' descriptions, one recommended item
/// and the level from which the recommendations show.
void buildEquipmentServices(std::map<std::string, Amf>& t, const Records& r) {
    for (const EffectGroupFacts& group : kEffectGroups)
        put(t["vipBuffGroups"], group.id,
            r.make("vipBuffGroups",
                   {{"id", group.id}, {"title", group.title}, {"order", group.order}, {"iconMobile", group.icon}}));
    // Each effect yields three linked rows: the "buffItems" entry, the elixir it names as
    // "articleId" and the buff item it names as "buffId". The two templates are written in the
    // same pass, so neither reference is left without a target.
    for (const EffectFacts& effect : kEffects) {
        Members fields = {{"id", effect.id},
                          {"title", effect.title},
                          {"order", effect.order},
                          {"articleId", effect.itemTplId},
                          {"buffId", effect.buffItemTplId},
                          {"vipBuffGroupsId", effect.groupId}};
        // A minimum of 0 or less means that the effect is shown at every level, so no condition is
        // written.
        if (effect.minLevel > 0) {
            // The condition is a small expression tree whose arguments are keyed "a.0", "a.1". For
            // a minimum of 5 it reads cond.ge(value.level, value.const(5)), which holds from level
            // 5 on, level 5 included.
            const Amf level = plain({{"func", "value.level"}});
            const Amf least = plain({{"func", "value.const"}, {"a.0", effect.minLevel}});
            fields.push_back({"condVisible", plain({{"func", "cond.ge"}, {"a.0", level}, {"a.1", least}})});
        }
        put(t["buffItems"], effect.id, r.make("buffItems", fields));
        put(t["itemTpls"], effect.itemTplId,
            simpleItemTemplate(effect.itemTplId, kElixirKindId, effect.title,
                               std::string("Дарует эффект «") + effect.buffTitle + "».",
                               {{"weight", 1},
                                {"stacked", true},
                                {"usable", true},
                                {"tradable", effect.tradable},
                                {"quality", 2},
                                {"price", 10}}));
        // The duration sits on the buff item, as its validity in seconds; the elixir that grants
        // it has no time limit of its own.
        put(t["itemTpls"], effect.buffItemTplId,
            simpleItemTemplate(effect.buffItemTplId, kEffectKindId, effect.buffTitle,
                               std::string("Действует эффект «") + effect.buffTitle + "».",
                               {{"validity", effect.seconds}}));
    }
    // This kind serves both the enchantments below and the socket metas of buildEnchanting.
    // Category 2 is the consumables' row of buildItems.
    put(t["itemKinds"], kEnchantKindId,
        r.make("itemKinds", {{"id", kEnchantKindId},
                             {"title", kEnchantKindTitle},
                             {"subtypeId", kGoodsSubtypeId},
                             {"categoryId", 2},
                             {"groupId", 0}}));
    for (const EnchantFacts& enchant : kEnchants)
        put(t["itemTpls"], enchant.itemTplId,
            simpleItemTemplate(enchant.itemTplId, kEnchantKindId, enchant.title,
                               "Вставляется в гнездо шлема.",
                               {{"level", enchant.level},
                                {"quality", enchant.quality},
                                {"trend", enchant.trend},
                                {"enchantSlot", enchant.slot},
                                {"enchantTrendMask", 3},
                                {"tradable", enchant.tradable},
                                {"stacked", true},
                                {"weight", 1},
                                {"price", kEnchantPrice}}));
    // The recipe makes one ruby from the crafted item's template and names the blade scheme as its
    // activator; both templates are referred to by id and are not written in this step.
    put(t["recipes"], kRubyRecipeId,
        r.make("recipes", {{"id", kRubyRecipeId},
                           {"title", std::string("Рубин мастера")},
                           {"order", 1},
                           {"itemTplId", kCraftedRubyItemTpl},
                           {"itemCnt", 1},
                           {"recipeGroupId", kBladeGroupId},
                           {"profId", kSmithProfId},
                           {"level", 1},
                           {"mastery", 0},
                           {"price", 0},
                           {"moneyType", 1},
                           {"process", 60.0},
                           {"cooldown", 0.0},
                           {"description", std::string("Изучите схему, чтобы создавать этот предмет.")},
                           {"activatorTplId", kBladeSchemeTpl},
                           {"hideMissing", false},
                           {"admin", false}}));
    // What an empty slot says: the wearable slots, the shoulders and the first ship slot.
    const auto describe = [&t](int slotId, const char* text) {
        // The slot rows have to exist already, so buildItems must run first; otherwise the texts
        // are silently left out. Without the hasKey test, indexing a missing slot could leave a
        // row holding nothing but a description.
        const std::string key = std::to_string(slotId);
        if (t["slots"].hasKey(key)) t["slots"][key]["emptyDescr"] = std::string(text);
    };
    // The three wearable masks are taken by position, so these texts rely on the order of
    // kWearSlotMasks: hand, body, head.
    describe(kWearSlotMasks[0], "Сюда берут <b>оружие</b>: мечи, секиры и посохи.");
    describe(kWearSlotMasks[1], "Сюда надевают <b>нагрудник</b>: куртку, кольчугу или латы.");
    describe(kWearSlotMasks[2], "Сюда надевают <b>шлем</b>. В шлем стихий вставляются меты.");
    // The slots table is keyed by mask, so the shoulders' mask is first found by name. The
    // comparison goes through std::string to compare the text, not the pointers.
    for (const HeroSlotFacts& slot : kHeroSlotFacts)
        if (std::string(slot.name) == "shoulder") describe(slot.mask, "Сюда надевают <b>наплечники</b>.");
    // buildItems writes no ship slots among its rows, so this text takes effect only if a row with
    // the ship slot's id was put in the table before this call.
    describe(kShipSlots[0].slotId, "Сюда ставят <b>оснастку</b> корабля.");
    // The helmet of the elements is recommended whatever its sources.
    put(t["recomendedItems"], 1, r.make("recomendedItems", {{"itemTplId", kEnchantableTpl}}));
    // Stored as a bare value under its name, in the same way as the survival setting.
    t["settings"]["recomendedItemsLevelCap"] =
        r.make("settings", {{"recomendedItemsLevelCap", 1}}).get("recomendedItemsLevelCap");
}

// Fashions and their backgrounds go to separate tables, each with its own ids and picture paths.
// Both have a price with its money type, but only fashions carry a gender.
void buildFashions(std::map<std::string, Amf>& t, const Records& r) {
    for (const FashionFacts& f : kFashions)
        put(t["fashionTpls"], f.id,
            r.make("fashionTpls", {{"id", f.id},
                                   {"title", f.title},
                                   {"order", f.order},
                                   {"unique", f.unique},
                                   {"picture", fashionPicturePath(f.id)},
                                   {"icon", fashionIconPath(f.id)},
                                   {"gender", f.gender},
                                   {"price", f.price},
                                   {"moneyType", f.moneyType}}));
    // Picture and icon are derived from the id, so a new background needs only its row here and
    // files under the matching paths.
    for (const FashionBgFacts& b : kFashionBgs)
        put(t["fashionBgTpls"], b.id,
            r.make("fashionBgTpls", {{"id", b.id},
                                     {"title", b.title},
                                     {"order", b.order},
                                     {"unique", b.unique},
                                     {"picture", fashionBgPicturePath(b.id)},
                                     {"icon", fashionBgIconPath(b.id)},
                                     {"price", b.price},
                                     {"moneyType", b.moneyType}}));
}

}  // namespace qm::devcontent::tables

namespace qm::devcontent {

using namespace tables;

// The highest generated id, not the exact number of templates: the ids in the spell blocks are
// skipped within it. With 50 specs a small world ends at 50 and a large one at 40050, where
// repeatedItemTemplate wraps round the specs.
int itemTemplateCount(bool large) {
    return static_cast<int>(std::size(kItems)) + (large ? 40000 : 0);
}

// Builds one template on demand without touching the tables, so a caller can get a single row
// without generating the rest. Named templates are tried first and the generated range last; an
// undefined Amf means that the id has no template here.
Amf itemTemplateAt(int id, bool large) {
    // The spells come before the range check because that check turns away ids of their blocks.
    // Were it first, a spell's own id would come back undefined.
    for (const FightSpellFact& spell : kFightSpells)
        if (spell.itemTplId == id) return fightItemTemplate(spell);
    for (const BookSpellFact& spell : kBarSpells)
        if (spell.itemTplId == id) return barSpellItemTemplate(spell);
    // Tested ahead of the range check too, so the resurrection is found in both world sizes,
    // whatever its id.
    if (id == kResurrectItemTpl) return resurrectItemTemplate();
    // The template of the bear's starting effect: its cell shows the picture.
    if (id == kStoneSkinItemTpl)
        return simpleItemTemplate(kStoneSkinItemTpl, kEffectKindId, kStoneSkinTitle,
                                  "Кожа медведя крепка, как камень.", {});
    // The fight blocks' ids belong to the fight's templates alone.
    if (id < 1 || id > itemTemplateCount(large) || inFightItemTplBlock(id) || inBarSpellTplBlock(id)) return Amf();
    // From here on the id lies between 1 and the count, which is what the wrapping in
    // repeatedItemTemplate relies on.
    Amf item = repeatedItemTemplate(id);
    // Compares the full id, so only the first copy carries the spell; its repeats in a large world
    // do not, unlike the features set by the switch in repeatedItemTemplate.
    if (id == kSpellItemTpl) {
        Amf spells = object();
        // The spells form a list with string indexes from "0", the same form as the first trend's
        // spell list.
        spells["0"] = kSpellItemSpell;
        item["spells"] = std::move(spells);
    }
    return item;
}

}  // namespace qm::devcontent
