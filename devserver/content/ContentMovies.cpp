// The fights' bodies, sounds and icons, the arenas, and the movies of the SWF player, the
// locations' objects and the bots.

#include "devserver/content/ContentFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/utils/Format.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/ArenaContent.h"
#include "devserver/content/BonusFacts.h"
#include "devserver/content/CapitalFacts.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/ObjectMovies.h"
#include "devserver/content/swf/PlayerFigureMovie.h"
#include "devserver/content/swf/SwfContent.h"

namespace qm::devcontent {

void writeFightsAndMovies(const GenerateOptions& options, const ItemPictures& itemPictureOf, StampBook& content,
                          StampBook& install) {
    // The fighters: the default bodies are installation files, the skeleton files are served.
    for (int gender : {kMale, kFemale}) {
        install.write(defaultBodyPath(gender), defaultBodyFile(gender));
        content.write(skeletonFilePath(gender), skeletonFile(gender));
    }
    for (const BotMovieFacts& movie : kBotMovies)
        if (movie.figure != FigureKind::Person)
            content.write(beastBodyPath(movie.name), beastBodyFile(movie.figure, {movie.r, movie.g, movie.b}));
    for (const DragonKindFacts& kind : kDragonKinds) {
        const unsigned char* rgb = kind.botTplId == kStartDragonBotTplId ? kStartDragonBodyRgb : kind.rgb;
        content.write(dragonBodyPath(kind.botTplId), dragonBodyFile({rgb[0], rgb[1], rgb[2]}));
    }
    // The fight scene's placeholders and effect videos (installed), its sounds and the damage
    // types' big icons (served).
    {
        const std::string ghost = ghostBodyFile();
        for (const char* name : kGhostNames) install.write(ghostBodyPath(name), ghost);
        for (const char* path : kEffectVideoPaths) install.write(path, effectVideoFile(path));
        std::ifstream toneFile(options.testTone, std::ios::binary);
        const std::string tone((std::istreambuf_iterator<char>(toneFile)), std::istreambuf_iterator<char>());
        if (tone.empty()) throw std::runtime_error("the test tone cannot be read: " + options.testTone);
        for (const FightSoundFacts& sound : kFightSounds) content.write(fightSoundPath(sound.title), tone);
        content.write(kFirstAreaFightMusic, tone);
        // The fight screen's low-health overlay (installed) and the graph's icons (served).
        Picture alert{kLowHpAlertWidth, kLowHpAlertHeight,
                      std::vector<unsigned char>(static_cast<std::size_t>(kLowHpAlertWidth) * kLowHpAlertHeight * 4)};
        for (std::size_t i = 0; i < alert.rgba.size(); i += 4) {
            alert.rgba[i] = 220;
            alert.rgba[i + 1] = 20;
            alert.rgba[i + 2] = 20;
            alert.rgba[i + 3] = 110;
        }
        install.write(kLowHpAlertPath, encodePng(alert));
        // The graph's links: to the gate (a house), onto the wall (a shield), back (an arrow).
        for (const FightGraphLinkFacts& link : kFightGraphLinks)
            content.write(link.icon, encodePng(markedPicture({"", 200, 180, static_cast<unsigned char>(60 * link.id)},
                                                             link.id == 1   ? IconShape::House
                                                             : link.id == 2 ? IconShape::Shield
                                                                            : IconShape::Arrow)));
        // The arena's intro sound is installed under the name the arena plays.
        install.write(kArenaIntroSoundPath, tone);
        for (const DmgTypeFacts& type : kDmgTypes)
            content.write(dmgTypeIconPath(type.id),
                          encodePng(markedPicture({"", type.r, type.g, type.b}, dmgTypeShape(type.id))));
        // The spell book: the schools' class pictures and the higher ranks' spell pictures.
        for (const SchoolFacts& school : kSchools) {
            const unsigned value = Utils::parseColor(school.color);
            content.write(schoolClassIconPath(school.code),
                          encodePng(markedPicture({"", static_cast<unsigned char>(value >> 16),
                                                   static_cast<unsigned char>(value >> 8),
                                                   static_cast<unsigned char>(value)},
                                                  schoolShape(school.code))));
        }
        for (const ChainSpellFacts& spell : kHigherRankSpells)
            content.write(spellPicturePath(spell.itemTplId), encodePng(itemPictureOf(spell.itemTplId, 200 + spell.order)));
        // The class selection's class logos.
        // The class selection's class logos: the warrior's sword, the sorcerer's bolt, the
        // ranger's bow.
        for (const ClassFacts& facts : kClasses)
            content.write(classLogoPath(facts.trendId),
                          encodePng(markedPicture({"", static_cast<unsigned char>(90 * facts.trendId), 120, 60},
                                                  facts.trendId == 1   ? IconShape::Sword
                                                  : facts.trendId == 2 ? IconShape::Bolt
                                                                       : IconShape::Bow)));
    }

    // The arenas of the fight locations are served.
    for (int areaId : {kForestArenaArea, kHallArenaArea}) {
        const std::vector<unsigned char> archive = arenaArchive(areaId);
        content.write(arenaArchivePath(areaId), std::string(archive.begin(), archive.end()));
    }

    // The test movies of the SWF player, all made by the one writer.
    for (const auto& [path, bytes] : swfTestMovies())
        content.write(path, std::string(bytes.begin(), bytes.end()));
    // The shared graphics movies, listed with their stamps in Config.amf's "swf" tree.
    for (const auto& [path, bytes] : swfGraphicsMovies())
        content.write("swf/" + path, std::string(bytes.begin(), bytes.end()));

    // The movies of the location pictures and of the bots, served as they are.
    for (const AreaObjectFacts& facts : kAreaObjects) {
        const swftest::Bytes bytes =
            swfAreaObjectMovie({facts.width, facts.height, facts.r, facts.g, facts.b});
        content.write(areaObjectMoviePath(facts.name), std::string(bytes.begin(), bytes.end()));
    }
    {
        const PlayerFigureLook look{kPlayerFigureWidth, kPlayerFigureHeight, kPlayerFigureColour[0],
                                    kPlayerFigureColour[1], kPlayerFigureColour[2]};
        const swftest::Bytes bytes = swfPlayerFigureMovie(look);
        content.write(areaObjectMoviePath(kPlayerFigureName), std::string(bytes.begin(), bytes.end()));
    }
    for (const BotMovieFacts& facts : kBotMovies) {
        BotMovieLook look;
        look.width = botBodyBox(facts.figure).width;
        look.height = botBodyBox(facts.figure).height;
        look.figure = facts.figure;
        look.r = facts.r;
        look.g = facts.g;
        look.b = facts.b;
        const swftest::Bytes bytes = swfBotMovie(look);
        content.write(botMoviePath(facts.name), std::string(bytes.begin(), bytes.end()));
    }
}

}  // namespace qm::devcontent
