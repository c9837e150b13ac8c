// The generated item templates: what the cells and the card read, their kinds, the served facts
// and the special store's offers.

#include "devserver/content/tests/GeneratedContentFiles.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <vector>
#include <string>
#include <vector>
#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/utils/Format.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/WorldFacts.h"

namespace qm::test {
namespace {

using namespace generated;

// Holds the generated item tables against the constants and lookup functions of qm::devcontent, so
// that a change to one side alone makes a test fail. Tables refer to one another by numeric id
// while their rows are keyed by strings, hence the std::to_string around the lookups. ASSERT
// stands where going on would make later checks meaningless, EXPECT where the rest can still be
// judged. This test walks ids 1 to kGeneratedItemTpls, checks the fields of each row and counts
// the rows that show a feature, then compares the counts with fixed totals.
TEST(GeneratedContent, ItemTemplatesCarryWhatTheCellsAndTheCardRead) {
    const core::Amf tpls = load("data/itemTpls.amf");
    const int doubleHand = load("data/enum.amf").get("weaponType").get("doubleHand").toInt();
    // The value is compared with each template's "weaponType" below. Were it 0, a template whose
    // weapon type reads 0 would count as two-handed and be asked for a weapon picture.
    ASSERT_NE(doubleHand, 0);
    int realPriced = 0, twoHanded = 0, enchantable = 0, charged = 0, timed = 0, effects = 0, potions = 0;
    for (int id = 1; id <= qm::devcontent::kGeneratedItemTpls; ++id) {
        const core::Amf& t = tpls.get(std::to_string(id));
        for (const char* key : {"title", "picture", "description"})
            EXPECT_FALSE(t.get(key).toString().empty()) << id << " " << key;
        // Zero fails for all five, so a template in the generated range needs a trend too,
        // although the table as a whole may hold templates with trend 0.
        for (const char* key : {"quality", "level", "weight", "kindId", "trend"})
            EXPECT_NE(t.get(key).toInt(), 0) << id << " " << key;
        // Comparing the two booleans demands exactly one price. A price of 10 with a realPrice of
        // 0 gives true and false and passes; both zero or both set give equal values and fail.
        EXPECT_NE(t.get("price").toInt() != 0, t.get("realPrice").toInt() != 0) << id;
        realPriced += t.get("realPrice").toInt() != 0 ? 1 : 0;
        const std::string picture = t.get("picture").toString();
        // rfind with position 0 can only match at the very start, so it returns 0 exactly when the
        // path begins with "static". Such a path would not belong to the content folder read on
        // the next line.
        EXPECT_NE(picture.rfind("static", 0), 0u) << picture;
        // A PNG file starts with the byte 0x89 followed by the letters PNG, so the three
        // characters from index 1 identify the format without decoding the image.
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + picture).substr(1, 3), "PNG") << picture;
        // Only a template that goes into a slot must have skills and durability. Potions, scrolls
        // and other things with slotId 0 pass without them.
        if (t.get("slotId").toInt() != 0) {
            EXPECT_FALSE(t.get("skills").members().empty()) << id;
            EXPECT_GT(t.get("maxDurability").toInt(), 0) << id;
        }
        // A two-handed weapon needs a second picture, "wPicture", besides the "picture" checked
        // above, and it must be a served PNG as well.
        if (t.get("weaponType").toInt() == doubleHand) {
            ++twoHanded;
            const std::string weapon = t.get("wPicture").toString();
            EXPECT_EQ(readBytes(bin() + "/devserver/content/" + weapon).substr(1, 3), "PNG") << weapon;
        }
        enchantable += t.get("enchantSlotGroupId").toInt() != 0 ? 1 : 0;
        // Only a maxCharge of exactly 10 is counted; a template with another charge limit would
        // leave the total below unchanged.
        charged += t.get("maxCharge").toInt() == 10 ? 1 : 0;
        timed += t.get("validity").toDouble() > 0 ? 1 : 0;
        effects += t.get("effectDescription").toString().empty() ? 0 : 1;
        // A potion is recognised by three flags together: usable, usable in a fight and allowed on
        // the belt. A template with only two of them is not counted, and its weight is not held to
        // 1.
        if (t.get("usable").toBool() && t.get("fightUsable").toBool() && t.get("toBelt").toBool()) {
            ++potions;
            EXPECT_EQ(t.get("weight").toInt(), 1);
        }
    }
    // The totals are exact, so adding or removing a generated template with one of these features
    // means changing the number here as well. The loop's own checks do not notice a feature that
    // has vanished from the set; these do.
    EXPECT_EQ(realPriced, 1);
    EXPECT_EQ(twoHanded, 1);
    EXPECT_EQ(enchantable, 2);  // the helmet and the two-handed weapon
    EXPECT_EQ(charged, 1);
    EXPECT_EQ(timed, 1);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(potions, 2);
    // An upper bound on the generated range. Ids above kGeneratedItemTpls belong to other
    // templates, which the later tests look up by their own constants.
    EXPECT_LE(qm::devcontent::kGeneratedItemTpls, 30);
    const core::Amf qualities = load("data/qualities.amf");
    // Quality ids are the keys of the table. Only the colours of qualities 1 and 2 are required
    // here.
    for (const char* quality : {"1", "2"})
        EXPECT_FALSE(qualities.get(quality).get("color").toString().empty()) << quality;
}

// The card's kind row reads the template's kind title; the store's tab is the kind's subtype,
// titled for every kind it holds; the auction's tree files the kind under its category.
TEST(GeneratedContent, TheTemplatesKindsNameWhatTheyAre) {
    namespace dc = qm::devcontent;
    const core::Amf tpls = load("data/itemTpls.amf");
    const core::Amf kinds = load("data/itemKinds.amf");
    const core::Amf subtypes = load("data/itemSubtypes.amf");
    const core::Amf types = load("data/itemTypes.amf");
    // One row per template title, read from left to right as the chain the test follows: kind
    // title, subtype id, subtype title (the store's tab), type title and category id. The titles
    // must differ from one another, because the count after the loop compares distinct titles with
    // the number of rows.
    const struct {
        const char* title;
        const char* kind;
        int subtypeId;
        const char* tab;
        const char* type;
        int categoryId;
    } cases[] = {
        {"Ученический меч", "Мечи", 1, "Оружие", "Оружие", 1},
        {"Палаш стражника", "Мечи", 1, "Оружие", "Оружие", 1},
        {"Клинок зари", "Мечи", 1, "Оружие", "Оружие", 1},
        {"Двуручная секира", "Секиры", 1, "Оружие", "Оружие", 1},
        {"Жезл молний", "Жезлы", 1, "Оружие", "Оружие", 1},
        {"Стёганая куртка", "Нагрудники", 2, "Нагрудники", "Доспехи", 1},
        {"Кольчуга", "Нагрудники", 2, "Нагрудники", "Доспехи", 1},
        {"Латы сумрака", "Нагрудники", 2, "Нагрудники", "Доспехи", 1},
        {"Кожаный шлем", "Шлемы", 3, "Шлемы", "Доспехи", 1},
        {"Шлем с бармицей", "Шлемы", 3, "Шлемы", "Доспехи", 1},
        {"Венец ветров", "Шлемы", 3, "Шлемы", "Доспехи", 1},
        {"Шлем стихий", "Шлемы", 3, "Шлемы", "Доспехи", 1},
        {"Кристальный оберег", "Обереги", dc::kAmuletSubtypeId, "Обереги и кольца", "Доспехи", 1},
        {"Малое зелье здоровья", "Эликсиры", 4, "Зелья и свитки", "Зелья", 2},
        {"Большое зелье здоровья", "Эликсиры", 4, "Зелья и свитки", "Зелья", 2},
        {"Свиток удачи", "Свитки", 4, "Зелья и свитки", "Зелья", 2},
    };
    // Collects the titles that were met. Without it a renamed template would match no row and its
    // checks would be skipped in silence.
    std::set<std::string> seen;
    for (int id = 1; id <= dc::kGeneratedItemTpls; ++id) {
        const core::Amf& tpl = tpls.get(std::to_string(id));
        for (const auto& c : cases) {
            // Templates are matched by title and not by id, so the order of the generated
            // templates may change without touching the table. A template whose title is in no row
            // is passed over here.
            if (tpl.get("title").toString() != c.title) continue;
            SCOPED_TRACE(c.title);
            seen.insert(c.title);
            const int kindId = tpl.get("kindId").toInt();
            // Ids start at 1 and the array at 0, so template 1 is kItems[0]. The same shift is
            // used wherever kItems is read.
            EXPECT_EQ(kindId, dc::kItems[id - 1].kind);
            const core::Amf& kind = kinds.get(std::to_string(kindId));
            EXPECT_EQ(kind.get("title").toString(), c.kind);
            EXPECT_EQ(kind.get("subtypeId").toInt(), c.subtypeId);
            EXPECT_EQ(kind.get("categoryId").toInt(), c.categoryId);
            // The double's auction filters the category by its own facts.
            EXPECT_EQ(dc::itemKindCategory(kindId), c.categoryId);
            const core::Amf& subtype = subtypes.get(std::to_string(c.subtypeId));
            // Without the subtype's row the title, type and picture checks below would have
            // nothing to compare, so the test stops here.
            ASSERT_TRUE(subtypes.hasKey(std::to_string(c.subtypeId)));
            EXPECT_EQ(subtype.get("title").toString(), c.tab);
            // The last step of the chain: the subtype's "typeId" is the key of the type's row. For
            // "Кольчуга" it runs from the kind "Нагрудники" through subtype 2 to the type
            // "Доспехи".
            EXPECT_EQ(types.get(std::to_string(subtype.get("typeId").toInt())).get("title").toString(), c.type);
            const std::string picture = subtype.get("bigPicture").toString();
            EXPECT_EQ(readBytes(bin() + "/devserver/content/" + picture).substr(1, 3), "PNG") << picture;
        }
    }
    // A set keeps a repeated title once, so equality means that each row of the table was met by
    // at least one template.
    EXPECT_EQ(seen.size(), std::size(cases));

    // Every other template whose title names a thing is of the kind of that thing: the first word
    // of the table that starts a word of the title (upper case) names the words ("|" between
    // them) one of which its kind's title holds (a militia sword is of the militia's weapons). The
    // elixirs' kind, which every template once had, is left to what one drinks.
    const struct {
        const char* word;
        const char* kind;
    } named[] = {
        {"СХЕМА", "СХЕМ"},         {"ПОВОДЬЯ", "УПРЯЖ"},     {"СЕДЛО", "УПРЯЖ"},
        {"ЗНАК", "ЗНАК"},          {"ЗЕЛЬЕ", "ЭЛИКСИР"},     {"ЭЛИКСИР", "ЭЛИКСИР"},
        {"НАСТОЙ", "ЭЛИКСИР"},     {"СВИТОК", "СВИТ"},       {"ШЛЕМ", "ШЛЕМ|ДОСПЕХ"},
        {"ВЕНЕЦ", "ШЛЕМ"},         {"МЕЧ", "МЕЧ|ОРУЖИЕ"},    {"КЛИНОК", "МЕЧ|УНИКАЛЬН"},
        {"ПАЛАШ", "МЕЧ"},          {"СЕКИРА", "СЕКИР"},      {"ЖЕЗЛ", "ЖЕЗЛ"},
        {"КИНЖАЛ", "КИНЖАЛ"},      {"ПОСОХ", "ПОСОХ"},       {"ПЕРСТЕНЬ", "КОЛЬЦ"},
        {"ОБЕРЕГ", "ОБЕРЕГ"},      {"КУРТКА", "НАГРУДНИК"},  {"КОЛЬЧУГА", "НАГРУДНИК"},
        {"ЛАТЫ", "НАГРУДНИК"},     {"ЯЙЦО", "ЯЙЦ"},          {"РУДА", "МАТЕРИАЛ"},
        {"САМОРОДОК", "МАТЕРИАЛ"}, {"СЛИТОК", "МАТЕРИАЛ"},   {"ТРАВА", "МАТЕРИАЛ"},
        {"ШКУРА", "МАТЕРИАЛ"},     {"ЭССЕНЦИЯ", "МАТЕРИАЛ"}, {"ДОСКИ", "МАТЕРИАЛ"},
        {"ПАРУСИНА", "МАТЕРИАЛ"},  {"СЕМЕНА", "СЕМЕН"},      {"УДОБРЕНИЕ", "УДОБРЕН"},
        {"СЕТЬ", "СЕТ"},           {"СЕРП", "ИНСТРУМЕНТ"},   {"КИРКА", "ИНСТРУМЕНТ"},
        {"ЛОПАТА", "ИНСТРУМЕНТ"},  {"БОРОНА", "ИНСТРУМЕНТ"}, {"НОЖ", "ИНСТРУМЕНТ"},
        {"ПЕЧАТЬ", "ПЕЧАТ"},       {"МОНЕТА", "МОНЕТ"},      {"ЖЕТОН", "ЖЕТОН"},
        {"КУБОК", "ТРОФЕ"},        {"ТРОФЕЙ", "ТРОФЕ"},      {"ВЕНОК", "ТРОФЕ"},
        {"ШКАТУЛКА", "ЛАРЦ"},      {"ЛАРЕЦ", "ЛАРЦ"},        {"СУНДУК", "ЛАРЦ"},
        {"КЛЮЧ", "КЛЮЧ"},          {"ЗАМОК", "ЗАМК"},        {"МЕШОК", "СУМК"},
        {"РУНА", "РУН"},           {"ГРАМОТА", "ГРАМОТ"},    {"МАСЛО", "МАСЛ"},
        {"КУПОН", "КУПОН"},        {"ЗНАМЯ", "ЗНАМ"},        {"СТРЕЛЫ", "СТРЕЛ"},
        {"КАРТЕЧЬ", "СНАРЯД"},     {"ИДОЛ", "ДИКОВИН"},      {"ПЁРЫШКО", "ДИКОВИН"},
        {"ОКУНЬ", "УЛОВ"},         {"ЩУКА", "УЛОВ"},         {"КАРАСЬ", "УЛОВ"},
        {"ОСЁТР", "УЛОВ"},         {"МЯСО", "УЛОВ"},         {"ТУША", "МАТЕРИАЛ"},
        {"КЛЫК", "МАТЕРИАЛ"},      {"ШТАНДАРТ", "ЗНАМ"},     {"РАНА", "ЭФФЕКТ"},
        {"ПОРЧА", "ЭФФЕКТ"},       {"ТЫКВА", "МАТЕРИАЛ"},    {"КРАЮХА", "ПРОВИАНТ"},
        {"ОЛЕНИНА", "ПРОВИАНТ"},   {"ПИРОГ", "ПРОВИАНТ"},
    };
    // The words of a title in upper case ("Чудо-удобрение" holds "УДОБРЕНИЕ").
    const auto words = [](const std::string& title) {
        std::vector<std::string> out;
        std::string word;
        // The added space ends the last word, which would otherwise never be pushed. Going byte by
        // byte is enough for UTF-8 text, since the four separators are ASCII and no byte of a
        // multi-byte letter can equal an ASCII character.
        for (const char c : Utils::toUpper(title) + " ") {
            if (c == ' ' || c == ':' || c == '-' || c == ',') {
                // Two separators in a row, such as a colon and a space, leave an empty word
                // between them, which is dropped here. An empty word would match no stem, but it
                // would clutter the list.
                if (!word.empty()) out.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        return out;
    };
    // What the elixirs' kind may hold. The words are tested as prefixes by the same lambda as the
    // table's, so an inflected or longer form of one of them passes too.
    const std::set<std::string> drinks = {"ЗЕЛЬЕ", "ЭЛИКСИР", "НАСТОЙ"};
    int checked = 0;
    // This loop covers the whole served table, beyond the generated range that the first part of
    // the test walks.
    for (auto it = tpls.membersBegin(); it != tpls.membersEnd(); ++it) {
        const std::string title = it->second.get("title").toString();
        const int kindId = it->second.get("kindId").toInt();
        SCOPED_TRACE(it->first + " " + title);
        // The kind's title is needed for the comparisons that follow, so a dangling kind ends the
        // test, with the id and the title from the trace in the message.
        ASSERT_TRUE(kinds.hasKey(std::to_string(kindId))) << "no such kind " << kindId;
        const core::Amf& kind = kinds.get(std::to_string(kindId));
        const std::string kindTitle = Utils::toUpper(kind.get("title").toString());
        ASSERT_TRUE(subtypes.hasKey(std::to_string(kind.get("subtypeId").toInt())));
        const std::vector<std::string> titleWords = words(title);
        const auto starts = [&titleWords](const std::string& stem) {
            return std::any_of(titleWords.begin(), titleWords.end(), [&stem](const std::string& w) {
                // Comparing only the first stem.size() characters makes this a prefix test. A word
                // shorter than the stem compares unequal, so no length check is needed.
                return w.compare(0, stem.size(), stem) == 0;
            });
        };
        for (const auto& n : named) {
            if (!starts(n.word)) continue;
            // Goes up at most once per template because of the break below, so the total is a
            // number of templates and not of matching words.
            ++checked;
            bool holds = false;
            // The closing bar lets the loop treat the last alternative like the others.
            // "МЕЧ|ОРУЖИЕ" becomes "МЕЧ|ОРУЖИЕ|", which yields "МЕЧ" and then "ОРУЖИЕ"; without
            // the added bar the second one would be lost.
            std::string alternatives = std::string(n.kind) + "|";
            // Each pass takes the text from "from" up to the next bar and then moves one past it.
            // The loop ends when no bar is left, and one alternative found in the kind's title is
            // enough.
            for (std::size_t from = 0, bar; (bar = alternatives.find('|', from)) != std::string::npos;
                 from = bar + 1)
                holds = holds || kindTitle.find(alternatives.substr(from, bar - from)) != std::string::npos;
            EXPECT_TRUE(holds) << "named " << n.word << ", of the kind " << kindTitle;
            break;
        }
        // The reverse of the table's check: it starts from the kind and asks the title to name a
        // drink. A template left in this kind by default is caught even when no row of the table
        // knows its title.
        if (kindId == dc::kElixirKindId)
            EXPECT_TRUE(std::any_of(drinks.begin(), drinks.end(), starts)) << "of the elixirs' kind";
    }
    // Guards against a test that passes because almost nothing matched, for example after a change
    // to the splitting or the upper-casing.
    EXPECT_GE(checked, 100) << "the table names the templates' things";

    // The double's category lookup (its auction filters) reads the kinds' rows the tables carry.
    for (const dc::ExtraItemKindSpec& extra : dc::kExtraItemKinds) {
        SCOPED_TRACE(extra.title);
        const core::Amf& kind = kinds.get(std::to_string(extra.id));
        EXPECT_EQ(kind.get("title").toString(), extra.title);
        EXPECT_EQ(kind.get("subtypeId").toInt(), extra.subtypeId);
        EXPECT_EQ(kind.get("categoryId").toInt(), dc::itemKindCategory(extra.id));
    }
    for (const dc::ExtraItemSubtypeSpec& extra : dc::kExtraItemSubtypes) {
        SCOPED_TRACE(extra.title);
        const core::Amf& subtype = subtypes.get(std::to_string(extra.id));
        EXPECT_EQ(subtype.get("title").toString(), extra.title);
        // The row's position comes from the function itemSubtypeOrder and not from a member of the
        // spec, so the function and the table have to agree for each extra subtype.
        EXPECT_EQ(subtype.get("order").toInt(), dc::itemSubtypeOrder(extra.id));
        EXPECT_TRUE(types.hasKey(std::to_string(subtype.get("typeId").toInt())));
        const std::string picture = subtype.get("bigPicture").toString();
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + picture).substr(1, 3), "PNG") << picture;
    }
}

// The double reads each served template's kind and weightlessness from the same writers as the
// served table: every served id, and no other, with the table's "kindId" and "noWeight".
TEST(GeneratedContent, TheDoublesServedTemplateFactsAreTheServedTable) {
    namespace dc = qm::devcontent;
    const core::Amf tpls = load("data/itemTpls.amf");
    // The highest served id, needed for the sweep below. It is taken with std::max so that the
    // result does not depend on the order in which the members come; as text, "10" sorts before
    // "9".
    int last = 0;
    for (const auto& [id, tpl] : tpls.members()) {
        SCOPED_TRACE(id + " " + tpl.get("title").toString());
        const int tplId = std::atoi(id.c_str());
        last = std::max(last, tplId);
        const dc::ServedItemTemplate* facts = dc::servedItemTemplate(tplId);
        // The pointer is dereferenced on the next line, so a missing entry has to end the test
        // here.
        ASSERT_NE(facts, nullptr);
        EXPECT_EQ(facts->kindId, tpl.get("kindId").toInt());
        // The kind can be asked for in two ways, through the facts record and through
        // itemTemplateKind. Both must give the table's value.
        EXPECT_EQ(dc::itemTemplateKind(tplId), tpl.get("kindId").toInt());
        EXPECT_EQ(facts->noWeight, tpl.get("noWeight").toBool());
    }
    // Makes sure that the table reaches beyond the generated range. Otherwise the comparison would
    // say nothing about templates that come from elsewhere.
    ASSERT_GT(last, dc::kGeneratedItemTpls);
    // Probes the ids the table lacks: -1 and 0, the gaps between served ids, and one past the end.
    // With a highest id of 40 it would run from -1 to 41. For these the lookups must answer
    // nullptr and kind 0.
    for (int tplId = -1; tplId <= last + 1; ++tplId) {
        if (tpls.hasKey(std::to_string(tplId))) continue;
        EXPECT_EQ(dc::servedItemTemplate(tplId), nullptr) << tplId;
        EXPECT_EQ(dc::itemTemplateKind(tplId), 0) << tplId;
    }
}

// The worn part files the facts name (the tests dress figures by them) are the served templates'
// "packMobile", for every served id.
TEST(GeneratedContent, TheWornPartFilesOfTheFactsAreTheServedTemplates) {
    const core::Amf tpls = load("data/itemTpls.amf");
    // Both sides are compared as text, so for a template without a worn part itemPack must give
    // the same empty path as the table.
    for (const auto& [id, tpl] : tpls.members())
        EXPECT_EQ(qm::devcontent::itemPack(std::atoi(id.c_str())).path, tpl.get("packMobile").toString())
            << id << " " << tpl.get("title").toString();
}

// Follows single constants of the item facts into the settings and the templates. For most of them
// one template has been chosen to show one property, so the test looks that template up by its
// constant and checks the property there.
TEST(GeneratedContent, TheItemCardsSettingsAndTemplatesComeFromTheItemFacts) {
    namespace dc = qm::devcontent;
    const core::Amf settings = load("data/settings.amf");
    EXPECT_DOUBLE_EQ(settings.get("refundRate").toDouble(), dc::kRefundRate);
    EXPECT_DOUBLE_EQ(settings.get("brokenItemMult").toDouble(), dc::kBrokenItemMult);
    EXPECT_EQ(settings.get("noValueItemsAttr").toString(), dc::kNoValueItemsAttr);
    EXPECT_EQ(settings.get("mixTrendAttr").toString(), dc::kMixTrendAttr);
    EXPECT_EQ(settings.get("levelCap").toInt(), 10);
    const core::Amf tpls = load("data/itemTpls.amf");
    EXPECT_TRUE(tpls.get(std::to_string(dc::kHiddenPriceTpl)).get("hidePrice").toBool());
    // A hidden price is only worth showing if there is one, so the template that hides it must
    // still have a price other than 0.
    EXPECT_NE(tpls.get(std::to_string(dc::kHiddenPriceTpl)).get("price").toInt(), 0);
    EXPECT_EQ(tpls.get(std::to_string(dc::kRecommendedTpl)).get("recomendedTrend").toInt(), dc::kRecommendedTrend);
    // "bindOnEquip" is an item's flag: no template carries it; the double's facts name the
    // template whose items it binds.
    EXPECT_TRUE(tpls.hasKey(std::to_string(dc::kBindOnEquipTpl)));
    // Goes through the whole table, because the flag would be wrong on any template and not only
    // on the one that binds.
    for (auto it = tpls.membersBegin(); it != tpls.membersEnd(); ++it)
        EXPECT_FALSE(it->second.hasKey("bindOnEquip")) << it->first;
    // One template that binds and one that does not, so a function that gave the same answer for
    // both would fail.
    EXPECT_TRUE(dc::bindsOnEquip(dc::kBindOnEquipTpl));
    EXPECT_FALSE(dc::bindsOnEquip(dc::kHiddenPriceTpl));
    EXPECT_TRUE(tpls.get(std::to_string(dc::kNoWeightTpl)).get("noWeight").toBool());
    // The comparison is strict: an item that starts at full durability would not look damaged.
    EXPECT_GT(tpls.get(std::to_string(dc::kDamagedStartTpl)).get("maxDurability").toInt(), dc::kDamagedStartDurability);
    EXPECT_EQ(tpls.get(std::to_string(dc::kChargedTpl)).get("maxCharge").toInt(), dc::kChargedMaxCharge);
    EXPECT_DOUBLE_EQ(tpls.get(std::to_string(dc::kValidityTpl)).get("validity").toDouble(), dc::kValiditySeconds);
    for (int id = 1; id <= dc::kGeneratedItemTpls; ++id)
        EXPECT_EQ(tpls.get(std::to_string(id)).get("title").toString(), dc::kItems[id - 1].title) << id;
    // Every template id the facts name is one template of its own.
    std::vector<int> ids;
    // First the whole generated range, then the named ids and the fight items. A named id that
    // fell inside the range from 1 to kGeneratedItemTpls would thus appear twice and be found.
    for (int id = 1; id <= dc::kGeneratedItemTpls; ++id) ids.push_back(id);
    for (int id : {dc::kStartBuffItemTpl, dc::kTeleportItemTpl, dc::kBagBoostItemTpl, dc::kFarmSeedItemTpl,
                   dc::kFarmImproveItemTpl, dc::kHiddenPriceTpl, dc::kRecommendedTpl, dc::kBindOnEquipTpl,
                   dc::kNoWeightTpl})
        ids.push_back(id);
    // Both ends of the fight items' range belong to it, hence the "<=".
    for (int id = dc::kFightItemTplFirst; id <= dc::kFightItemTplLast; ++id) ids.push_back(id);
    // adjacent_find only compares neighbours, so the ids have to be sorted first. In 1, 2, 2, 3 it
    // would stop at the first 2; reaching the end means that no id is used twice.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    // Being distinct does not make an id a served one, so the named ids are looked up in the table
    // as well. The weightless template is left out here because its flag was read from the table
    // above.
    for (int id : {dc::kStartBuffItemTpl, dc::kTeleportItemTpl, dc::kBagBoostItemTpl, dc::kFarmSeedItemTpl,
                   dc::kFarmImproveItemTpl, dc::kHiddenPriceTpl, dc::kRecommendedTpl, dc::kBindOnEquipTpl})
        EXPECT_TRUE(tpls.hasKey(std::to_string(id))) << id;
    for (int id : {dc::kHiddenPriceTpl, dc::kRecommendedTpl, dc::kBindOnEquipTpl})
        EXPECT_EQ(
            readBytes(bin() + "/devserver/content/" + tpls.get(std::to_string(id)).get("picture").toString()).substr(1, 3),
            "PNG")
            << id;
}

// Teleports and the links that ask first: the settings, the stacked teleport item and its real-money
// offer, the confirmation and its links, and the served NPC and location pictures.
// The global store's special offers carry their facts as the client reads them; the fair token
// is a stacked template behind badge 1; the discount's chat picture is served.
TEST(GeneratedContent, TheSpecialStoreOffersCarryTheirFields) {
    namespace dc = qm::devcontent;
    const core::Amf offers = load("data/npcItems.amf");
    const core::Amf npcs = load("data/npcs.amf");
    // The store's NPC is read from the settings, and the offers below are compared with it. Moving
    // the store in only one of the two places fails.
    const int global = load("data/settings.amf").get("globalStoreNpc").toInt();
    for (int id : {dc::kSingleShopOfferId, dc::kRealShopOfferId, dc::kBestDealShopOfferId, dc::kDiscountShopOfferId,
                   dc::kMinLevelShopOfferId, dc::kBadgeShopOfferId}) {
        SCOPED_TRACE(id);
        const core::Amf& offer = offers.get(std::to_string(id));
        // A missing record would make the absence checks further down pass for the wrong reason,
        // so each offer must exist as an array first.
        ASSERT_TRUE(offer.isArray());
        // Offer ids are one-based positions in kShopOffers, so offer 1 is kShopOffers[0].
        // Inserting an offer anywhere but at the end shifts the ids of those behind it.
        EXPECT_EQ(offer.get("npcId").toInt(), dc::kShopOffers[id - 1].npcId);
        EXPECT_EQ(offer.get("npcId").toInt(), global);
        EXPECT_TRUE(npcs.hasKey(std::to_string(offer.get("npcId").toInt())));
    }
    EXPECT_TRUE(offers.get(std::to_string(dc::kSingleShopOfferId)).get("single").toBool());
    // An ordinary offer must lack the key altogether; a stored false would fail here.
    EXPECT_FALSE(offers.get("1").hasKey("single"));
    // Money type 2 marks a price in real money, as with the teleport scroll's offer.
    EXPECT_EQ(offers.get(std::to_string(dc::kRealShopOfferId)).get("moneyType").toInt(), 2);
    EXPECT_EQ(offers.get(std::to_string(dc::kBestDealShopOfferId)).get("condBestDeal").get("func").toString(),
              "cond.ctrue");
    const core::Amf& discount = offers.get(std::to_string(dc::kDiscountShopOfferId));
    EXPECT_EQ(discount.get("discount").toInt(), 15);
    EXPECT_EQ(discount.get("discountBgIcon").toString(), dc::kDiscountPictureCode);
    // The condition is a small tree: a "cond.ge" node whose first argument reads the level and
    // whose second wraps the number 5. Together they let a character of level 5 or higher buy.
    const core::Amf& bound = offers.get(std::to_string(dc::kMinLevelShopOfferId)).get("condBuy");
    EXPECT_EQ(bound.get("func").toString(), "cond.ge");
    EXPECT_EQ(bound.get("a.0").get("func").toString(), "value.level");
    EXPECT_EQ(bound.get("a.1").get("a.0").toInt(), 5);
    const core::Amf& paid = offers.get(std::to_string(dc::kBadgeShopOfferId));
    // The offer names a badge and not an item. The item behind it is found through the badge's own
    // row, which is what the next lines follow.
    EXPECT_EQ(paid.get("badge").toInt(), dc::kFairBadgeId);

    const core::Amf badges = load("data/badges.amf");
    const core::Amf& badge = badges.get(std::to_string(dc::kFairBadgeId));
    EXPECT_EQ(badge.get("itemTplId").toInt(), dc::kFairTokenItemTpl);
    EXPECT_EQ(badge.get("title").toString(), "Жетон ярмарки");
    const core::Amf tpls = load("data/itemTpls.amf");
    const core::Amf& token = tpls.get(std::to_string(dc::kFairTokenItemTpl));
    EXPECT_EQ(token.get("title").toString(), "Жетон ярмарки");
    EXPECT_TRUE(token.get("stacked").toBool());
    // The flag is kept twice, in the served template and in the facts, and the two must agree.
    EXPECT_TRUE(dc::itemStacked(dc::kFairTokenItemTpl));
    const core::Amf pictures = load("data/chatPictures.amf");
    // The picture's code is the key in the chat pictures, and it is the same code that the offer
    // carries in "discountBgIcon". That is how the offer finds its background.
    const core::Amf& picture = pictures.get(dc::kDiscountPictureCode);
    EXPECT_EQ(picture.get("urlMobile").toString(), dc::kDiscountPicturePath);
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + dc::kDiscountPicturePath).substr(1, 3), "PNG");
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + badge.get("pictureMobile").toString()).substr(1, 3), "PNG");
}

}  // namespace
}  // namespace qm::test
