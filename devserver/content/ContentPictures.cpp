// The content's pictures: drawn in memory, encoded as PNG or JPEG.

#include "devserver/content/ContentPictures.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>

#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <stdexcept>

#include "core/utils/Format.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/CapitalFacts.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/LandscapeArt.h"
#include "devserver/content/MountFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/AreaMovies.h"

namespace qm::devcontent {

namespace {

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}
void pngFlush(png_structp) {}

}  // namespace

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

namespace {

/// A picture of an NPC: the left half in one colour, the right half in another.
Picture npcHalvesPicture(int width, int height) {
    Picture p{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 4, 255)};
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

}  // namespace

/// An NPC's dialog portrait, 64 x 64, in the colours of its picture, marked with a figure.
Picture npcIconPicture() {
    Picture p = npcHalvesPicture(64, 64);
    drawIconShape(p.rgba.data(), 64 * 4, 8, 8, 48, IconShape::Person, {250, 245, 235}, {25, 20, 15});
    return p;
}

/// An NPC's picture, 160 x 320: the left half in one colour, the right half in another, a figure
/// standing over both.
Picture npcPicture() {
    Picture p = npcHalvesPicture(160, 320);
    drawIconShape(p.rgba.data(), 160 * 4, 20, 100, 120, IconShape::Person, {250, 245, 235}, {25, 20, 15});
    return p;
}

/// The landscape of a location's picture, by what the location is: the mill's windmill, the
/// shoal's sand banks, the sea battle's ships, the raid's burning ship, the port's quay, the
/// capital's ruins; the ring's locations in turn a harbour, a forest, a road and a lake.
Landscape areaLandscape(int areaId) {
    Landscape l;
    l.seed = areaId;
    l.bandTop = kAreaTitleBandTop;
    l.bandBottom = kAreaTitleBandBottom;
    const unsigned char* c = kLocationColours[(areaId - 1 + 4) % 4];
    l.bandColour = shade({c[0], c[1], c[2]}, 0.75);
    const auto set = [&l](Scene scene, IconInk sky, IconInk ground) {
        l.scene = scene;
        l.sky = sky;
        l.ground = ground;
    };
    if (areaId == millAreaId())
        set(Scene::Mill, {140, 185, 230}, {205, 175, 80});
    else if (areaId == seaAreaId())
        set(Scene::Shoal, {165, 205, 235}, {60, 160, 175});
    else if (areaId == kSeaBattleAreaId)
        set(Scene::SeaBattle, {150, 160, 170}, {40, 80, 120});
    else if (areaId == kSeaRaidAreaId)
        set(Scene::Raid, {200, 100, 60}, {60, 30, 35});
    else if (areaId == kPortAreaId)
        set(Scene::Port, {160, 200, 235}, {50, 100, 140});
    else if (areaId == kCapitalAreaId)
        set(Scene::Ruins, {225, 205, 165}, {205, 175, 115});
    else {
        static const Scene kRing[] = {Scene::Harbour, Scene::Forest, Scene::Road, Scene::Lake};
        static const IconInk kSkies[] = {{180, 190, 200}, {175, 168, 158}, {130, 170, 215}, {150, 195, 235}};
        static const IconInk kGrounds[] = {{70, 110, 150}, {105, 110, 85}, {170, 190, 130}, {90, 150, 80}};
        const int i = (areaId - 1 + 4) % 4;
        set(kRing[i], kSkies[i], kGrounds[i]);
    }
    return l;
}

/// A location's map picture, 460 x 200: its landscape, and across it the pale band the teleport
/// dialog writes the location's dark title on.
Picture areaMapPicture(int areaId) { return artPicture(460, 200, landscapeArt(areaLandscape(areaId))); }

/// A map's picture, twice its size in map units. The background: the map drawn from above (the
/// main map a mainland by the sea, the second the islands, the sea map the open sea, a catacomb's
/// halls) and a square of kMapPointColour at every location point of the map; the foreground:
/// transparent within a dark frame.
Picture mapPicture(const MapFacts& map, bool front) {
    const int w = map.width * 2, h = map.height * 2;
    if (front) {
        Picture p{w, h, std::vector<unsigned char>(static_cast<std::size_t>(w) * h * 4, 255)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* px = &p.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                px[0] = px[1] = px[2] = 30;
                px[3] = x < 4 || y < 4 || x >= w - 4 || y >= h - 4 ? 255 : 0;
            }
        return p;
    }
    std::vector<MapPointFacts> points;
    MapLook look;
    look.kind = map.isCatacomb       ? MapKind::Catacomb
                : map.id == kMainMapId ? MapKind::Mainland
                : map.id == kSeaMapId  ? MapKind::Sea
                                       : MapKind::Islands;
    look.ground = {map.r, map.g, map.b};
    look.seed = map.id;
    for (int id = 1; id <= seaAreaId(); ++id) {
        const MapPointFacts point = id == seaAreaId() ? kSeaAreaMapPoint : mapPointOf(id, kAreaCount);
        if (point.mapId != map.id || (point.x == 0 && point.y == 0)) continue;
        points.push_back(point);
        look.places.emplace_back(point.x, point.y);
    }
    Picture p = artPicture(w, h, mapArt(look));
    unsigned char* const pixels = p.rgba.data();
    for (const MapPointFacts& point : points) {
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

Picture artPicture(int width, int height, const Art& art) {
    Picture p{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 4, 0)};
    art(Canvas{p.rgba.data(), width * 4, width, height});
    return p;
}

Picture markedSquare(int seed, int side, IconShape shape) {
    Picture p = framedIcon(seed, side);
    const unsigned char* plate = &p.rgba[(static_cast<std::size_t>(side / 2) * side + side / 2) * 4];
    const int margin = std::max(1, side / 16) + side / 32;
    drawIconShape(p.rgba.data(), side * 4, margin, margin, side - 2 * margin, shape, inkOn(plate[0], plate[1], plate[2]),
                  outlineOn(plate[0], plate[1], plate[2]));
    return p;
}

IconShape reputationShape(const std::string& title) {
    static const std::pair<const char*, IconShape> kWords[] = {
        {"Торгов", IconShape::Coin},    {"Страж", IconShape::Shield},  {"охотник", IconShape::Bow},
        {"Тайн", IconShape::Eye},       {"клан", IconShape::Flag},     {"Алхим", IconShape::Flask},
        {"Кузн", IconShape::Anvil},     {"Трав", IconShape::Leaf},     {"Руд", IconShape::Pick},
        {"Рыб", IconShape::Fish}};
    for (const auto& [word, shape] : kWords)
        if (title.find(word) != std::string::npos) return shape;
    return IconShape::Star;
}

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

}  // namespace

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

/// A fashion's picture (896 x 624): a figure in the fashion's colour on a transparent ground, or a
/// background's, a backdrop drawn as what its title names (the forest, the castle, the cave)
/// darkening in its lower part, where the viewer's captions stand.
Picture fashionPicture(int n, bool background) {
    const int w = kFashionPictureWidth, h = kFashionPictureHeight;
    if (background) {
        Landscape l;
        l.seed = n;
        l.darkenFrom = 0.55;
        const int id = n - kFashionBgPictureSeed;
        if (id == kCastleFashionBgId) {
            l.scene = Scene::Castle;
            l.sky = {140, 180, 225};
            l.ground = {95, 145, 75};
        } else if (id == kCaveFashionBgId) {
            l.scene = Scene::Cave;
            l.sky = {120, 130, 150};
            l.ground = {105, 95, 85};
        } else {
            l.scene = Scene::Forest;
            l.sky = {170, 190, 205};
            l.ground = {95, 125, 80};
        }
        return artPicture(w, h, landscapeArt(l));
    }
    Picture p{w, h, std::vector<unsigned char>(static_cast<std::size_t>(w) * h * 4, 0)};
    const unsigned char r = static_cast<unsigned char>(60 + (n * 53) % 180);
    const unsigned char g = static_cast<unsigned char>(60 + (n * 97) % 180);
    const unsigned char b = static_cast<unsigned char>(60 + (n * 31) % 180);
    unsigned char* const pixels = p.rgba.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* px = pixels + (static_cast<std::size_t>(y) * w + x) * 4;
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

/// Login background N (0 to 2), 1024 x 576: a sky darkening upwards in a colour of its own over
/// a line of dark hills, so that the login window on the right stands on a picture.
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

Ttf::Ttf() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL2_ttf: ") + TTF_GetError());
}
Ttf::~Ttf() { TTF_Quit(); }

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

Picture ItemPictures::operator()(int tplId, int seed) const { return itemPicture(itemTpls, tplId, seed, font); }

IconShape giftShape(const std::string& title) {
    // The gifts' own words first: a cup is no coin because it is silver, a cake or a rose no leaf.
    static const std::pair<const char*, IconShape> kGiftWords[] = {
        {"убок", IconShape::Cup},    {"Знамя", IconShape::Flag},  {"знамя", IconShape::Flag},
        {"Клан", IconShape::Flag},   {"роза", IconShape::Heart},  {"Сладост", IconShape::Heart},
        {"ёлка", IconShape::Star},   {"Праздни", IconShape::Star}, {"Редк", IconShape::Gem},
    };
    for (const auto& [word, shape] : kGiftWords)
        if (title.find(word) != std::string::npos) return shape;
    const IconShape named = shapeOfTitle(title);
    return named == IconShape::None ? IconShape::Gift : named;
}

Picture markedIcon(int seed, IconShape shape) {
    Picture p = framedIcon(seed, 64);
    const unsigned char* plate = &p.rgba[(32 * 64 + 32) * 4];
    drawIconShape(p.rgba.data(), 64 * 4, 6, 6, 52, shape, inkOn(plate[0], plate[1], plate[2]),
                  outlineOn(plate[0], plate[1], plate[2]));
    return p;
}

Picture giftPicture(const std::string& title, int seed) { return markedIcon(seed, giftShape(title)); }

IconShape mountShape(const std::string& title) {
    if (title.find("волк") != std::string::npos) return IconShape::Paw;
    if (title.find("ящер") != std::string::npos) return IconShape::Lizard;
    return IconShape::Horse;
}

Picture mountPicture(const MountFact& mount) {
    // The quality's colour (orange from the fifth, blue below) within a dark border.
    const RankPicture face = mount.quality >= 5 ? RankPicture{"", 255, 140, static_cast<unsigned char>(mount.id % 2 ? 0 : 90)}
                                                : RankPicture{"", 60, 120, 255};
    Picture p{64, 64, std::vector<unsigned char>(64 * 64 * 4, 255)};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            unsigned char* px = &p.rgba[static_cast<std::size_t>(y * 64 + x) * 4];
            const bool edge = x < 4 || y < 4 || x >= 60 || y >= 60;
            px[0] = edge ? 40 : face.r;
            px[1] = edge ? 30 : face.g;
            px[2] = edge ? 20 : face.b;
        }
    drawIconShape(p.rgba.data(), 64 * 4, 6, 6, 52, mountShape(mount.title), inkOn(face.r, face.g, face.b),
                  outlineOn(face.r, face.g, face.b));
    return p;
}

IconShape queueShape(const std::string& title) {
    static const std::pair<const char*, IconShape> kQueueWords[] = {
        {"Дуэль", IconShape::Sword}, {"Стенка", IconShape::Shield}, {"Турнир", IconShape::Coin},
        {"Командн", IconShape::Flag}, {"Логово", IconShape::Skull},  {"Кости", IconShape::Cup},
        {"Тайн", IconShape::Eye},     {"Скоро", IconShape::Hourglass},
    };
    for (const auto& [word, shape] : kQueueWords)
        if (title.find(word) != std::string::npos) return shape;
    return IconShape::Sword;
}

}  // namespace qm::devcontent
