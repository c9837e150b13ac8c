// The served pictures read when shown (not listed): ranks, NPCs, maps, items, looks and the rest.

#include "devserver/content/ContentFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "devserver/content/AchievementFacts.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/AreaItemFacts.h"
#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/BankFacts.h"
#include "devserver/content/BonusFacts.h"
#include "devserver/content/CapitalFacts.h"
#include "devserver/content/ClanAssaultContent.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/CollectionFacts.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/CurseFacts.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/EffectFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/EventFacts.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/GiftFacts.h"
#include "devserver/content/HealFacts.h"
#include "devserver/content/HelpFacts.h"
#include "devserver/content/LandscapeArt.h"
#include "devserver/content/LevelFacts.h"
#include "devserver/content/LocationScreenContent.h"
#include "devserver/content/ModerationFacts.h"
#include "devserver/content/MountFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/QueueFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/SubAreaFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/WorldTables.h"
#include "devserver/content/swf/AreaMovies.h"
#include "devserver/content/swf/SeaMovies.h"

namespace qm::devcontent {

void writePictures(const GenerateOptions& options, const ItemPictures& itemPictureOf, StampBook& content) {
    // The pictures of ranks (a shield) and titles (a crown): served, not listed (they are read
    // when shown).
    for (const RankPicture& picture : kRankPictures)
        content.write(picture.path, encodePng(markedPicture(picture, IconShape::Shield)));
    for (const RankPicture& picture : kTitlePictures)
        content.write(picture.path, encodePng(markedPicture(picture, IconShape::Crown)));
    for (const FactionNpc& figure : kFactionNpcs)
        content.write(figure.picture, encodePng(factionFigure(figure)));
    // The smiles: a face of the smile's colour, its features its own (the two personal ones a
    // crown and a dragon's flame); the party roles: the captain's crown, the sailor's anchor.
    static const IconShape kSmileFeatures[] = {IconShape::FaceSmile, IconShape::FaceSad,   IconShape::FaceLaugh,
                                               IconShape::FaceWink,  IconShape::FaceAngry, IconShape::FaceCool,
                                               IconShape::FaceCry,   IconShape::FaceLove,  IconShape::FaceThink,
                                               IconShape::FaceSleep, IconShape::Crown,     IconShape::Flame};
    static_assert(std::size(kSmileFeatures) == std::size(kSmiles), "a face per smile");
    for (std::size_t i = 0; i < std::size(kSmiles); ++i) {
        const SmileFacts& smile = kSmiles[i];
        content.write(smilePicturePath(smile.id),
                      encodePng(artPicture(32, 32, faceArt({smile.r, smile.g, smile.b}, kSmileFeatures[i]))));
    }
    for (const PartyRoleFacts& role : kPartyRoles)
        content.write(partyRolePicturePath(role.id),
                      encodePng(markedPicture({"", role.r, role.g, role.b}, role.order == 1 ? IconShape::Crown : IconShape::Anchor)));
    // The other NPCs' pictures and the locations' map pictures: served, not listed.
    for (const NpcFacts& npc : kNpcs) {
        const int npcId = npc.id;
        bool faction = false;
        for (const FactionNpc& figure : kFactionNpcs) faction = faction || figure.npcId == npcId;
        if (!faction) content.write(npcPicturePath(npcId), encodePng(npcPicture()));
        content.write(npcIconPath(npcId), encodePng(npcIconPicture()));
    }
    // The quest journal's tab icons (an errand's scroll, the dailies' hourglass, an event's star)
    // and the quest sounds: served, not listed.
    for (const TaskTypeFacts& type : kTaskTypes)
        content.write(taskTypeIconPath(type.id),
                      encodePng(markedPicture({"", static_cast<unsigned char>(60 * type.id), 170, 90},
                                              taskTypeShape(type.id))));
    {
        std::ifstream toneFile(options.testTone, std::ios::binary);
        const std::string tone((std::istreambuf_iterator<char>(toneFile)), std::istreambuf_iterator<char>());
        for (const char* path : kTaskSoundPaths) content.write(path, tone);
    }
    for (int id = 1; id <= millAreaId(); ++id)
        content.write(areaPicturePath(id), encodePng(areaMapPicture(id)));
    // The world map's pictures, tab icons and chat pictures: served, not listed.
    for (const MapFacts& map : kMaps) {
        content.write(mapBackPath(map.id), encodePng(mapPicture(map, false)));
        content.write(mapFrontPath(map.id), encodePng(mapPicture(map, true)));
        content.write(mapTabIconPath(map.id), encodePng(markedPicture({"", map.r, map.g, map.b}, mapShape(map))));
    }
    // The chat's pictures of a map point (a pin) and of a clan war (a flag).
    content.write(mapPicturePath(1), encodePng(markedPicture({"", 240, 220, 60}, IconShape::Pin)));
    content.write(mapPicturePath(2), encodePng(markedPicture({"", 200, 30, 30}, IconShape::Flag)));
    // The discount badge's picture (a coin), the fair token's icon and its badge's two icons (a
    // star).
    {
        content.write(kDiscountPicturePath, encodePng(artPicture(72, 60, markedPlateArt({170, 30, 30}, IconShape::Coin))));
        content.write(kFairBadgePicture, encodePng(artPicture(20, 20, markedPlateArt({200, 150, 40}, IconShape::Star))));
        content.write(kFairBadgeBigPicture, encodePng(artPicture(28, 28, markedPlateArt({200, 150, 40}, IconShape::Star))));
    }
    content.write("files/items/" + std::to_string(kFairTokenItemTpl) + ".png", encodePng(itemPictureOf(kFairTokenItemTpl, 53)));
    for (const StoreGoodFacts& good : kStoreGoods)
        content.write("files/items/" + std::to_string(good.itemTplId) + ".png", encodePng(itemPictureOf(good.itemTplId, good.itemTplId % 40)));
    // The clan founder's charter, shown in the clan registration page's document cells.
    content.write("files/items/" + std::to_string(kClanCharterItemTpl) + ".png", encodePng(itemPictureOf(kClanCharterItemTpl, kClanCharterItemTpl % 40)));
    // The ship builder's planks and canvas.
    for (int tpl : {kShipPlankItemTpl, kShipCanvasItemTpl})
        content.write("files/items/" + std::to_string(tpl) + ".png", encodePng(itemPictureOf(tpl, tpl % 40)));
    // The action scrolls.
    for (const ActionScrollFacts& scroll : kActionScrolls)
        content.write("files/items/" + std::to_string(scroll.itemTplId) + ".png", encodePng(itemPictureOf(scroll.itemTplId, scroll.itemTplId % 40)));
    // The curse scrolls, the machinoid, their buffs and the help parts' pictures.
    for (const CurseFacts& curse : kCurses)
        for (int tpl : {curse.itemTplId, curse.buffItemTplId})
            content.write("files/items/" + std::to_string(tpl) + ".png", encodePng(itemPictureOf(tpl, tpl % 40)));
    // A help part's picture sits in its header button, left of the title: small enough for both.
    // The first steps' map, the fights' sword, the crafts' hammer.
    for (const HelpPartFacts& part : kHelpParts)
        content.write(part.picture, encodePng(markedSquare(part.id * 7 % 40, kHelpPartPictureSide,
                                                           part.id == kHelpStartPartId   ? IconShape::Map
                                                           : part.id == kHelpFightPartId ? IconShape::Sword
                                                                                         : IconShape::Hammer)));
    // The special effects' categories (the battle's sword, the guard's shield, the feast's star),
    // the effects, their buffs and the enchantments.
    for (const EffectGroupFacts& group : kEffectGroups)
        content.write(group.icon, encodePng(markedIcon(group.id * 11 % 40, group.id == kBattleEffectsGroupId  ? IconShape::Sword
                                                                          : group.id == kGuardEffectsGroupId ? IconShape::Shield
                                                                                                             : IconShape::Star)));
    for (const EffectFacts& effect : kEffects)
        for (int tpl : {effect.itemTplId, effect.buffItemTplId})
            content.write("files/items/" + std::to_string(tpl) + ".png", encodePng(itemPictureOf(tpl, tpl % 40)));
    for (const EnchantFacts& enchant : kEnchants)
        content.write("files/items/" + std::to_string(enchant.itemTplId) + ".png",
                      encodePng(itemPictureOf(enchant.itemTplId, enchant.itemTplId % 40)));
    // The enchant window's metas, the upgraded helmet and its ore, and the sockets' pictures (the
    // big one fills the socket cell).
    for (const SocketMetaFacts& meta : kSocketMetas)
        content.write("files/items/" + std::to_string(meta.itemTplId) + ".png", encodePng(itemPictureOf(meta.itemTplId, meta.itemTplId % 40)));
    for (int tpl : {kUpgradedHelmetItemTpl, kUpgradeOreItemTpl})
        content.write("files/items/" + std::to_string(tpl) + ".png", encodePng(itemPictureOf(tpl, tpl % 40)));
    for (const EnchantSlotFacts& slot : kEnchantSlots) {
        // A socket's gem in the stone's own colour: the ruby red, the topaz yellow.
        const bool ruby = std::string(slot.code) == "ruby";
        const IconInk stone = ruby ? IconInk{200, 30, 50} : IconInk{240, 180, 40};
        content.write(enchantSlotPicturePath(slot.code, false), encodePng(artPicture(24, 24, markedPlateArt(stone, IconShape::Gem))));
        content.write(enchantSlotPicturePath(slot.code, true), encodePng(artPicture(36, 36, markedPlateArt(stone, IconShape::Gem))));
    }
    // The party loot items.
    for (const PartyLootFacts& loot : kPartyLootItems)
        content.write("files/items/" + std::to_string(loot.itemTplId) + ".png", encodePng(itemPictureOf(loot.itemTplId, loot.itemTplId % 40)));
    // The assault items' pictures and the instantly killed monster's avatar (a grey-brown disc).
    for (int tpl : {kAmbushItemTpl, kBackstabItemTpl})
        content.write("files/items/" + std::to_string(tpl) + ".png", encodePng(itemPictureOf(tpl, tpl % 40)));
    content.write(warStandardPicturePath(), encodePng(itemPictureOf(kWarStandardItemTpl, kWarStandardItemTpl % 40)));
    // The mine's pick, ore and nugget, the pond's fish and its nets.
    for (int tpl : {kMinerPickItemTpl, kMinerOreItemTpl, kMinerNuggetItemTpl, kPondFishItemTpl, kSilkNetItemTpl,
                    kFlaxNetItemTpl, kHempNetItemTpl})
        content.write("files/items/" + std::to_string(tpl) + ".png", encodePng(itemPictureOf(tpl, tpl % 40)));
    // The spell book's rune and mastery scroll, the garden's seed and crop, the class items, the
    // items level 2 makes available and the sea battle's real shells (a battle's award, the
    // dock's yield and the global store's offers).
    {
        std::vector<int> tpls = {kFireRuneItemTpl, kFireMasteryItemTpl, kGardenSeedItemTpl, kGardenCropItemTpl};
        for (const ClassFacts& cls : kClasses) tpls.push_back(cls.itemTplId);
        for (const LevelupItemFact& item : kLevelupItems) tpls.push_back(item.id);
        for (const SeaAmmoFacts& ammo : kSeaAmmo)
            if (ammo.itemTplId != 0) tpls.push_back(ammo.itemTplId);
        for (int tpl : tpls)
            content.write("files/items/" + std::to_string(tpl) + ".png", encodePng(itemPictureOf(tpl, tpl % 40)));
    }
    // The personal resurrection of a fight, drawn as a spell.
    content.write(spellPicturePath(kResurrectItemTpl), encodePng(itemPictureOf(kResurrectItemTpl, 11)));
    // The ship buffs.
    for (const ShipBuffItemFacts& buff : kShipBuffItems)
        content.write("files/items/" + std::to_string(buff.id) + ".png", encodePng(itemPictureOf(buff.id, buff.id % 40)));
    // The ship equipment.
    for (const ShipEquipmentFacts& equipment : kShipEquipment)
        content.write("files/items/" + std::to_string(equipment.itemTplId) + ".png",
                      encodePng(itemPictureOf(equipment.itemTplId, equipment.itemTplId % 40)));
    {
        constexpr int side = 96;
        Picture disc{side, side, std::vector<unsigned char>(side * side * 4, 0)};
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const float dx = x + 0.5f - side / 2.f, dy = y + 0.5f - side / 2.f;
                if (dx * dx + dy * dy > side * side / 4.f) continue;
                unsigned char* px = &disc.rgba[static_cast<std::size_t>(y * side + x) * 4];
                const bool eye = (dy < -8 && dy > -18) && (std::abs(std::abs(dx) - 16) < 5);
                px[0] = eye ? 250 : 120;
                px[1] = eye ? 200 : 110;
                px[2] = eye ? 40 : 100;
                px[3] = 255;
            }
        content.write(kInstantKillBotAvatar, encodePng(disc));
    }
    // The dragons' avatars: a square of one colour each with a corner of another colour, which
    // the client's round mask cuts away.
    for (const DragonKindFacts& kind : kDragonKinds) {
        constexpr int side = kDragonAvatarSide;
        Picture picture{side, side, std::vector<unsigned char>(side * side * 4, 255)};
        const unsigned char* rgb = kind.botTplId == kStartDragonBotTplId ? kStartDragonAvatarRgb : kind.rgb;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const bool corner = x < kDragonAvatarCorner && y < kDragonAvatarCorner;
                unsigned char* px = &picture.rgba[static_cast<std::size_t>(y * side + x) * 4];
                for (int c = 0; c < 3; ++c) px[c] = corner ? kDragonAvatarCornerRgb[c] : rgb[c];
            }
        content.write(dragonAvatarPath(kind.botTplId), encodePng(picture));
    }
    // The mounts' pictures (the framed square of the quality's colour marked with the beast: a
    // horse, a wolf's paw, a lizard) and their bodies, and the dragonform's bodies: the grey named
    // body of the fighters.
    for (const MountFact& mount : kMounts) {
        const Picture p = mountPicture(mount);
        content.write(mountPicturePath(mount.id), encodePng(p));
        for (bool male : {true, false}) content.write(mountBodyPath(mount.id, male), ghostBodyFile());
    }
    for (const TrendFact& trend : kTrends)
        for (int bot : {trend.dragonformBotTplId, trend.dragonformWeaponBotTplId})
            content.write(dragonformBodyPath(bot), ghostBodyFile());
    // The catacomb's pictures, kCatacombPictureSide square each in its own colour: tiles cover the
    // whole cell, a bridge is a bar across the edge it is centred on, an overlay a square inside
    // the cell and an icon a disc in its middle; the rest is transparent.
    for (const CatacombImageFacts& image : kCatacombImages) {
        const std::string code = image.code;
        constexpr int side = kCatacombPictureSide, mid = side / 2;
        const auto covers = [&code](int x, int y) {
            const int dx = x - mid, dy = y - mid;
            if (code == "bridge_h") return std::abs(dx) < side * 5 / 32 && std::abs(dy) < side / 12;
            if (code == "bridge_v") return std::abs(dx) < side / 12 && std::abs(dy) < side * 5 / 32;
            if (code.rfind("color_", 0) == 0) return std::abs(dx) < side * 27 / 64 && std::abs(dy) < side * 27 / 64;
            if (code.rfind("icon_", 0) == 0) return dx * dx + dy * dy < (side / 5) * (side / 5);
            return true;
        };
        Picture p{side, side, std::vector<unsigned char>(static_cast<std::size_t>(side) * side * 4, 0)};
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                if (!covers(x, y)) continue;
                unsigned char* px = &p.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
                px[0] = image.r;
                px[1] = image.g;
                px[2] = image.b;
                px[3] = 255;
            }
        content.write(catacombImagePath(image.code), encodePng(p));
    }
    content.write("files/items/" + std::to_string(kMarkItemTpl) + ".png", encodePng(itemPictureOf(kMarkItemTpl, 77)));
    content.write("files/items/" + std::to_string(kDragonEggItemTpl) + ".png", encodePng(itemPictureOf(kDragonEggItemTpl, 41)));
    content.write("files/items/" + std::to_string(kFarShopItemTpl) + ".png", encodePng(itemPictureOf(kFarShopItemTpl, 23)));
    // The collections' parts and rewards, and the collection types' pictures.
    for (const CollectionItemTplFacts& tpl : kCollectionItemTpls)
        content.write("files/items/" + std::to_string(tpl.id) + ".png", encodePng(itemPictureOf(tpl.id, tpl.id % 40)));
    for (const CollectionTypeFacts& type : kCollectionTypes)
        for (const char* picture : {type.bigPicture, type.picture})
            if (*picture != '\0') content.write(picture, encodePng(markedIcon(type.id + 60, IconShape::Vase)));
    // The dragon's rank items, substances, mastery scroll, talent item and talent pictures.
    {
        std::vector<int> dragonItems = {kDragonMasteryItemTpl, kDragonTalentItemTpl};
        for (const DragonRankFacts& rank : kDragonHigherRanks) dragonItems.push_back(rank.itemTplId);
        for (const DragonSubstanceFacts& substance : kDragonSubstances) dragonItems.push_back(substance.itemTplId);
        for (const DragonTalentFacts& talent : kDragonTalents) dragonItems.push_back(talent.itemTplId);
        for (int id : dragonItems)
            content.write("files/items/" + std::to_string(id) + ".png", encodePng(itemPictureOf(id, id % 40)));
    }
    // The statue's picture (a bronze figure on its plinth): served, not listed.
    content.write(statuePicturePath(), encodePng(artPicture(400, 600, statueArt({120, 150, 120}))));
    // The item icons ("picture" of the generated templates, and the weapon picture of the
    // two-handed one): served, not listed.
    for (int n = 1; n <= kGeneratedItemTpls; ++n)
        content.write("files/items/" + std::to_string(n) + ".png", encodePng(itemPictureOf(n, n)));
    // The two-handed weapon as the hero's hand draws it: its mark on a plate of its own colour.
    content.write("files/items/" + std::to_string(kTwoHandedItemTpl) + "_w.png",
                  encodePng(itemPictureOf(kTwoHandedItemTpl, 100)));
    // The battle queues' thumbnails and pictures: served, named by their templates, marked by
    // what the queue is. The battle-master awards' items: their own icons.
    for (const QueueFacts& queue : kQueues) {
        content.write(queueThumbnailPath(queue.tplId), encodePng(markedIcon(60 + queue.tplId % 20, queueShape(queue.title))));
        content.write(queueImagePath(queue.tplId), encodePng(markedIcon(80 + queue.tplId % 20, queueShape(queue.title))));
    }
    for (const BattleRatingItemFacts& item : kBattleRatingItems)
        content.write(tables::itemPicturePath(item.id), encodePng(itemPictureOf(item.id, item.id % 40)));
    for (const ArrowItemFacts& arrow : kArrowItems)
        content.write(tables::itemPicturePath(arrow.id), encodePng(itemPictureOf(arrow.id, arrow.id % 40)));
    // The worn kit's part files (the figure's weapon and body).
    for (int n = 1; n <= kGeneratedItemTpls; ++n) {
        const ItemPackFacts pack = itemPack(n);
        if (!pack.path.empty()) content.write(pack.path, itemPackFile(pack.path, pack.part, pack.colour));
    }
    // The spell pictures ("pictureSpell") of the fight's and the spells bar's spells: served, not
    // listed.
    {
        int shade = 40;
        for (const BookSpellFact& spell : kBarSpells) {
            content.write(spellPicturePath(spell.itemTplId), encodePng(itemPictureOf(spell.itemTplId, shade)));
            shade += 11;
        }
        for (const FightSpellFact& spell : kFightSpells) {
            content.write(spellPicturePath(spell.itemTplId), encodePng(itemPictureOf(spell.itemTplId, shade)));
            shade += 11;
        }
    }
    content.write("files/items/" + std::to_string(kStartBuffItemTpl) + ".png", encodePng(itemPictureOf(kStartBuffItemTpl, 7)));
    content.write("files/items/" + std::to_string(kStoneSkinItemTpl) + ".png", encodePng(itemPictureOf(kStoneSkinItemTpl, 13)));
    content.write("files/items/" + std::to_string(kTeleportItemTpl) + ".png", encodePng(itemPictureOf(kTeleportItemTpl, 29)));
    // The mounts' saddle items, the saddle worn on a mount and the dragonform's armour.
    for (const MountFact& mount : kMounts)
        content.write("files/items/" + std::to_string(mount.saddleItemTplId) + ".png",
                      encodePng(itemPictureOf(mount.saddleItemTplId, mount.saddleItemTplId % 97)));
    content.write("files/items/" + std::to_string(kMountSaddleItemTplId) + ".png", encodePng(itemPictureOf(kMountSaddleItemTplId, 53)));
    content.write("files/items/" + std::to_string(kDragonformArmorTplId) + ".png", encodePng(itemPictureOf(kDragonformArmorTplId, 61)));
    // The fight results' items.
    for (const ResultItemFacts* item : {&kPackDrop[0].item, &kPackDrop[1].item, &kBearCorpse, &kBearSkin,
                                        &kSkinningKnife, &kBearInjuryItem})
        content.write("files/items/" + std::to_string(item->itemTplId) + ".png",
                      encodePng(itemPictureOf(item->itemTplId, item->itemTplId % 40)));
    // The healer's kit and the heal ranks' collection items.
    content.write("files/items/" + std::to_string(kHealerKitItemTpl) + ".png", encodePng(itemPictureOf(kHealerKitItemTpl, 17)));
    for (const HealRankFacts& rank : kHealRanks)
        content.write("files/items/" + std::to_string(rank.itemTplId) + ".png", encodePng(itemPictureOf(rank.itemTplId, rank.id + 19)));
    content.write("files/items/" + std::to_string(kFarmSeedItemTpl) + ".png", encodePng(itemPictureOf(kFarmSeedItemTpl, 31)));
    content.write("files/items/" + std::to_string(kFarmImproveItemTpl) + ".png", encodePng(itemPictureOf(kFarmImproveItemTpl, 37)));
    // The crafting items and the farm's second seed and fertiliser.
    for (const CraftItemFacts& item : kCraftItems)
        content.write("files/items/" + std::to_string(item.id) + ".png", encodePng(itemPictureOf(item.id, item.id % 40)));
    for (const CraftProfFacts& prof : kCraftProfs)
        content.write(craftTabPicturePath(prof.id),
                      encodePng(markedPicture({"", static_cast<unsigned char>(60 * prof.id), 150, 110},
                                              craftShape(prof.title))));
    for (int id : {kRoseSeedItemTpl, kRichImproveItemTpl})
        content.write("files/items/" + std::to_string(id) + ".png", encodePng(itemPictureOf(id, id % 40)));
    for (const GatherItemFacts& item : kGatherItems)
        content.write("files/items/" + std::to_string(item.id) + ".png", encodePng(itemPictureOf(item.id, item.id % 40)));
    // The item card's templates: the hidden price, the recommended class, the ring bound when worn.
    content.write("files/items/" + std::to_string(kHiddenPriceTpl) + ".png", encodePng(itemPictureOf(kHiddenPriceTpl, 41)));
    content.write("files/items/" + std::to_string(kRecommendedTpl) + ".png", encodePng(itemPictureOf(kRecommendedTpl, 43)));
    content.write("files/items/" + std::to_string(kBindOnEquipTpl) + ".png", encodePng(itemPictureOf(kBindOnEquipTpl, 47)));
    content.write("files/items/" + std::to_string(kDestructibleTpl) + ".png", encodePng(itemPictureOf(kDestructibleTpl, 53)));
    content.write("files/items/" + std::to_string(kNoDropTpl) + ".png", encodePng(itemPictureOf(kNoDropTpl, 59)));
    content.write("files/items/" + std::to_string(kNoWeightTpl) + ".png", encodePng(itemPictureOf(kNoWeightTpl, 61)));
    // The punishment types' icons (the prison's key, the debtor's shackles as a ring) and the
    // social network's small picture.
    for (const PunishmentTypeFacts& type : kPunishmentTypes)
        content.write(type.icon, encodePng(markedPicture({"", 120, 100, 90}, type.id == kPunishmentPrison
                                                                                 ? IconShape::Key
                                                                                 : IconShape::Ring)));
    content.write(kSocnetSmallPicture, encodePng(markedPicture({"", 70, 110, 190}, IconShape::Speech)));
    // The gift templates' pictures (marked by their titles), the gift types', the medals' and the
    // achievements' pictures.
    for (const GiftTplFact& gift : kGiftTpls)
        content.write(giftPicturePath(gift.id),
                      encodePng(giftPicture(gift.title, gift.id < 100 ? 61 - 2 * (gift.id - 1) : gift.id % 50)));
    for (const GiftTypeFact& type : kGiftTypes)
        if (type.id != kStartGiftTypeId)
            content.write(giftTypePicturePath(type.id), encodePng(giftPicture(type.title, type.id % 40)));
    for (const ReputationRankFact& rank : kReputationRanks)
        content.write(medalPicturePath(rank.id), encodePng(markedIcon(11 + rank.quality * 6, IconShape::Shield)));
    // A reputation's sign (the trade guild's coin, the hunters' bow...), the achievements' star
    // and their groups' cup.
    for (const ReputationFact& rep : kReputations)
        content.write(reputationIconPath(rep.id),
                      encodePng(markedPicture({"", 150, static_cast<unsigned char>(40 + rep.id % 5 * 40), 90}, reputationShape(rep.title))));
    for (const AchievementFact& achievement : kAchievements)
        content.write(achievementPicturePath(achievement.id), encodePng(markedIcon(31 + achievement.id * 2, IconShape::Star)));
    for (const EarnedAchievementFact& achievement : kEarnedAchievements)
        content.write(achievementPicturePath(achievement.id), encodePng(markedIcon(31 + (achievement.id % 40) * 2, IconShape::Star)));
    for (const AchievementGroupFact& group : kAchievementGroups)
        content.write(achievementGroupPicturePath(group.id), encodePng(markedIcon(33 + (group.id % 20) * 2, IconShape::Cup)));
    // The share bonuses' pictures: the defeated monsters' skull, the defeated players' swords.
    for (const ShareBonusFacts& bonus : kShareBonuses)
        content.write(bonus.picture, encodePng(markedIcon(bonus.moneyType == 1 ? 23 : 29, std::string(bonus.code) == "killedBots"
                                                                                          ? IconShape::Skull
                                                                                          : IconShape::Swords)));
    // The daily gift's and the offers' promotional pictures.
    {
        auto promo = [](unsigned char r, unsigned char g, unsigned char b) {
            Picture p{110, 140, std::vector<unsigned char>(110 * 140 * 4, 255)};
            for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
                p.rgba[i] = r;
                p.rgba[i + 1] = g;
                p.rgba[i + 2] = b;
            }
            return p;
        };
        // The daily gift's wrapped box and the offer's coin, each on its colour.
        Picture daily = promo(200, 120, 220), offer = promo(230, 160, 40);
        paintCentredMarkOn(Canvas{daily.rgba.data(), daily.width * 4, daily.width, daily.height}, IconShape::Gift, {200, 120, 220});
        paintCentredMarkOn(Canvas{offer.rgba.data(), offer.width * 4, offer.width, offer.height}, IconShape::Coin, {230, 160, 40});
        content.write(kDailyBonusPicture, encodePng(daily));
        content.write(kSpecOfferPicture, encodePng(offer));
    }
    // The yard's and the mill's movies and sound, the preloader's movie, the item types' big
    // pictures and the backpack boost's icon: served, not listed.
    {
        const swftest::Bytes yard =
            swfSubAreaBackMovie(kYardWidth, kYardHeight, kYardColour[0], kYardColour[1], kYardColour[2]);
        content.write(kYardMoviePath, std::string(yard.begin(), yard.end()));
        const swftest::Bytes preloader = swfPreloaderMovie(
            kPreloaderWidth, kPreloaderHeight, kPreloaderColour[0], kPreloaderColour[1], kPreloaderColour[2]);
        content.write(kPreloaderMoviePath, std::string(preloader.begin(), preloader.end()));
        const int mill = millAreaId();
        const swftest::Bytes back = swfAreaBackMovie(kMillColour[0], kMillColour[1], kMillColour[2]);
        content.write(areaBackMoviePath(mill), std::string(back.begin(), back.end()));
        const AreaMapsClip maps = areaMapsClip(mill, kMillColour);
        const swftest::Bytes front = swfAreaFrontMovie({}, &maps);
        content.write(areaFrontMoviePath(mill), std::string(front.begin(), front.end()));
        const std::vector<unsigned char> ambient = areaSoundWav(1.0, 220.0 + 40.0 * mill);
        content.write(areaAmbientSound(mill), std::string(ambient.begin(), ambient.end()));
        content.write(zoneFilePath(mill), zoneFileBytes());
        const RankPicture typeColours[] = {{"", 190, 60, 50}, {"", 70, 110, 190}, {"", 60, 170, 80}};
        // The tabs show what they hold: weapons, armour, potions; weapons, breastplates, helmets,
        // potions and scrolls, marks, gifts, amulets and rings, materials, tools, other goods,
        // food; equipment and consumables.
        const IconShape typeShapes[] = {IconShape::Sword, IconShape::Armour, IconShape::Flask};
        for (int id = 1; id <= 3; ++id)
            content.write(itemTypePicturePath(id), encodePng(markedPicture(typeColours[id - 1], typeShapes[id - 1])));
        const IconShape subtypeShapes[] = {
            IconShape::Sword, IconShape::Armour, IconShape::Helmet, IconShape::Flask, IconShape::Star,
            IconShape::Chest, IconShape::Ring,   IconShape::Rock,   IconShape::Pick,  IconShape::Bag,
            IconShape::Cup};
        static_assert(std::size(subtypeShapes) == std::size(kItemSubtypeColours), "a shape per subtype");
        for (int id = 1; id <= static_cast<int>(std::size(kItemSubtypeColours)); ++id) {
            const SubtypeColour& c = kItemSubtypeColours[id - 1];
            content.write(itemSubtypePicturePath(id), encodePng(markedPicture({"", c.r, c.g, c.b}, subtypeShapes[id - 1])));
        }
        const RankPicture categoryColours[] = {{"", 150, 110, 60}, {"", 80, 150, 170}};
        const IconShape categoryShapes[] = {IconShape::Shield, IconShape::Drop};
        for (int id = 1; id <= 2; ++id)
            content.write(itemCategoryPicturePath(id),
                          encodePng(markedPicture(categoryColours[id - 1], categoryShapes[id - 1])));
        content.write("files/items/" + std::to_string(kBagBoostItemTpl) + ".png", encodePng(itemPictureOf(kBagBoostItemTpl, 9)));
        // The unique item, its subtype's tab.
        content.write("files/items/" + std::to_string(kUniqueItemTpl) + ".png", encodePng(itemPictureOf(kUniqueItemTpl, 61)));
        content.write(itemSubtypePicturePath(kUniqueItemSubtypeId),
                      encodePng(markedPicture({"", 176, 64, 224}, IconShape::Gem)));
    }
    // The port's movies, sound, zones and picture.
    {
        const int port = kPortAreaId;
        const swftest::Bytes back = swfAreaBackMovie(kPortBackColour[0], kPortBackColour[1], kPortBackColour[2]);
        content.write(areaBackMoviePath(port), std::string(back.begin(), back.end()));
        const AreaMapsClip maps = areaMapsClip(port, kPortBackColour);
        const swftest::Bytes front = swfAreaFrontMovie({}, &maps);
        content.write(areaFrontMoviePath(port), std::string(front.begin(), front.end()));
        const std::vector<unsigned char> ambient = areaSoundWav(1.0, 220.0 + 40.0 * port);
        content.write(areaAmbientSound(port), std::string(ambient.begin(), ambient.end()));
        content.write(zoneFilePath(port), zoneFileBytes());
        content.write(areaPicturePath(port), encodePng(areaMapPicture(port)));
    }
    // The ancient capital's movies, sound, zones and picture.
    {
        const int capital = kCapitalAreaId;
        const swftest::Bytes back = swfAreaBackMovie(kCapitalBackColour[0], kCapitalBackColour[1], kCapitalBackColour[2]);
        content.write(areaBackMoviePath(capital), std::string(back.begin(), back.end()));
        const AreaMapsClip maps = areaMapsClip(capital, kCapitalBackColour);
        const swftest::Bytes front = swfAreaFrontMovie({}, &maps);
        content.write(areaFrontMoviePath(capital), std::string(front.begin(), front.end()));
        const std::vector<unsigned char> ambient = areaSoundWav(1.0, 220.0 + 40.0 * capital);
        content.write(areaAmbientSound(capital), std::string(ambient.begin(), ambient.end()));
        content.write(zoneFilePath(capital), zoneFileBytes());
        content.write(areaPicturePath(capital), encodePng(areaMapPicture(capital)));
    }
    // The sea location's movies, sound, zones and picture; the contested resources' icons.
    {
        const int sea = seaAreaId();
        const unsigned char colour[3] = {40, 90, 150};
        const swftest::Bytes back = swfAreaBackMovie(colour[0], colour[1], colour[2]);
        content.write(areaBackMoviePath(sea), std::string(back.begin(), back.end()));
        const AreaMapsClip maps = areaMapsClip(sea, colour);
        const swftest::Bytes front = swfAreaFrontMovie({}, &maps);
        content.write(areaFrontMoviePath(sea), std::string(front.begin(), front.end()));
        const std::vector<unsigned char> ambient = areaSoundWav(1.0, 220.0 + 40.0 * sea);
        content.write(areaAmbientSound(sea), std::string(ambient.begin(), ambient.end()));
        content.write(zoneFilePath(sea), zoneFileBytes());
        content.write(areaPicturePath(sea), encodePng(areaMapPicture(sea)));
        for (const ContestedResourceFacts& resource : kContestedResources)
            content.write("files/items/" + std::to_string(resource.itemTplId) + ".png",
                          encodePng(itemPictureOf(resource.itemTplId, resource.id * 7)));
    }
    // The sea battle location's movies, sound, zones and picture; the ship and wheel movies.
    {
        const int id = kSeaBattleAreaId;
        const unsigned char* colour = kSeaBattleBackColour;
        // The sea picture is as large as the scene's stage, so that both ships lie on it.
        const swftest::Bytes back =
            swfSubAreaBackMovie(kSeaStageWidth, kSeaStageHeight, colour[0], colour[1], colour[2]);
        content.write(areaBackMoviePath(id), std::string(back.begin(), back.end()));
        const swftest::Bytes front = swfSeaBattleMovie();
        content.write(kSeaBattleFrontMoviePath, std::string(front.begin(), front.end()));
        const std::vector<unsigned char> ambient = areaSoundWav(1.0, 220.0 + 40.0 * id);
        content.write(areaAmbientSound(id), std::string(ambient.begin(), ambient.end()));
        content.write(zoneFilePath(id), zoneFileBytes());
        content.write(areaPicturePath(id), encodePng(areaMapPicture(id)));
        const swftest::Bytes shipA = swfSeaShipMovie(kSeaPlayerShipColour, kSeaPlayerShipPosition);
        content.write(kSeaShipMovieA, std::string(shipA.begin(), shipA.end()));
        const swftest::Bytes shipB = swfSeaShipMovie(kSeaEnemyShipColour, kSeaEnemyShipPosition);
        content.write(kSeaShipMovieB, std::string(shipB.begin(), shipB.end()));
        const swftest::Bytes wheel = swfSeaWheelMovie();
        content.write(kSeaWheelMovie, std::string(wheel.begin(), wheel.end()));
        // The fire raid: the same front movie over a back movie of its own.
        const int raid = kSeaRaidAreaId;
        const unsigned char* raidColour = kSeaRaidBackColour;
        const swftest::Bytes raidBack =
            swfSubAreaBackMovie(kSeaStageWidth, kSeaStageHeight, raidColour[0], raidColour[1], raidColour[2]);
        content.write(areaBackMoviePath(raid), std::string(raidBack.begin(), raidBack.end()));
        const std::vector<unsigned char> raidAmbient = areaSoundWav(1.0, 220.0 + 40.0 * raid);
        content.write(areaAmbientSound(raid), std::string(raidAmbient.begin(), raidAmbient.end()));
        content.write(zoneFilePath(raid), zoneFileBytes());
        content.write(areaPicturePath(raid), encodePng(areaMapPicture(raid)));
    }
    // The look archives (the avatar's parts): served, not listed.
    for (const LookFacts& look : kStartLooks) content.write(look.archive, lookArchiveFile(look.archive, headLookOf(look)));
    // The dress room: the sale looks' archives, every look's picture, the groups' tab pictures
    // and the background.
    for (const SaleLookFacts& sale : kSaleLooks)
        content.write(sale.look.archive, lookArchiveFile(sale.look.archive, headLookOf(sale.look)));
    // A look's picture and its group's tab: a head for the hair, a helmet for the helmets.
    const auto lookShape = [](int groupId) { return groupId == kHairLookGroupId ? IconShape::Person : IconShape::Helmet; };
    for (const LookFacts& look : kStartLooks)
        content.write(lookPicturePath(look.id), encodePng(markedIcon(300 + look.id, lookShape(look.groupId))));
    for (const SaleLookFacts& sale : kSaleLooks)
        content.write(lookPicturePath(sale.look.id), encodePng(markedIcon(300 + sale.look.id, lookShape(sale.look.groupId))));
    content.write(kHairGroupPicture, encodePng(markedIcon(320, IconShape::Person)));
    content.write(kHelmetGroupPicture, encodePng(markedIcon(321, IconShape::Helmet)));
    content.write(kDressRoomBackground, encodeJpeg(loginBackground(1)));
    // The fashions and their backgrounds: pictures and icons.
    for (const FashionFacts& f : kFashions) {
        content.write(fashionPicturePath(f.id), encodePng(fashionPicture(f.id, false)));
        content.write(fashionIconPath(f.id), encodePng(fashionIcon(f.id, false)));
    }
    for (const FashionBgFacts& b : kFashionBgs) {
        const int seed = kFashionBgPictureSeed + b.id;
        content.write(fashionBgPicturePath(b.id), encodePng(fashionPicture(seed, true)));
        content.write(fashionBgIconPath(b.id), encodePng(fashionIcon(seed, true)));
    }
}

void writePayTypeLogos(StampBook& content) {
    // The payment systems' logos, in two sizes.
    for (const PayTypeFacts& type : kPayTypes) {
        Picture logo{type.logoWidth, type.logoHeight,
                     std::vector<unsigned char>(static_cast<std::size_t>(type.logoWidth) * type.logoHeight * 4, 255)};
        for (std::size_t i = 0; i < logo.rgba.size(); i += 4) {
            logo.rgba[i] = static_cast<unsigned char>(40 + type.id % 5 * 45);
            logo.rgba[i + 1] = 120;
            logo.rgba[i + 2] = static_cast<unsigned char>(220 - type.id % 5 * 40);
        }
        content.write(payTypeLogoPath(type.id), encodePng(logo));
    }
}

}  // namespace qm::devcontent
