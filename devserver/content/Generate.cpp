// The content folder and the installation files: tables, configurations, data-file list,
// pictures and atlases, all written through the stamp book.

#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>

#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/utils/Format.h"
#include "devserver/content/ArenaContent.h"
#include "devserver/content/AreaItemFacts.h"
#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/AtlasFrames.h"
#include "devserver/content/CapitalFacts.h"
#include "devserver/content/CollectionFacts.h"
#include "devserver/content/BankFacts.h"
#include "devserver/content/ClanAssaultContent.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/EffectFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/EventFacts.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/GiftFacts.h"
#include "devserver/content/LocationScreenContent.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/MountFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/SubAreaFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/QueueFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/particles/GuiParticles.h"
#include "devserver/content/BonusFacts.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/swf/AreaMovies.h"
#include "devserver/content/swf/ObjectMovies.h"
#include "devserver/content/swf/PlayerFigureMovie.h"
#include "devserver/content/swf/SeaMovies.h"
#include "devserver/content/swf/SwfContent.h"
#include "devserver/content/HealFacts.h"
#include "devserver/content/CurseFacts.h"
#include "devserver/content/HelpFacts.h"
#include "devserver/content/IconShapes.h"

namespace qm::devcontent {

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}
void pngFlush(png_structp) {}

std::string encodePng(const Picture& picture) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode a PNG picture");
    }
    png_set_write_fn(png, &out, &pngWrite, &pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // No time chunk: the same picture always gives the same bytes.
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png,
                      const_cast<png_bytep>(&picture.rgba[static_cast<std::size_t>(y) * picture.width * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A location picture: a vertical gradient of the location's colour.
Picture locationPicture(int index) {
    const unsigned char* c = kLocationColours[index % 4];
    Picture p{64, 48, std::vector<unsigned char>(64 * 48 * 4)};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            unsigned char* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
            for (int i = 0; i < 3; ++i) px[i] = static_cast<unsigned char>(c[i] * (48 + y) / 96);
            px[3] = 255;
        }
    return p;
}

// A rank's picture: a flat square of its colour.
Picture flatPicture(const RankPicture& colour) {
    Picture p{32, 32, std::vector<unsigned char>(32 * 32 * 4, 255)};
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = colour.r;
        p.rgba[i + 1] = colour.g;
        p.rgba[i + 2] = colour.b;
    }
    return p;
}

/// A tab's picture: the flat square of the colour with the shape of what the tab holds.
Picture markedPicture(const RankPicture& colour, IconShape shape) {
    Picture p = flatPicture(colour);
    drawIconShape(p.rgba.data(), p.width * 4, 2, 2, p.width - 4, shape, inkOn(colour.r, colour.g, colour.b),
                  outlineOn(colour.r, colour.g, colour.b));
    return p;
}

/// The marks of the damage types (physical, magic, life), of the spell schools (fire, water,
/// life) and of the crafting professions' tabs.
IconShape dmgTypeShape(int id) {
    return id == kDmgTypePhysical ? IconShape::Sword : id == 2 ? IconShape::Bolt : IconShape::Heart;
}
IconShape schoolShape(int code) {
    return code == kDmgTypePhysical ? IconShape::Flame : code == 2 ? IconShape::Drop : IconShape::Leaf;
}
/// The marks of the quest journal's type tabs and of the world map's tabs.
IconShape taskTypeShape(int id) {
    return id == 1 ? IconShape::Scroll : id == 2 ? IconShape::Hourglass : IconShape::Star;
}
IconShape mapShape(const MapFacts& map) {
    if (map.isCatacomb) return IconShape::Skull;
    return map.id == kMainMapId ? IconShape::Map : map.id == kSeaMapId ? IconShape::Ship : IconShape::Leaf;
}
IconShape craftShape(const std::string& title) {
    if (title == "Алхимик") return IconShape::Flask;
    if (title == "Кузнец") return IconShape::Hammer;
    return IconShape::Gear;
}

/// A faction's figure, 160 x 320: a standing figure (head, body, legs) in the faction's colour on a
/// transparent ground, its right half in the colour inverted.
Picture factionFigure(const FactionNpc& figure) {
    Picture p{160, 320, std::vector<unsigned char>(160 * 320 * 4, 0)};
    auto fill = [&](int x0, int y0, int x1, int y1, bool round) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                if (round) {
                    const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, rx = (x1 - x0) / 2;
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > rx * rx) continue;
                }
                unsigned char* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
                px[0] = figure.r;
                px[1] = figure.g;
                px[2] = figure.b;
                px[3] = 255;
            }
    };
    fill(55, 10, 105, 60, true);    // head (rows from the top)
    fill(40, 64, 120, 190, false);  // body
    fill(20, 70, 38, 170, false);   // arms
    fill(122, 70, 140, 170, false);
    fill(45, 190, 75, 310, false);  // legs
    fill(85, 190, 115, 310, false);
    // The right half in the inverted colour, so that a mirrored figure shows.
    const PictureColour right = figureRightHalf({figure.r, figure.g, figure.b});
    for (int y = 0; y < p.height; ++y)
        for (int x = p.width / 2; x < p.width; ++x) {
            unsigned char* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
            if (px[3] == 0) continue;
            px[0] = right.r;
            px[1] = right.g;
            px[2] = right.b;
        }
    return p;
}

/// An NPC's dialog portrait, 64 x 64, in the colours of its picture.
Picture npcIconPicture() {
    Picture p{64, 64, std::vector<unsigned char>(64 * 64 * 4, 255)};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            unsigned char* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
            const PictureColour c = x < p.width / 2 ? kNpcPictureLeft : kNpcPictureRight;
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
        }
    return p;
}

/// An NPC's picture, 160 x 320: the left half in one colour, the right half in another.
Picture npcPicture() {
    Picture p{160, 320, std::vector<unsigned char>(160 * 320 * 4, 255)};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            unsigned char* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
            const PictureColour c = x < p.width / 2 ? kNpcPictureLeft : kNpcPictureRight;
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
        }
    return p;
}

/// A location's map picture, 460 x 200: its colour brightening downwards, a light horizon line.
Picture areaMapPicture(int index) {
    const unsigned char* c = kLocationColours[index % 4];
    Picture p{460, 200, std::vector<unsigned char>(460 * 200 * 4, 255)};
    unsigned char* const pixels = p.rgba.data();
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            unsigned char* px = pixels + (static_cast<std::size_t>(y) * p.width + x) * 4;
            const bool horizon = y >= 78 && y < 82;
            for (int i = 0; i < 3; ++i)
                px[i] = horizon ? 230 : static_cast<unsigned char>(std::min(255, c[i] * (100 + y) / 200));
        }
    return p;
}

/// A map's picture, twice its size in map units. The background: the ground colour with a darker grid
/// every 100 pixels and a square of kMapPointColour at every location point of the map; the
/// foreground: transparent within a dark frame.
Picture mapPicture(const MapFacts& map, bool front) {
    const int w = map.width * 2, h = map.height * 2;
    Picture p{w, h, std::vector<unsigned char>(static_cast<std::size_t>(w) * h * 4, 255)};
    unsigned char* const pixels = p.rgba.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* px = pixels + (static_cast<std::size_t>(y) * w + x) * 4;
            if (front) {
                const bool frame = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
                px[0] = px[1] = px[2] = 30;
                px[3] = frame ? 255 : 0;
                continue;
            }
            const bool grid = x % 100 < 2 || y % 100 < 2;
            px[0] = grid ? map.r / 2 : map.r;
            px[1] = grid ? map.g / 2 : map.g;
            px[2] = grid ? map.b / 2 : map.b;
        }
    if (front) return p;
    for (int id = 1; id <= seaAreaId(); ++id) {
        const MapPointFacts point = id == seaAreaId() ? kSeaAreaMapPoint : mapPointOf(id, kAreaCount);
        if (point.mapId != map.id || (point.x == 0 && point.y == 0)) continue;
        // The client draws a picture pixel as two design pixels and a map unit as one picture
        // pixel: the point stands at the pixel of its coordinates.
        const int cx = static_cast<int>(point.x), cy = static_cast<int>(point.y);
        for (int y = std::max(0, cy - kMapPointHalfSide); y < std::min(h, cy + kMapPointHalfSide); ++y)
            for (int x = std::max(0, cx - kMapPointHalfSide); x < std::min(w, cx + kMapPointHalfSide); ++x) {
                unsigned char* px = pixels + (static_cast<std::size_t>(y) * w + x) * 4;
                px[0] = kMapPointColour.r;
                px[1] = kMapPointColour.g;
                px[2] = kMapPointColour.b;
            }
    }
    return p;
}

/// A square icon of the given side: a framed square in a colour of its own for N, so that icons
/// differ from one another.
Picture framedIcon(int n, int side) {
    const int border = std::max(1, side / 16);
    Picture p{side, side, std::vector<unsigned char>(static_cast<std::size_t>(side) * side * 4, 255)};
    const unsigned char r = static_cast<unsigned char>(60 + (n * 53) % 180);
    const unsigned char g = static_cast<unsigned char>(60 + (n * 97) % 180);
    const unsigned char b = static_cast<unsigned char>(60 + (n * 31) % 180);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            unsigned char* px = &p.rgba[static_cast<std::size_t>(y * side + x) * 4];
            const bool edge = x < border || y < border || x >= side - border || y >= side - border;
            px[0] = edge ? 40 : r;
            px[1] = edge ? 30 : g;
            px[2] = edge ? 20 : b;
        }
    return p;
}

/// The 64 x 64 icon of item template N.
Picture itemIcon(int n) { return framedIcon(n, 64); }

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

std::string encodeJpeg(const Picture& picture) {
    std::vector<unsigned char> row(static_cast<std::size_t>(picture.width) * 3);
    jpeg_compress_struct info{};
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &jpegFail;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw std::runtime_error("cannot encode a JPEG picture");
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const unsigned char* source =
            &picture.rgba[static_cast<std::size_t>(info.next_scanline) * picture.width * 4];
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < 3; ++c) row[static_cast<std::size_t>(x) * 3 + c] = source[x * 4 + c];
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

/// Login background N (0 to 2), 1024 x 576: a sky darkening upwards in a colour of its own over
/// a line of dark hills, so that the login window on the right stands on a picture.
/// A fashion's picture (896 x 624): a figure in the fashion's colour on a transparent ground, or a
/// background's: a vertical gradient of its colour.
Picture fashionPicture(int n, bool background) {
    const int w = kFashionPictureWidth, h = kFashionPictureHeight;
    Picture p{w, h, std::vector<unsigned char>(static_cast<std::size_t>(w) * h * 4, 0)};
    const unsigned char r = static_cast<unsigned char>(60 + (n * 53) % 180);
    const unsigned char g = static_cast<unsigned char>(60 + (n * 97) % 180);
    const unsigned char b = static_cast<unsigned char>(60 + (n * 31) % 180);
    unsigned char* const pixels = p.rgba.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* px = pixels + (static_cast<std::size_t>(y) * w + x) * 4;
            if (background) {
                const int k = 64 + 128 * y / h;
                px[0] = static_cast<unsigned char>(r * k / 192);
                px[1] = static_cast<unsigned char>(g * k / 192);
                px[2] = static_cast<unsigned char>(b * k / 192);
                px[3] = 255;
                continue;
            }
            // Image rows run downwards: the head above, the widening body below it.
            const int dx = x - w / 2, head = y - h / 4;
            const bool inHead = dx * dx + head * head < (h / 10) * (h / 10);
            const bool inBody = y >= h * 3 / 8 && y < h * 7 / 8 && std::abs(dx) < h / 10 + (y - h * 3 / 8) / 4;
            if (!inHead && !inBody) continue;
            px[0] = r;
            px[1] = g;
            px[2] = b;
            px[3] = 255;
        }
    return p;
}

/// A fashion's or background's icon, 48 x 48 (inside the 64 x 64 icon frame).
Picture fashionIcon(int n, bool background) {
    Picture p{48, 48, std::vector<unsigned char>(48 * 48 * 4, 255)};
    const Picture big = fashionPicture(n, background);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const int sx = x * big.width / 48, sy = y * big.height / 48;
            const unsigned char* from = &big.rgba[(static_cast<std::size_t>(sy) * big.width + sx) * 4];
            unsigned char* px = &p.rgba[(static_cast<std::size_t>(y) * 48 + x) * 4];
            const bool ground = from[3] == 0;
            px[0] = ground ? 70 : from[0];
            px[1] = ground ? 60 : from[1];
            px[2] = ground ? 50 : from[2];
        }
    return p;
}

Picture loginBackground(int index) {
    static const unsigned char kSkies[3][3] = {{70, 110, 170}, {150, 120, 70}, {110, 80, 140}};
    const unsigned char* sky = kSkies[index % 3];
    Picture p{1024, 576, std::vector<unsigned char>(1024 * 576 * 4, 255)};
    // The hills' line of each column, worked out once per column.
    std::vector<double> line(static_cast<std::size_t>(p.width));
    for (int x = 0; x < p.width; ++x)
        line[static_cast<std::size_t>(x)] = 380.0 + 40.0 * std::sin(x / 90.0 + index) + 20.0 * std::sin(x / 37.0);
    unsigned char* const pixels = p.rgba.data();
    const double* const hillsOf = line.data();
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            unsigned char* px = pixels + (static_cast<std::size_t>(y) * p.width + x) * 4;
            const double hills = hillsOf[x];
            for (int c = 0; c < 3; ++c)
                px[c] = y >= hills ? static_cast<unsigned char>(sky[c] / 4)
                                   : static_cast<unsigned char>(sky[c] * (0.45 + 0.55 * y / hills));
        }
    return p;
}

struct Ttf {
    Ttf() {
        if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL2_ttf: ") + TTF_GetError());
    }
    ~Ttf() { TTF_Quit(); }
};

// Renders a line of text (white on transparent) with the face.
Picture renderText(const std::string& fontFile, int size, const std::string& text) {
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), size);
    if (font == nullptr) throw std::runtime_error("cannot open the font " + fontFile + ": " + TTF_GetError());
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (drawn == nullptr) throw std::runtime_error(std::string("cannot draw text: ") + TTF_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    if (rgba == nullptr) throw std::runtime_error(std::string("cannot convert text: ") + SDL_GetError());
    Picture p{rgba->w, rgba->h, std::vector<unsigned char>(static_cast<std::size_t>(rgba->w) * rgba->h * 4)};
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(
            static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4, &p.rgba[static_cast<std::size_t>(y) * rgba->w * 4]);
    SDL_FreeSurface(rgba);
    return p;
}

/// Draws a text mark over the picture, centred: the text's coverage (its alpha) grown by a pixel in
/// the outline colour, then the text in the ink colour.
void drawTextMark(Picture& p, const Picture& text, IconInk ink, IconInk outline) {
    const int x0 = (p.width - text.width) / 2, y0 = (p.height - text.height) / 2;
    auto alphaAt = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= text.width || y >= text.height) return 0;
        return text.rgba[(static_cast<std::size_t>(y) * text.width + x) * 4 + 3];
    };
    auto blend = [](unsigned char* px, IconInk c, int alpha) {
        px[0] = static_cast<unsigned char>((c.r * alpha + px[0] * (255 - alpha)) / 255);
        px[1] = static_cast<unsigned char>((c.g * alpha + px[1] * (255 - alpha)) / 255);
        px[2] = static_cast<unsigned char>((c.b * alpha + px[2] * (255 - alpha)) / 255);
    };
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            int grown = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) grown = std::max(grown, alphaAt(x - x0 + dx, y - y0 + dy));
            unsigned char* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
            if (grown > 0) blend(px, outline, grown);
            if (const int own = alphaAt(x - x0, y - y0)) blend(px, ink, own);
        }
}

/// The first character of a UTF-8 text, upper case for the Russian and Latin letters.
std::string initialOf(const std::string& text) {
    if (text.empty()) return "";
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    std::string initial = text.substr(0, length);
    if (length == 1) {
        initial[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(initial[0])));
    } else if (length == 2) {
        // а..п -> А..П, р..я -> Р..Я, ё -> Ё.
        const int code = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[1]) & 0x3F);
        int upper = code;
        if (code >= 0x430 && code <= 0x44F) upper = code - 0x20;
        if (code == 0x451) upper = 0x401;
        initial[0] = static_cast<char>(0xC0 | (upper >> 6));
        initial[1] = static_cast<char>(0x80 | (upper & 0x3F));
    }
    return initial;
}

/// The shape of an item template: what its slot holds (a weapon, a helmet, armour, a tool), else
/// what its title names.
IconShape itemShape(const core::Amf& tpl) {
    const std::string title = tpl.get("title").toString();
    const IconShape named = shapeOfTitle(title);
    if (named != IconShape::None) return named;
    switch (tpl.get("slotId").toInt()) {
        case kSlotHand:
            return IconShape::Sword;
        case kSlotHead:
            return IconShape::Helmet;
        case kSlotBody:
            return IconShape::Armour;
        case kSlotTool:
            return IconShape::Pick;
        default:
            break;
    }
    if (tpl.get("toBelt").toBool() || tpl.get("fightUsable").toBool()) return IconShape::Flask;
    return IconShape::None;
}

/// The 64 x 64 icon of an item template: the framed square of the seed's colour with a mark, the
/// shape of the item (itemShape) or else the first letter of its title; an id no template has
/// keeps the plain square.
Picture itemPicture(const core::Amf& itemTpls, int tplId, int seed, const std::string& font) {
    Picture p = framedIcon(seed, 64);
    const core::Amf& tpl = itemTpls.get(std::to_string(tplId));
    if (!tpl.isArray()) return p;
    const unsigned char* plate = &p.rgba[(32 * 64 + 32) * 4];
    const IconInk ink = inkOn(plate[0], plate[1], plate[2]);
    const IconInk outline = outlineOn(plate[0], plate[1], plate[2]);
    const IconShape shape = itemShape(tpl);
    if (shape != IconShape::None) {
        drawIconShape(p.rgba.data(), 64 * 4, 6, 6, 52, shape, ink, outline);
        return p;
    }
    const std::string initial = initialOf(tpl.get("title").toString());
    if (!initial.empty()) drawTextMark(p, renderText(font, 40, initial), ink, outline);
    return p;
}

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
    // The outcome words are drawn as text below; their plain frames are left out of the list.
    const auto drawnAsText = [&lang](const std::string& name) {
        for (const char* word : {"youWinText.png", "youLoseText.png"})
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
    const std::string stem = "static/data/atlas_locale_" + lang;
    install.write(stem + ".png", encodePng({atlas.width, atlas.height, atlas.rgba}));
    install.write(stem + ".plist", atlasPlist(atlas, "atlas_locale_" + lang + ".png"));
}

std::string encode(const core::Amf& value) {
    const std::vector<std::uint8_t> bytes = value.encodeToVector();
    if (bytes.empty()) throw std::runtime_error("a table cannot be encoded");
    return std::string(bytes.begin(), bytes.end());
}

void writeContent(const GenerateOptions& options, StampBook& content, StampBook& install) {
    FieldCatalog fields;
    std::string error;
    if (!fields.load(options.fieldsFile, error)) throw std::runtime_error(error);
    std::map<std::string, core::Amf> tables = buildTables(fields, options.large);
    tables["settings"]["bankMode"] = options.bankMode;
    const Ttf ttf;
    // An item's icon, marked by its template.
    const auto itemPictureOf = [&](int tplId, int seed) {
        return itemPicture(tables.at("itemTpls"), tplId, seed, options.font);
    };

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
        for (const FightGraphLinkFacts& link : kFightGraphLinks)
            content.write(link.icon, encodePng(flatPicture({"", 200, 180, static_cast<unsigned char>(60 * link.id)})));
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
        for (const ClassFacts& facts : kClasses)
            content.write(classLogoPath(facts.trendId),
                          encodePng(flatPicture({"", static_cast<unsigned char>(90 * facts.trendId), 120, 60})));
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

    // The served content: pictures of the data-file list, tables, translations, configurations.
    core::Amf listed(core::AmfKind::Array);
    // The location movies, listed so that the client keeps them in its cache: a back picture of
    // its own flat colour per location; the front movie of the first location holds the region
    // of its link across the ring.
    for (int id = 1; id <= kAreaCount; ++id) {
        const unsigned char* c = kLocationColours[(id - 1) % 4];
        const swftest::Bytes back = swfAreaBackMovie(c[0], c[1], c[2]);
        content.write(areaBackMoviePath(id), std::string(back.begin(), back.end()));
        listed[areaBackMoviePath(id)] = static_cast<int>(back.size());
        std::vector<AreaRegion> regions;
        if (id == kStartAreaId) regions.push_back(kStartAreaRegion);
        if (id == kStartAreaId) regions.push_back(kMinerAreaRegion);
        const AreaMapsClip maps = areaMapsClip(id, kLocationColours[(id - 1) % 4]);
        const swftest::Bytes front = swfAreaFrontMovie(regions, &maps);
        content.write(areaFrontMoviePath(id), std::string(front.begin(), front.end()));
        listed[areaFrontMoviePath(id)] = static_cast<int>(front.size());
    }
    // The zone files of the locations: served, not listed (the location reads its own).
    for (int id = 1; id <= kAreaCount; ++id) content.write(zoneFilePath(id), zoneFileBytes());
    {
        // The farm-point picture, listed like the location movies.
        const swftest::Bytes farm = swfFarmMovie();
        content.write(kFarmPicturePath, std::string(farm.begin(), farm.end()));
        listed[kFarmPicturePath] = static_cast<int>(farm.size());
    }
    // The main location screen: the overlay movie and the sounds (served), the flags (installed).
    {
        const unsigned char* c = kLocationColours[0];
        const swftest::Bytes overlay = swfAreaOverlayMovie(c[2], c[0], c[1]);
        content.write(kAreaOverlayMoviePath, std::string(overlay.begin(), overlay.end()));
        const std::vector<unsigned char> intro = areaSoundWav(0.5, 440.0);
        content.write(kAreaIntroSound, std::string(intro.begin(), intro.end()));
        for (int id = 1; id <= kAreaCount; ++id) {
            const std::vector<unsigned char> ambient = areaSoundWav(1.0, 220.0 + 40.0 * id);
            content.write(areaAmbientSound(id), std::string(ambient.begin(), ambient.end()));
        }
        for (int kind : kFlagKinds) {
            const std::vector<unsigned char> flag = flagArchive(kind);
            install.write(flagArchivePath(kind), std::string(flag.begin(), flag.end()));
        }
    }
    for (int i = 0; i < 4; ++i) {
        const std::string path = "files/area_" + std::to_string(i + 1) + ".png";
        const std::string bytes = encodePng(locationPicture(i));
        content.write(path, bytes);
        listed[path] = static_cast<int>(bytes.size());
    }
    // The pictures of ranks and titles: served, not listed (they are read when shown).
    for (const RankPicture& picture : kRankPictures)
        content.write(picture.path, encodePng(flatPicture(picture)));
    for (const RankPicture& picture : kTitlePictures)
        content.write(picture.path, encodePng(flatPicture(picture)));
    for (const FactionNpc& figure : kFactionNpcs)
        content.write(figure.picture, encodePng(factionFigure(figure)));
    for (const SmileFacts& smile : kSmiles)
        content.write(smilePicturePath(smile.id), encodePng(flatPicture({"", smile.r, smile.g, smile.b})));
    for (const PartyRoleFacts& role : kPartyRoles)
        content.write(partyRolePicturePath(role.id), encodePng(flatPicture({"", role.r, role.g, role.b})));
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
        content.write(areaPicturePath(id), encodePng(areaMapPicture(id - 1)));
    // The world map's pictures, tab icons and chat pictures: served, not listed.
    for (const MapFacts& map : kMaps) {
        content.write(mapBackPath(map.id), encodePng(mapPicture(map, false)));
        content.write(mapFrontPath(map.id), encodePng(mapPicture(map, true)));
        content.write(mapTabIconPath(map.id), encodePng(markedPicture({"", map.r, map.g, map.b}, mapShape(map))));
    }
    content.write(mapPicturePath(1), encodePng(flatPicture({"", 240, 220, 60})));
    content.write(mapPicturePath(2), encodePng(flatPicture({"", 200, 30, 30})));
    // The discount badge's picture, the fair token's icon and its badge's two icons.
    {
        const auto flat = [](int width, int height, unsigned char r, unsigned char g, unsigned char b) {
            Picture p{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 4, 255)};
            for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
                p.rgba[i] = r;
                p.rgba[i + 1] = g;
                p.rgba[i + 2] = b;
            }
            return p;
        };
        content.write(kDiscountPicturePath, encodePng(flat(72, 60, 170, 30, 30)));
        content.write(kFairBadgePicture, encodePng(flat(20, 20, 200, 150, 40)));
        content.write(kFairBadgeBigPicture, encodePng(flat(28, 28, 200, 150, 40)));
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
    for (const HelpPartFacts& part : kHelpParts)
        content.write(part.picture, encodePng(framedIcon(part.id * 7 % 40, kHelpPartPictureSide)));
    // The special effects' categories, the effects, their buffs and the enchantments.
    for (const EffectGroupFacts& group : kEffectGroups)
        content.write(group.icon, encodePng(itemIcon(group.id * 11 % 40)));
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
        content.write(enchantSlotPicturePath(slot.code, false), encodePng(framedIcon(slot.id * 13 % 40, 24)));
        content.write(enchantSlotPicturePath(slot.code, true), encodePng(framedIcon(slot.id * 13 % 40, 36)));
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
    // The mounts' pictures (a square of a colour per quality) and their bodies, and the
    // dragonform's bodies: the grey named body of the fighters.
    for (const MountFact& mount : kMounts) {
        constexpr int side = 64;
        Picture p{side, side, std::vector<unsigned char>(static_cast<std::size_t>(side) * side * 4, 255)};
        for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
            p.rgba[i] = mount.quality >= 5 ? 255 : 60;
            p.rgba[i + 1] = mount.quality >= 5 ? 140 : 120;
            p.rgba[i + 2] = mount.quality >= 5 ? static_cast<unsigned char>(mount.id % 2 ? 0 : 90) : 255;
        }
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
            if (*picture != '\0') content.write(picture, encodePng(itemIcon(type.id + 60)));
    // The dragon's rank items, substances, mastery scroll, talent item and talent pictures.
    {
        std::vector<int> dragonItems = {kDragonMasteryItemTpl, kDragonTalentItemTpl};
        for (const DragonRankFacts& rank : kDragonHigherRanks) dragonItems.push_back(rank.itemTplId);
        for (const DragonSubstanceFacts& substance : kDragonSubstances) dragonItems.push_back(substance.itemTplId);
        for (const DragonTalentFacts& talent : kDragonTalents) dragonItems.push_back(talent.itemTplId);
        for (int id : dragonItems)
            content.write("files/items/" + std::to_string(id) + ".png", encodePng(itemPictureOf(id, id % 40)));
    }
    // The statue's picture: served, not listed.
    {
        Picture statue{400, 600, std::vector<unsigned char>(400 * 600 * 4, 255)};
        for (std::size_t i = 0; i < statue.rgba.size(); i += 4) {
            statue.rgba[i] = 140;
            statue.rgba[i + 1] = 110;
            statue.rgba[i + 2] = 200;
        }
        content.write(statuePicturePath(), encodePng(statue));
    }
    // The item icons ("picture" of the generated templates, and the weapon picture of the
    // two-handed one): served, not listed.
    for (int n = 1; n <= kGeneratedItemTpls; ++n)
        content.write("files/items/" + std::to_string(n) + ".png", encodePng(itemPictureOf(n, n)));
    content.write("files/items/" + std::to_string(kTwoHandedItemTpl) + "_w.png", encodePng(itemIcon(100)));
    // The battle queues' thumbnails and pictures: served, named by their templates.
    for (const QueueFacts& queue : kQueues) {
        content.write(queueThumbnailPath(queue.tplId), encodePng(itemIcon(60 + queue.tplId % 20)));
        content.write(queueImagePath(queue.tplId), encodePng(itemIcon(80 + queue.tplId % 20)));
    }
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
    // The gift templates' pictures, the medals' and the achievements' pictures.
    for (const GiftTplFact& gift : kGiftTpls)
        content.write(giftPicturePath(gift.id), encodePng(itemIcon(gift.id < 100 ? 61 - 2 * (gift.id - 1) : gift.id % 50)));
    for (const GiftTypeFact& type : kGiftTypes)
        if (type.id != kStartGiftTypeId) content.write(giftTypePicturePath(type.id), encodePng(itemIcon(type.id % 40)));
    for (const ReputationRankFact& rank : kReputationRanks)
        content.write(medalPicturePath(rank.id), encodePng(itemIcon(11 + rank.quality * 6)));
    for (const ReputationFact& rep : kReputations)
        content.write(reputationIconPath(rep.id), encodePng(flatPicture({"", 150, static_cast<unsigned char>(40 + rep.id % 5 * 40), 90})));
    for (const AchievementFact& achievement : kAchievements)
        content.write(achievementPicturePath(achievement.id), encodePng(itemIcon(31 + achievement.id * 2)));
    for (const EarnedAchievementFact& achievement : kEarnedAchievements)
        content.write(achievementPicturePath(achievement.id), encodePng(itemIcon(31 + (achievement.id % 40) * 2)));
    for (const AchievementGroupFact& group : kAchievementGroups)
        content.write(achievementGroupPicturePath(group.id), encodePng(itemIcon(33 + (group.id % 20) * 2)));
    // The share bonuses' pictures.
    for (const ShareBonusFacts& bonus : kShareBonuses)
        content.write(bonus.picture, encodePng(itemIcon(bonus.moneyType == 1 ? 23 : 29)));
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
        content.write(kDailyBonusPicture, encodePng(promo(200, 120, 220)));
        content.write(kSpecOfferPicture, encodePng(promo(230, 160, 40)));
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
        content.write(areaPicturePath(port), encodePng(areaMapPicture(port - 1)));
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
        content.write(areaPicturePath(capital), encodePng(areaMapPicture(capital - 1)));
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
        content.write(areaPicturePath(sea), encodePng(areaMapPicture(sea - 1)));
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
        content.write(areaPicturePath(id), encodePng(areaMapPicture(id - 1)));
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
        content.write(areaPicturePath(raid), encodePng(areaMapPicture(raid - 1)));
    }
    // The look archives (the avatar's parts): served, not listed.
    for (const LookFacts& look : kStartLooks)
        content.write(look.archive, lookArchiveFile(look.archive, look.groupId == kHairLookGroupId));
    // The dress room: the sale looks' archives, every look's picture, the groups' tab pictures
    // and the background.
    for (const SaleLookFacts& sale : kSaleLooks)
        content.write(sale.look.archive, lookArchiveFile(sale.look.archive, sale.look.groupId == kHairLookGroupId));
    for (const LookFacts& look : kStartLooks) content.write(lookPicturePath(look.id), encodePng(itemIcon(300 + look.id)));
    for (const SaleLookFacts& sale : kSaleLooks)
        content.write(lookPicturePath(sale.look.id), encodePng(itemIcon(300 + sale.look.id)));
    content.write(kHairGroupPicture, encodePng(itemIcon(320)));
    content.write(kHelmetGroupPicture, encodePng(itemIcon(321)));
    content.write(kDressRoomBackground, encodeJpeg(loginBackground(1)));
    // The fashions and their backgrounds: pictures and icons.
    for (const FashionFacts& f : kFashions) {
        content.write(fashionPicturePath(f.id), encodePng(fashionPicture(f.id, false)));
        content.write(fashionIconPath(f.id), encodePng(fashionIcon(f.id, false)));
    }
    for (const FashionBgFacts& b : kFashionBgs) {
        content.write(fashionBgPicturePath(b.id), encodePng(fashionPicture(10 + b.id, true)));
        content.write(fashionBgIconPath(b.id), encodePng(fashionIcon(10 + b.id, true)));
    }
    core::Amf dataFiles(core::AmfKind::Array);
    dataFiles["files"] = std::move(listed);
    const long long dataFilesStamp = content.write("data/dataFiles.amf", encode(dataFiles));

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
    for (auto& [key, table] : tables) content.write(tableFile(key, ""), encode(table));

    for (const char* lang : kLanguages) {
        const long long translationStamp =
            content.write(tableFile("translation", lang), encode(buildTranslation(lang)));
        core::Amf config(core::AmfKind::Array);
        core::Amf& settings = config["settings"];
        settings = core::Amf(core::AmfKind::Array);
        settings["pathAmfObjects"] = std::string(lang) + "/data/";
        settings["timezoneOffset"] = kServerTimezoneOffset;
        core::Amf& langs = settings["langs"];
        langs = core::Amf(core::AmfKind::Array);
        // Chat language id to language code.
        for (std::size_t i = 0; i < std::size(kLanguages); ++i) langs[std::to_string(i)] = kLanguages[i];
        core::Amf& templates = config["templates"];
        templates = core::Amf(core::AmfKind::Array);
        for (const TableKey& k : tableKeys()) {
            const std::string key = k.key;
            const long long stamp =
                key == "translation" ? translationStamp : content.stampOf(tableFile(key, lang));
            templates[key]["mtime"] = static_cast<int>(stamp);
        }
        templates["dataFiles"]["mtime"] = static_cast<int>(dataFilesStamp);
        config["swf"] = core::Amf(core::AmfKind::Array);
        for (const auto& movie : swfGraphicsMovies()) {
            core::Amf* node = &config["swf"];
            const std::string& path = movie.first;
            std::size_t begin = 0;
            for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', begin)) {
                core::Amf& child = (*node)[path.substr(begin, slash - begin)];
                if (child.kind != core::AmfKind::Array) child = core::Amf(core::AmfKind::Array);
                node = &child;
                begin = slash + 1;
            }
            (*node)[path.substr(begin)]["mtime"] = static_cast<int>(content.stampOf("swf/" + path));
        }
        content.write(std::string(lang) + "/Config.amf", encode(config));
    }
}

}  // namespace

bool generate(const GenerateOptions& options, std::string& error, GenerateSummary* summary) {
    const long long now = options.now > 0 ? options.now : static_cast<long long>(std::time(nullptr));
    try {
        StampBook content(options.contentDir, now);
        content.load();
        StampBook install(options.resourceRoot, now);
        writeContent(options, content, install);
        if (summary != nullptr) {
            summary->files = content.files() + install.files();
            summary->bytes = content.bytes() + install.bytes();
            summary->written = content.written() + install.written();
        }
        return content.save(error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace qm::devcontent
