// The installation files: the gui and locale atlases, the gui particles and the login backgrounds.

#include "devserver/content/ContentFiles.h"

#include <algorithm>
#include <stdexcept>

#include "devserver/content/AchievementFacts.h"
#include "devserver/content/AtlasFrames.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/particles/GuiParticles.h"
#include "devserver/content/swf/SwfContent.h"

namespace qm::devcontent {

namespace {

// The logo's text: the game's name, the same in every language's atlas, so that the login screen
// shows one logo whichever of them is loaded.
constexpr const char* kLogoText = "Quillmoor";

// The locale atlas of a language, drawn with that language's face.
void writeLocaleAtlas(StampBook& install, const GenerateOptions& options, const std::string& lang) {
    const std::string& face = lang == "ja" || lang == "ko" ? options.cjkFont : options.font;
    const Picture title = renderText(face, 32, kLogoText);
    // The logo's title on top, the fight's icons (named by the locale folder) a row below.
    const AtlasImage icons = drawAtlas(fightLocaleFrames("static/data/locale_" + lang + "/"));
    // The share bonus window's title, below the icons.
    const Picture bonusTitle = renderText(face, 40, lang == std::string("ru") ? "Награда!" : "Reward!");
    AtlasImage atlas;
    atlas.width = std::max({title.width, icons.width, bonusTitle.width});
    atlas.height = title.height + 1 + icons.height + 1 + bonusTitle.height;
    atlas.rgba.assign(static_cast<std::size_t>(atlas.width) * atlas.height * 4, 0);
    auto blit = [&atlas](const std::vector<unsigned char>& rgba, int width, int height, int top) {
        for (int y = 0; y < height; ++y)
            std::copy_n(&rgba[static_cast<std::size_t>(y) * width * 4], static_cast<std::size_t>(width) * 4,
                        &atlas.rgba[(static_cast<std::size_t>(top + y) * atlas.width) * 4]);
    };
    blit(title.rgba, title.width, title.height, 0);
    blit(icons.rgba, icons.width, icons.height, title.height + 1);
    atlas.frames.push_back({"static/data/login/logo_text.png", 0, 0, title.width, title.height});
    // The outcome words and the congratulation are drawn as text below; their plain frames are left
    // out of the list.
    const auto drawnAsText = [&lang](const std::string& name) {
        for (const char* word : {"youWinText.png", "youLoseText.png", "drawText.png", "congratulationText.png"})
            if (name == "static/data/locale_" + lang + "/gui/" + word) return true;
        return false;
    };
    for (const PlacedFrame& frame : icons.frames)
        if (!drawnAsText(frame.name))
            atlas.frames.push_back({frame.name, frame.x, frame.y + title.height + 1, frame.width, frame.height});
    const int bonusTop = title.height + 1 + icons.height + 1;
    blit(bonusTitle.rgba, bonusTitle.width, bonusTitle.height, bonusTop);
    atlas.frames.push_back({"static/data/locale_" + lang + "/gui/youWinText2.png", 0, bonusTop, bonusTitle.width,
                            bonusTitle.height});
    // A text frame added below the rest.
    const auto addBelow = [&atlas](const Picture& text, const std::string& name) {
        const int top = atlas.height + 1;
        AtlasImage taller;
        taller.width = std::max(atlas.width, text.width);
        taller.height = top + text.height;
        taller.rgba.assign(static_cast<std::size_t>(taller.width) * taller.height * 4, 0);
        for (int y = 0; y < atlas.height; ++y)
            std::copy_n(&atlas.rgba[static_cast<std::size_t>(y) * atlas.width * 4],
                        static_cast<std::size_t>(atlas.width) * 4,
                        &taller.rgba[static_cast<std::size_t>(y) * taller.width * 4]);
        for (int y = 0; y < text.height; ++y)
            std::copy_n(&text.rgba[static_cast<std::size_t>(y) * text.width * 4], static_cast<std::size_t>(text.width) * 4,
                        &taller.rgba[(static_cast<std::size_t>(top + y) * taller.width) * 4]);
        taller.frames = std::move(atlas.frames);
        taller.frames.push_back({name, 0, top, text.width, text.height});
        atlas = std::move(taller);
    };
    const bool russian = lang == std::string("ru");
    const std::string folder = "static/data/locale_" + lang + "/gui/";
    // The collection ready window's congratulation, below the bonus title.
    addBelow(renderText(face, 36, russian ? "Поздравляем!" : "Congratulations!"), folder + "congratulationText.png");
    // The recommended items window's header, below the congratulation.
    addBelow(renderText(face, 36, russian ? "Лучшая амуниция" : "Best equipment"), folder + "bestEquipment.png");
    // The results' outcome words on their ribbons (over the plain frames of the fight's icons).
    addBelow(renderText(face, 28, russian ? "Победа!" : "Victory!"), folder + "youWinText.png");
    addBelow(renderText(face, 28, russian ? "Поражение" : "Defeat"), folder + "youLoseText.png");
    addBelow(renderText(face, 28, russian ? "Ничья" : "Draw"), folder + "drawText.png");
    const std::string stem = "static/data/atlas_locale_" + lang;
    install.write(stem + ".png", encodePng({atlas.width, atlas.height, atlas.rgba}));
    install.write(stem + ".plist", atlasPlist(atlas, "atlas_locale_" + lang + ".png"));
}

}  // namespace

void writeInstallation(const GenerateOptions& options, StampBook& install) {
    // The installation files (read directly by the client, never served).
    const AtlasImage gui = drawAtlas(installedGuiAtlasFrames(), 1024, AtlasPacking::Tight);
    install.write("static/data/atlas_gui.png", encodePng({gui.width, gui.height, gui.rgba}));
    install.write("static/data/atlas_gui.plist", atlasPlist(gui, "atlas_gui.png"));
    for (const char* lang : kLanguages) writeLocaleAtlas(install, options, lang);
    install.write(kGuiParticlesFile, guiParticlesFile());
    // The login backgrounds ("static/data/login/screen%i.jpg"), read directly by the client.
    for (int i = 0; i < 3; ++i)
        install.write("static/data/login/screen" + std::to_string(i) + ".jpg",
                      encodeJpeg(loginBackground(i)));
    {
        const ParticleAtlasImage atlas = guiParticleAtlas();
        install.write(kGuiParticlesAtlas, encodePng({atlas.width, atlas.height, atlas.rgba}));
    }
}

}  // namespace qm::devcontent
