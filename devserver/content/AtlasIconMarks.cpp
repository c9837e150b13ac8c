// The marks of the installed GUI atlas's icons, strip by strip: within a strip no two icons of
// different meaning share a shape.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/content/AtlasFrames.h"

namespace qm::devcontent {

namespace {

using S = IconShape;

struct Icon {
    const char* name;  // below the strip's prefix
    IconShape mark;
    int turn = 0;  // eighths of a turn clockwise
    /// When set, the whole panel in this colour (a two-coloured panel would halve the mark).
    std::optional<AtlasColour> face = std::nullopt;
};

struct Strip {
    const char* prefix;  // below "static/data/gui/"
    std::vector<Icon> icons;
};

const std::vector<Strip>& strips() {
    static const std::vector<Strip> all = {
        // The main menu's column, "Учебник" (the tutor's picture) at its foot.
        {"",
         {{"main_menu/iconAuction.png", S::Hammer},    {"main_menu/iconMap.png", S::Map},
          {"main_menu/iconReputation.png", S::Star},   {"main_menu/iconCollections.png", S::Gem},
          {"main_menu/iconQuests.png", S::Scroll},     {"main_menu/iconSpellbook.png", S::Book},
          {"main_menu/iconProfession.png", S::Pick},   {"main_menu/iconAchievements.png", S::Cup},
          {"main_menu/iconClans.png", S::Flag},        {"main_menu/iconForum.png", S::Speech},
          {"main_menu/iconProfile.png", S::Person},    {"main_menu/iconRating.png", S::Bars},
          {"main_menu/iconSettings.png", S::Gear},     {"main_menu/iconShop.png", S::Bag},
          {"tutorial/tutorialHero.png", S::Question}}},
        {"cells/cellButton",
         {{"Use.png", S::Hand},      {"Info.png", S::Question}, {"Enchants.png", S::Star}, {"Best.png", S::Cup},
          {"Sell.png", S::Coin},     {"Remove.png", S::Close},  {"Buy.png", S::Bag},       {"Search.png", S::Eye},
          {"Repair.png", S::Hammer}, {"Drop.png", S::Arrow},    {"Link.png", S::Key}}},
        {"iteminfo/buttons/",
         {{"icon_buy.png", S::Bag},         {"icon_ok_yellow.png", S::Tick},     {"icon_delete.png", S::Close},
          {"icon_coin.png", S::Coin},       {"icon_cancel.png", S::Cross},       {"icon_all.png", S::Bars},
          {"icon_dust.png", S::Rock},       {"icon_like.png", S::Heart},         {"icon_like_yellow.png", S::Heart},
          {"icon_zoom.png", S::Eye},        {"icon_repair2.png", S::Gear},       {"icon_use.png", S::Hand},
          {"icon_arrow_in_yellow.png", S::Arrow}, {"icon_equip.png", S::Armour}, {"icon_unequip.png", S::Boot},
          {"icon_arrow_out_yellow.png", S::Arrow}, {"icon_enchant.png", S::Star}, {"icon_bulb.png", S::Flame},
          {"icon_offauto.png", S::Hourglass}, {"icon_onauto.png", S::Hourglass}, {"icon_auction.png", S::Hammer},
          {"icon_collection.png", S::Chest},  {"icon_arrow_in.png", S::Arrow},     {"buton_best.png", S::Cup}}},
        {"icons/",
         {{"tabAll.png", S::Bars},          {"tabFarmProfs.png", S::Leaf},       {"tabEvents.png", S::Star},
          {"tabRepair.png", S::Hammer},     {"tabBookAll.png", S::Book},         {"tabInstances.png", S::House},
          {"tabPartyLoot.png", S::Chest},   {"tabPartyLootOptions.png", S::Gear}, {"tabUpgrade.png", S::Arrow}}},
        {"userInfo/", {{"tabSkull.png", S::Skull}, {"tabClanDuels.png", S::Sword}}},
        {"dressroom/", {{"fashionsTabIcon.png", S::Armour}}},
        {"clans/tabs/",
         {{"clans.png", S::Flag},    {"registr.png", S::Scroll}, {"info.png", S::Question}, {"members.png", S::Person},
          {"diplomat.png", S::Speech}, {"roles.png", S::Key},    {"buhgalteria.png", S::Coin}}},
        {"icons/icon_",
         {{"npc_active.png", S::Person},    {"npc_inactive.png", S::Person}, {"loc_active.png", S::Map},
          {"loc_inactive.png", S::Map},     {"houses_active.png", S::House}, {"houses_inactive.png", S::House}}},
        {"icons/",
         {{"locPortal.png", S::Ring},       {"locZoom.png", S::Eye},          {"ship.png", S::Ship},
          {"clanhall.png", S::Flag},        {"locBlueBuildingIcon.png", S::House}, {"instance.png", S::Skull},
          {"swim.png", S::Drop},            {"blueExclamation.png", S::Exclaim}, {"blueQuestion.png", S::Question},
          {"goldExclamation.png", S::Exclaim}, {"goldQuestion.png", S::Question}}},
        {"fight/buttons/",
         {{"stanceAttack.png", S::Sword}, {"stanceGuard.png", S::Shield}, {"stanceMagic.png", S::Bolt}}},
        {"fight/buttons/",
         {{"btn_attack.png", S::Sword},      {"btn_defend.png", S::Shield},    {"btn_magic.png", S::Bolt},
          {"btn_skip.png", S::Hourglass},    {"btn_nefelim.png", S::Star},     {"btn_dragon_attack.png", S::Paw},
          {"btn_dragon_bite.png", S::Skull}, {"btn_dragon_magic.png", S::Flame}}},
        {"user_menu/",
         {{"prison.png", S::Key}, {"no_money.png", S::Coin}, {"mute.png", S::Cross}, {"leader.png", S::Star},
          {"icon_blood.png", S::Drop}}},
        {"user_menu/",
         {{"complain.png", S::Exclaim},      {"private_red.png", S::Speech},   {"private.png", S::Speech},
          {"attack.png", S::Sword},          {"information.png", S::Question}, {"inviteFriend.png", S::Heart},
          {"removeFriend.png", S::Close},    {"inviteRaid.png", S::Flag},      {"removeRaid.png", S::Cross},
          {"inviteGroup.png", S::Person},    {"removeGroup.png", S::Boot},     {"inviteShip.png", S::Ship},
          {"setRole.png", S::Key},           {"teleport.png", S::Ring},        {"swapRoles.png", S::Arrow},
          {"kickCaptain.png", S::Skull},     {"inviteGuild.png", S::Shield},   {"trade.png", S::Coin},
          {"new_useraction_curse2.png", S::Flame}, {"heal.png", S::Plus},      {"giftGuild.png", S::Chest},
          {"sendGift.png", S::Star},          {"ignore.png", S::Eye},           {"unignore.png", S::Tick}}},
        {"icons/area_fights/",
         {{"bigPveIcon.png", S::Sword}, {"bigPvpIcon.png", S::Shield}, {"bigEpicIcon.png", S::Skull},
          {"bigFlagIcon.png", S::Flag}, {"pveIcon.png", S::Sword}}},
        {"icons/money/money",
         {{"Real.png", S::Gem},   {"RealBig.png", S::Gem},   {"Gold.png", S::Coin},   {"GoldBig.png", S::Coin},
          {"Silver.png", S::Coin}, {"SilverBig.png", S::Coin}, {"Bronze.png", S::Coin}, {"BronzeBig.png", S::Coin}}},
        // The location links' direction arrows, each pointing its way.
        {"icons/arr",
         {{"r.png", S::Arrow, 0}, {"br.png", S::Arrow, 1}, {"b.png", S::Arrow, 2}, {"bl.png", S::Arrow, 3},
          {"l.png", S::Arrow, 4}, {"tl.png", S::Arrow, 5}, {"t.png", S::Arrow, 6}, {"tr.png", S::Arrow, 7}}},
        // The character window's tabs: the hero, the dragon, the mounts, the nefelim, the gifts.
        {"icons/",
         {{"tabHero.png", S::Person},  {"tabDragon.png", S::Flame}, {"tabMounts.png", S::Paw},
          {"tabNefelim.png", S::Star}, {"tabGiftsBox.png", S::Chest}}},
        // Another player's profile: the general information and the collections.
        {"icons/", {{"tabGeneralInfo.png", S::Question}, {"tabCollectionInfo.png", S::Gem}}},
        // The windows' close buttons, the exit button at the menu column's foot and the top
        // panel's currency purchase.
        {"", {{"windows/close_button.png", S::Close}, {"main_menu/ButtonExit.png", S::Arrow}}},
        {"", {{"notification/close_button.png", S::Close}, {"fight/obsAvatarCloseBtn.png", S::Close}}},
        {"toppanel/", {{"btn_bank.png", S::Plus}}},
        // The new slots' question marks.
        {"slots/", {{"smallQuestionIcon.png", S::Question}, {"bigQuestionIcon.png", S::Question}}},
        // The NPC dialog's quest status icons (its quest tabs and entries): an offered quest's
        // exclamation sign, a repeatable one's ring, a taken one's hourglass, a later one's lock.
        {"icons/",
         {{"none.png", S::Scroll},         {"availableTalk.png", S::Speech}, {"inFight.png", S::Sword},
          {"available.png", S::Exclaim},   {"availableSoon.png", S::Key},    {"availableReusable.png", S::Ring},
          {"active.png", S::Hourglass}}},
        // The quest icons' parts: the circle (a half drawn with its mirror) with the quest's
        // exclamation sign, the new task's sign, the done task's tick and the followed goal's eye,
        // in the three type colours.
        {"quests/",
         {{"circleFrameGold.png", S::Exclaim},   {"circleFrameHighlightGold.png", S::Exclaim},
          {"circleFrameBlue.png", S::Exclaim},   {"circleFrameHighlightBlue.png", S::Exclaim},
          {"circleFrameRed.png", S::Exclaim},    {"circleFrameHighlightRed.png", S::Exclaim},
          {"exclamationGold.png", S::Exclaim},   {"exclamationBlue.png", S::Exclaim},
          {"exclamationRed.png", S::Exclaim},    {"checkedGold.png", S::Tick},
          {"checkedBlue.png", S::Tick},          {"checkedRed.png", S::Tick},
          {"eyeGold.png", S::Eye},               {"eyeBlue.png", S::Eye},
          {"eyeRed.png", S::Eye}}},
        // The world map's filters button beside its page selector.
        {"icons/", {{"gear_normal.png", S::Gear}}},
        // The arrow of the pagers and the count's less and more buttons: pointing left, mirrored
        // for the next page and "more".
        {"scroll/", {{"scroll_left.png", S::Arrow, 4, AtlasColour{20, 20, 20}}}},
        // The hero view's ring avatar, which opens the public profile.
        {"userInfo/", {{"ringAvatar.png", S::Person, 0, AtlasColour{200, 170, 60}}}},
        // The task window: a goal's follow eye (off, on) and the awards' bag (closed, open, half
        // open).
        {"quests/",
         {{"eye1.png", S::Eye, 0, AtlasColour{150, 140, 120}}, {"eye2.png", S::Eye, 0, AtlasColour{250, 210, 90}}}},
        {"icons/",
         {{"bigBagInactive.png", S::Bag, 0, AtlasColour{120, 110, 100}},
          {"bigBagActive.png", S::Bag, 0, AtlasColour{240, 190, 70}},
          {"bigBagLHalfActive.png", S::Bag}}},
        // The experience beside the awards' and the top panel's numbers.
        {"icons/",
         {{"expIcon.png", S::Star, 0, AtlasColour{200, 160, 0}}, {"expIconBig.png", S::Star, 0, AtlasColour{200, 160, 0}}}},
        // The valour and the heroism beside the awards' numbers.
        {"icons/",
         {{"honorIconBig.png", S::Shield, 0, AtlasColour{200, 60, 60}},
          {"honor2IconBig.png", S::Flag, 0, AtlasColour{200, 0, 100}}}},
        // The battle-master's stars, reached and not.
        {"stars/",
         {{"star_big_gold.png", S::Star, 0, AtlasColour{250, 200, 30}},
          {"star_big_gray.png", S::Star, 0, AtlasColour{150, 150, 150}},
          {"star_small_gold.png", S::Star, 0, AtlasColour{250, 200, 30}},
          {"star_small_gray.png", S::Star, 0, AtlasColour{150, 150, 150}}}},
        // The bank's tabs (buying, exchange, credit), its payment methods and the treasurer's
        // chest.
        {"", {{"bank/icon_bank1.png", S::Coin, 0, AtlasColour{230, 190, 70}}, {"bank/icon_bank2.png", S::Arrow, 0, AtlasColour{90, 170, 220}},
              {"icons/bank_icon.png", S::Scroll, 0, AtlasColour{220, 180, 60}}}},
        {"bank/",
         {{"wallet.png", S::Bag},   {"ewallet.png", S::Gem},   {"sms.png", S::Phone},
          {"cardsBigIcon.png", S::Card, 0, AtlasColour{180, 120, 50}}, {"ewalletBigIcon.png", S::Gem, 0, AtlasColour{50, 100, 180}},
          {"smsBigIcon.png", S::Phone, 0, AtlasColour{70, 150, 70}}}},
        {"bank/", {{"bank_chest.png", S::Chest, 0, AtlasColour{170, 110, 40}}}},
        // The monster panel's portraits: a beast, an elite's star, a boss's skull.
        {"toppanel/",
         {{"monster_normal.png", S::Paw, 0, AtlasColour{150, 130, 100}}, {"monster_elite.png", S::Star, 0, AtlasColour{230, 190, 60}},
          {"monster_boss.png", S::Skull, 0, AtlasColour{210, 60, 50}}}},
        // The store's favourites tab (its other tabs are the served kinds' pictures).
        {"icons/", {{"heart.png", S::Heart}}},
        {"icons/",
         {{"notification/i_alert1.png", S::Exclaim}, {"no_money.png", S::Coin}, {"clock.png", S::Hourglass},
          {"info.png", S::Question}}},
        // The character doll's empty cells, each marked with what it takes.
        {"userInfo/",
         {{"head.png", S::Helmet},       {"shoulder.png", S::Shoulder}, {"body.png", S::Armour},
          {"trousers.png", S::Trousers}, {"boot.png", S::Boot},         {"glove.png", S::Hand},
          {"brace.png", S::Bracer},      {"belt_02.png", S::Belt},      {"belt_03.png", S::Belt},
          {"ring_01.png", S::Ring},      {"amulet.png", S::Gem},        {"chain.png", S::Necklace},
          {"ear_02.png", S::Earring},    {"accessory.png", S::Star},    {"lefthand.png", S::Shield},
          {"righthand.png", S::Sword},   {"mech.png", S::Gear},         {"bag_01.png", S::Bag},
          {"tool.png", S::Pick},         {"regal1.png", S::Crown},      {"regal2.png", S::Crown},
          {"morok1.png", S::Mask},       {"morok2.png", S::Mask}}},
        // The dragon's, the dragonform's and the mount's dolls.
        {"userInfo/",
         {{"dragonAccessory.png", S::Star}, {"dragonAmulet.png", S::Gem}, {"dragonBrace.png", S::Bracer},
          {"dragonChain.png", S::Necklace}, {"dragonMask.png", S::Mask}, {"dragonWeapon.png", S::Claw}}},
        {"userInfo/dragonform_",
         {{"armor.png", S::Armour}, {"claw.png", S::Claw}, {"helm.png", S::Helmet}}},
        {"userInfo/mount",
         {{"Bag.png", S::Bag},   {"Saddle.png", S::Saddle},   {"Weapon.png", S::Sword},
          {"Seal.png", S::Star}, {"Collar.png", S::Necklace}, {"Bridle.png", S::Horseshoe}}},
        // The signs between a collection's parts and its reward, the plus of the spell book's mastery.
        {"userInfo/",
         {{"bigArrowRight.png", S::Arrow, 0}, {"bigArrowDown.png", S::Arrow, 2}, {"bigPlus.png", S::Plus},
          {"plus.png", S::Plus}}},
        // The chat panel's service buttons (pressed and not) and its channel settings gear.
        {"chat/buttons/",
         {{"clearButtonPressed.png", S::Cross},          {"clearButtonUnpressed.png", S::Cross},
          {"lockButtonPressed.png", S::Lock},            {"lockButtonUnpressed.png", S::Lock},
          {"onlyMyMessagesButtonPressed.png", S::Person}, {"onlyMyMessagesButtonUnpressed.png", S::Person},
          {"settingsButtonUnpressed.png", S::Gear},      {"smilesButtonPressed.png", S::Smile},
          {"smilesButtonUnpressed.png", S::Smile}}},
        {"chat/", {{"btn_gear_normal.png", S::Gear}, {"btn_gear_pressed.png", S::Gear}}},
        // The clan pages' signs: the treasury's crystal, the ship, the war filter, the copy button.
        {"clans/",
         {{"crystal.png", S::Gem}, {"ship.png", S::Ship}, {"clanWarIconSwordsFilter.png", S::Swords},
          {"copy_clipboard.png", S::Copy}}},
        // The arena's tabs: the battles' axe, the instances' house, the dice.
        {"", {{"icons/axe.png", S::Axe}, {"dice/dice_dice.png", S::Dice}}},
        // The icons of the windows' own buttons and tabs.
        {"icons/",
         {{"bigLock.png", S::Lock},       {"checkBigIcon.png", S::Tick},   {"editbutton.png", S::Pencil},
          {"farm_improve.png", S::Drop},  {"farm_seed.png", S::Leaf},      {"haircolor.png", S::Comb},
          {"skintint.png", S::Palette},   {"miner_others.png", S::Pick},   {"moneyBagIcon.png", S::Bag},
          {"newBookIcons.png", S::Book},  {"presetEdit.png", S::Pencil},   {"presetsList.png", S::List},
          {"preset_remove.png", S::Cross}, {"preset_rename.png", S::Pencil}, {"baloon.png", S::Speech}}},
        {"icons/",
         {{"shipInfo.png", S::Ship}, {"shipItems.png", S::Chest}, {"shipStats.png", S::Bars}, {"shipJournal.png", S::Book}}},
        // The location's and the map's signs.
        {"",
         {{"location/monster_info.png", S::Question}, {"map/back_teleport_arrow_right.png", S::Arrow, 0},
          {"map/back_teleport_arrow_up.png", S::Arrow, 6}, {"map/currentPoint.png", S::Person},
          {"map/man_green.png", S::Person},
          {"map/destinationPoint.png", S::Pin}, {"map/exclmGreenCircle.png", S::Exclaim},
          {"map/farm_herb.png", S::Leaf}, {"map/skull.png", S::Skull}, {"map/teleportPoint.png", S::Ring}}},
        // The shipyard's buttons and its ship's part slots.
        {"seadock/",
         {{"shipRepairButton.png", S::Hammer}, {"shipUpgradeButton.png", S::Arrow, 6}, {"slot_guns.png", S::Cannon},
          {"slot_hull.png", S::Hull}, {"slot_sails.png", S::Sail}}},
        // The top panel's and the bottom panel's buttons.
        {"",
         {{"ammostore.png", S::Shot},          {"shipBuff.png", S::Anchor}, {"toppanel/vip_buff_button.png", S::Crown},
          {"bottom/bottom_btn_chat.png", S::Speech}, {"bottom/bottom_bar_switcher.png", S::Arrow, 6}}},
        {"tabpanel/",
         {{"big_button_scroll_left.png", S::Arrow, 4}, {"big_button_scroll_left_active.png", S::Arrow, 4}}},
        // The awards' and the windows' small signs.
        {"",
         {{"achievements/achievementsMiniStar.png", S::Star}, {"moneyAwardIcon.png", S::Coin},
          {"onlineBonus/chestOpened.png", S::Chest}, {"buttons/check_box_check_green.png", S::Tick},
          {"fight/icon_watch.png", S::Eye}, {"enchants/anvil.png", S::Anvil}, {"login/logo.png", S::Crown}}},
        {"quests/", {{"eye3.png", S::Eye}}},
        // The task goals' action buttons: the teleport's portal, the bag, the bank's coin.
        {"icons/", {{"teleportIcon.png", S::Ring}, {"openbagIcon.png", S::Bag}, {"openbankIcon.png", S::Coin}}},
        // The sea battle's shells, as their items show them, and its results' signs.
        {"seafight/",
         {{"ammo_ball.png", S::Ball}, {"ammo_grape.png", S::Shot}, {"ammo_fire.png", S::Bomb},
          {"result_win.png", S::Cup}, {"result_defeat.png", S::Skull}}},
        // The fight results' signs over their ribbons: a won fight's cup, the crossed swords of a
        // fight lost or drawn.
        {"fight/", {{"winHeader.png", S::Cup}, {"loseHeader.png", S::Swords}}},
        // The notices' pictures, each the sign of its kind.
        {"icons/notification/",
         {{"i_guildInvite.png", S::Flag}, {"i_friendship.png", S::Heart}, {"i_heal.png", S::Plus},
          {"i_trade.png", S::Coin},       {"i_groupInvite.png", S::Person}, {"i_raidInvite.png", S::Swords},
          {"i_sandclock.png", S::Hourglass}, {"i_youWin.png", S::Cup},   {"i_Looser.png", S::Skull},
          {"i_attacked.png", S::Sword},   {"i_real.png", S::Gem},         {"i_alert2.png", S::Exclaim},
          {"i_collections.png", S::Vase}, {"ship_notice.png", S::Ship}}},
    };
    return all;
}

}  // namespace

std::vector<AtlasFrame> installedGuiAtlasFrames() {
    std::vector<AtlasFrame> frames = guiAtlasFrames();
    for (const Strip& strip : strips())
        for (const Icon& icon : strip.icons) {
            const std::string full = std::string("static/data/gui/") + strip.prefix + icon.name;
            for (AtlasFrame& f : frames)
                if (f.name == full) {
                    f.mark = icon.mark;
                    f.markTurn = icon.turn;
                    if (icon.face) f.left = f.right = *icon.face;
                }
        }
    addInstalledArt(frames);
    return frames;
}

std::vector<std::vector<std::string>> markedIconStrips() {
    std::vector<std::vector<std::string>> names;
    for (const Strip& strip : strips()) {
        names.emplace_back();
        for (const Icon& icon : strip.icons) names.back().push_back(std::string("static/data/gui/") + strip.prefix + icon.name);
    }
    return names;
}

}  // namespace qm::devcontent
