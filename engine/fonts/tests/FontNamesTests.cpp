/*
 * Checks that font names map to the expected files, that the mapped files stand beside the test
 * executable, and that the face behind "Arial Unicode" has the needed glyphs. The last two tests
 * set the resource path first, because fontFilePath builds its result on it.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <fstream>

#include "base/PlatformFiles.h"
#include "engine/fonts/CCFontNames.h"

using namespace cocos2d;

TEST(FontNames, MapsClientNamesToProjectFonts) {
    // An empty file marks a refused name. "DejaVuSans-Bold" is not in the map, so it takes the
    // fallback of name plus ".ttf".
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"Arial Unicode", "wqy-microhei.ttc"},
        {"Zapfino", "DejaVuSerif-Italic.ttf"},
        {"DejaVuSans-Bold", "DejaVuSans-Bold.ttf"},
        {"", ""},
        {"../etc/passwd", ""},
        {"sub/font", ""},
        {"sub\\font", ""},
        {".hidden", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fontFileName(c.name), c.file) << c.name;
}

TEST(FontNames, FontFolderIsInstalledBesideTheExecutable) {
    Platform::setResourcePath(Platform::getExecutableFolder());
    for (const char* name : {"Arial Unicode", "Zapfino"}) {
        const std::string path = fontFilePath(name);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.find("/Library/Fonts/"), std::string::npos);
        EXPECT_TRUE(std::ifstream(path).good()) << path;
    }
    EXPECT_TRUE(fontFilePath("../x").empty());
}

TEST(FontNames, MappedFaceCoversCyrillicAndKorean) {
    Platform::setResourcePath(Platform::getExecutableFolder());
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(fontFilePath("Arial Unicode").c_str(), 16);
    ASSERT_NE(font, nullptr);
    // TTF_GlyphIsProvided returns 0 for an absent glyph, so one missing letter fails the test.
    for (Uint16 ch :
         {Uint16(0x0416), Uint16(0x044F), Uint16(0x0451), Uint16(0xC548), Uint16(0xB155)})  // Ж я ё 안 녕
        EXPECT_NE(TTF_GlyphIsProvided(font, ch), 0) << ch;
    TTF_CloseFont(font);
    TTF_Quit();
}
