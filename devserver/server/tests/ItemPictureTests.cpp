// Every item a player can hold or see has its picture: each template the double serves, each one
// its tables name (offers, loot, quests, recipes, collections, ships...), each one a new
// character starts with (every kit, the injured and the dock variants) and each one the double's
// own rules hand out (the sea award, the pack's and the bear's drops, the harvests, the auction's
// lots, the party loot, the daily bonus, the upgrades), found as the item cell finds it: the
// template's "picture" ("wPicture" for a two-handed weapon) as a frame of the installed GUI atlas,
// else the served file, a picture that shows more than a bare plate.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "base/CCData.h"
#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/utils/Plist.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/AreaItemFacts.h"
#include "devserver/content/AuctionFacts.h"
#include "devserver/content/BankFacts.h"
#include "devserver/content/BonusFacts.h"
#include "devserver/content/CollectionFacts.h"
#include "devserver/content/CurseFacts.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/EffectFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/ProfessionFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/QuestProgress.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace item_picture_tests {

namespace dc = qm::devcontent;
using core::Amf;

std::string contentRoot() {
    return Platform::getExecutableFolder() + "/devserver/content/";
}

/// Where a template id was met: the first source that named it.
using Sources = std::map<int, std::string>;

void note(Sources& ids, int id, const std::string& source) {
    if (id > 0) ids.emplace(id, source);
}

/// Every item template id a record names, at any depth: the values of "itemTplId" and the like,
/// and the members of "itemTplIds" lists.
void collectNamedTemplates(const Amf& value, const std::string& source, Sources& ids) {
    if (!value.isArray()) return;
    for (int i = 0; i < value.size(); ++i) collectNamedTemplates(value.get(i), source, ids);
    for (const auto& [key, member] : value.members()) {
        if (key == "itemTplId" || key == "targetItem" || key == "toItemTplId" || key == "saddleItemTplId") {
            note(ids, member.toInt(), source + "." + key);
        } else if (key == "itemTplIds") {
            for (int i = 0; i < member.size(); ++i) note(ids, member.get(i).toInt(), source + "." + key);
            for (const auto& [k, each] : member.members()) note(ids, each.toInt(), source + "." + key + "." + k);
        }
        collectNamedTemplates(member, source + "." + key, ids);
    }
}

/// The frame names of the installed GUI atlas the client loads into its sprite-frame cache.
std::set<std::string> installedFrames() {
    std::set<std::string> names;
    const std::string path = Platform::getExecutableFolder() + "/static/data/atlas_gui.plist";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string plist = bytes.str();
    EXPECT_FALSE(plist.empty()) << path;
    const Utils::PlistDictPtr dict = Utils::parsePlist(cocos2d::CCData::createWithCopy(plist.data(), plist.size()));
    if (!dict || !dict->count("frames")) return names;
    for (const auto& entry : *boost::any_cast<Utils::PlistDictPtr>(dict->at("frames"))) names.insert(entry.first);
    return names;
}

/// Why the served picture at the path shows nothing of an item; empty when it shows one: it reads
/// as a PNG and, inside its frame, holds more than one colour (a mark on its plate).
std::string servedPictureFault(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, (contentRoot() + path).c_str())) return "no served picture";
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return "not a PNG";
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    std::set<unsigned> colours;
    for (int y = h / 8; y < h - h / 8; ++y)
        for (int x = w / 8; x < w - w / 8; ++x) {
            const unsigned char* px = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            if (px[3] != 0) colours.insert(px[0] << 16 | px[1] << 8 | px[2]);
        }
    return colours.size() < 2 ? "a bare plate" : "";
}

Sources everyGivenTemplate() {
    Sources ids;
    // The served tables: the templates themselves and every id another table names.
    Amf tpls;
    EXPECT_TRUE(tpls.loadFromFile(contentRoot() + "data/itemTpls.amf"));
    for (const auto& [key, tpl] : tpls.members()) note(ids, std::atoi(key.c_str()), "itemTpls");
    for (const auto& file : std::filesystem::directory_iterator(contentRoot() + "data")) {
        if (file.path().extension() != ".amf") continue;
        Amf table;
        EXPECT_TRUE(table.loadFromFile(file.path().string())) << file.path();
        collectNamedTemplates(table, file.path().stem().string(), ids);
    }
    // New characters, as the double makes them with every option that adds items: their bag,
    // belt, worn items, buffs and ships.
    qm::test::TempDir dir;
    AccountStore store;
    std::string error;
    EXPECT_TRUE(store.load(dir.path(), error)) << error;
    std::vector<std::string> kits;
    for (const dc::KitSet& set : dc::kKitSets) kits.emplace_back(set.name);
    store.setNewKits(kits);
    store.setNewInjured(true);
    store.setNewDock(true);
    for (bool dragon : {false, true}) {
        store.setNewDragon(dragon);
        Account& account = store.createAccount(dragon ? "dragon@example.ru" : "kit@example.ru", PasswordHash{});
        const Character& c = store.createCharacter(account, dragon ? "Драконий" : "Новичок", 1, 1, 1.7e9);
        collectNamedTemplates(AccountStore::characterRecord(c), "new character", ids);
    }
    // What the double's rules hand out from their own facts.
    for (const dc::SeaAwardFacts& award : dc::kSeaAwards) note(ids, award.itemTplId, "sea award");
    for (const dc::DropFacts& drop : dc::kPackDrop) note(ids, drop.item.itemTplId, "pack drop");
    for (const dc::ResultItemFacts* item : {&dc::kBearCorpse, &dc::kBearSkin, &dc::kSkinningKnife, &dc::kBearInjuryItem})
        note(ids, item->itemTplId, "bear fight");
    note(ids, dc::kResurrectItemTpl, "resurrection");
    for (int tpl : {dc::kMinerOreItemTpl, dc::kGardenCropItemTpl, dc::kFarmSeedResourceTpl}) note(ids, tpl, "harvest");
    for (const dc::AuctionLotFact& lot : dc::kAuctionLots) note(ids, lot.itemTplId, "auction lot");
    for (const dc::PartyLootFacts& loot : dc::kPartyLootItems) note(ids, loot.itemTplId, "party loot");
    for (const dc::DailyBonusFacts& day : dc::kDailyBonuses) note(ids, day.itemTplId, "daily bonus");
    for (const dc::RecipeFacts& recipe : dc::kRecipes) note(ids, recipe.itemTplId, "recipe");
    for (const dc::CollectionFacts& collection : dc::kCollections) note(ids, collection.targetItem, "collection");
    for (const dc::ItemUpgradeFacts& upgrade : dc::kItemUpgrades) note(ids, upgrade.toItemTplId, "upgrade");
    for (const dc::SocketMetaFacts& meta : dc::kSocketMetas) note(ids, meta.itemTplId, "socket meta");
    for (const dc::ShipIngredientFacts& part : dc::kShipIngredients) note(ids, part.itemTplId, "ship refund");
    for (const dc::AreaItemFacts& item : dc::kAreaItems) note(ids, item.itemTplId, "location item");
    for (const dc::EffectFacts& effect : dc::kEffects) note(ids, effect.buffItemTplId, "effect buff");
    for (const dc::CurseFacts& curse : dc::kCurses) note(ids, curse.buffItemTplId, "curse buff");
    note(ids, dc::kShipFairWindItemTpl, "ship buff");
    note(ids, dc::kBankBonusItemTplId, "bank bonus");
    for (const dc::QuestFacts& quest : dc::kQuests)
        for (const char* awards : {quest.awards, quest.additionalAwards})
            for (const char* key : {"obligatedItems", "selectableItems"})
                for (const auto& [tpl, count] : questAwardItems(awards ? awards : "", key))
                    note(ids, tpl, "quest " + std::to_string(quest.taskId) + " " + key);
    return ids;
}

TEST(ItemPictures, EveryTemplateTheDoubleServesOrGivesShowsItsPicture) {
    Amf tpls;
    ASSERT_TRUE(tpls.loadFromFile(contentRoot() + "data/itemTpls.amf"));
    const int doubleHand = [] {
        Amf enums;
        EXPECT_TRUE(enums.loadFromFile(contentRoot() + "data/enum.amf"));
        return enums.get("weaponType").get("doubleHand").toInt();
    }();
    const std::set<std::string> frames = installedFrames();
    ASSERT_FALSE(frames.empty());
    const Sources ids = everyGivenTemplate();
    ASSERT_TRUE(ids.count(dc::kSeaGrapeShotItemTpl) && ids.count(dc::kSeaFireShotItemTpl));
    for (const auto& [id, source] : ids) {
        const Amf& tpl = tpls.get(std::to_string(id));
        if (!tpl.isArray()) {
            ADD_FAILURE() << "template " << id << " (" << source << ") is not served";
            continue;
        }
        // A fight spell's template is drawn by its spell cell, from its spell picture.
        const bool spell = !tpl.hasKey("picture") && tpl.hasKey("pictureSpell");
        std::vector<std::string> pictures = {tpl.get(spell ? "pictureSpell" : "picture").toString()};
        if (doubleHand != 0 && tpl.get("weaponType").toInt() == doubleHand) pictures.push_back(tpl.get("wPicture").toString());
        for (const std::string& picture : pictures) {
            if (picture.empty()) {
                ADD_FAILURE() << "template " << id << " " << tpl.get("title").toString() << " (" << source
                              << ") names no picture";
                continue;
            }
            if (frames.count(picture)) continue;
            const std::string fault = servedPictureFault(picture);
            EXPECT_EQ(fault, "") << "template " << id << " " << tpl.get("title").toString() << " (" << source
                                 << "): " << picture;
        }
    }
}

}  // namespace item_picture_tests
}  // namespace qm::devserver
