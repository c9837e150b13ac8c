// Build-time tool: renders a TrueType font into a bitmap font (.fnt text description plus one
// PNG page) with glyphs of one colour (white unless given) inside a dark outline.
//
//   make_bitmap_font <font.ttf> <point size> <outline px> <out.fnt> [face name] [RRGGBB]
//
// The page is written beside the .fnt with the same stem and ".png". Glyphs: printable ASCII and
// the Russian alphabet; kerning pairs among printable ASCII when the font has them.

#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One rendered character and its place on the page. The surface is a bare pointer that copies of
// the struct share; main frees it once, after the description has been written.
struct Glyph {
    // Sixteen bits, matching the SDL_ttf calls used here, so characters beyond U+FFFF cannot be
    // included.
    Uint16 code = 0;
    SDL_Surface* surface = nullptr;
    // x and y are the top left corner on the page, outline included. The advance is that of the
    // plain font, so an outline does not spread the letters apart.
    int x = 0, y = 0, advance = 0;
};

// Writes the surface as an 8-bit RGBA PNG. The surface must have 32 bits per pixel, because each
// pixel is read as one Uint32.
bool writePng(const std::string& path, SDL_Surface* s) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this point, so one branch deals with both a
    // failed setup and a failure during writing.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, s->w, s->h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(static_cast<size_t>(s->w) * 4);
    for (int y = 0; y < s->h; ++y) {
        // The pitch is counted in bytes and may be larger than the width times four, so the row is
        // found on a byte pointer before the cast to pixels.
        const Uint32* src =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // Splits the packed pixel into R, G, B, A bytes, the order PNG wants, whatever the
            // surface's own channel order.
            SDL_GetRGBA(src[x], s->format, &row[x * 4], &row[x * 4 + 1], &row[x * 4 + 2], &row[x * 4 + 3]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only on closing, so a full disk can first show up here.
    return std::fclose(f) == 0;
}

// Draws the dark outline and lays the coloured glyph over it. The result is larger by the outline
// on each side: a 12 x 20 glyph with an outline of 2 gives 16 x 24. The caller owns the returned
// surface; null means that the glyph could not be rendered.
SDL_Surface* renderGlyph(TTF_Font* fill, TTF_Font* outlineFont, int outline, Uint16 code, SDL_Color colour) {
    const SDL_Color dark = {0, 0, 0, 255};
    SDL_Surface* inner = TTF_RenderGlyph_Blended(fill, code, colour);
    if (!inner) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, inner->w + 2 * outline, inner->h + 2 * outline, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
    if (outline > 0) {
        // If the outline cannot be rendered, the glyph is still returned, just without its border.
        if (SDL_Surface* border = TTF_RenderGlyph_Blended(outlineFont, code, dark)) {
            SDL_SetSurfaceBlendMode(border, SDL_BLENDMODE_BLEND);
            // The outlined rendering already includes the extra margin, so it goes to the corner,
            // while the fill is moved in by the outline width.
            SDL_BlitSurface(border, nullptr, out, nullptr);
            SDL_FreeSurface(border);
        }
    }
    // The fill goes on last, because the outlined shape also covers the inside of the letter.
    SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
    SDL_Rect at = {outline, outline, inner->w, inner->h};
    SDL_BlitSurface(inner, nullptr, out, &at);
    SDL_FreeSurface(inner);
    return out;
}

}  // namespace

// Exits with 2 for bad arguments, 1 when a font or an output file fails and 0 on success, so a
// build step can tell them apart.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: %s <font.ttf> <point size> <outline px> <out.fnt> [face name] [RRGGBB]\n",
                     argv[0]);
        return 2;
    }
    const std::string ttf = argv[1];
    const int size = std::atoi(argv[2]);
    const int outline = std::atoi(argv[3]);
    const std::string fntPath = argv[4];
    const std::string face = argc > 5 ? argv[5] : "DejaVu Sans";
    SDL_Color colour = {255, 255, 255, 255};
    if (argc > 6) {
        // Six hex digits, red first: FFCC00 gives 255, 204 and 0.
        const unsigned long rgb = std::strtoul(argv[6], nullptr, 16);
        colour.r = static_cast<Uint8>((rgb >> 16) & 0xFF);
        colour.g = static_cast<Uint8>((rgb >> 8) & 0xFF);
        colour.b = static_cast<Uint8>(rgb & 0xFF);
    }
    // atoi yields 0 for text that is not a number. Such a size is refused here, whereas such an
    // outline passes as no outline.
    if (size <= 0 || outline < 0) return 2;
    std::string stem = fntPath.substr(0, fntPath.rfind('.'));
    const std::string pngPath = stem + ".png";
    // The description names the page without its directory, so "out/ui.fnt" refers to "ui.png"
    // beside it. Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole
    // name.
    const std::string pngName = pngPath.substr(pngPath.rfind('/') + 1);

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* fill = TTF_OpenFont(ttf.c_str(), size);
    // The font is opened twice because the outline is a setting of the font object. Metrics and
    // kerning are read from the one without an outline.
    TTF_Font* border = TTF_OpenFont(ttf.c_str(), size);
    if (!fill || !border) {
        std::fprintf(stderr, "cannot open %s: %s\n", ttf.c_str(), TTF_GetError());
        return 1;
    }
    TTF_SetFontOutline(border, outline);

    std::vector<Uint16> codes;
    for (Uint16 c = 32; c < 127; ++c) codes.push_back(c);
    // Latin-1 signs («», °, ·), Cyrillic, and the typographic marks of Russian text
    // (dashes, quotes, bullet, ellipsis, the numero sign).
    for (Uint16 c = 0xA0; c <= 0xBF; ++c) codes.push_back(c);
    // The letters Ё and ё (0x401 and 0x451) lie outside the continuous range from А to я, so they
    // are added separately.
    codes.push_back(0x401);
    for (Uint16 c = 0x410; c <= 0x44F; ++c) codes.push_back(c);
    codes.push_back(0x451);
    for (Uint16 c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026, 0x2116})
        codes.push_back(c);

    // Wider pages for larger glyphs keep the page height within common texture limits.
    const int pageWidth = size <= 20 ? 256 : size <= 40 ? 512 : 1024;
    std::vector<Glyph> glyphs;
    // Glyphs are packed in rows from left to right: the pen marks the next free corner, and
    // rowHeight is the tallest glyph in the row so far.
    int penX = 0, penY = 0, rowHeight = 0;
    for (Uint16 code : codes) {
        // A character the font does not have is left out, so no placeholder box ends up on the
        // page.
        if (!TTF_GlyphIsProvided(fill, code)) continue;
        Glyph g;
        g.code = code;
        int minx, maxx, miny, maxy;
        // Only the advance is used; the other four values are there because the call reports them
        // together.
        TTF_GlyphMetrics(fill, code, &minx, &maxx, &miny, &maxy, &g.advance);
        g.surface = renderGlyph(fill, border, outline, code, colour);
        if (!g.surface) continue;
        // Starts a new row when the glyph would cross the right edge. On a 256-pixel page with the
        // pen at 245, a 14-pixel glyph would end at 259, so it moves to x 0 below the tallest
        // glyph of the finished row.
        if (penX + g.surface->w > pageWidth) {
            penX = 0;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        g.x = penX;
        g.y = penY;
        // The one-pixel gap, like the one between rows, keeps filtered sampling at a glyph's edge
        // from picking up its neighbour.
        penX += g.surface->w + 1;
        if (g.surface->h > rowHeight) rowHeight = g.surface->h;
        glyphs.push_back(g);
    }
    // The page is as high as its rows: the texture takes any height where the driver allows it
    // (and is padded to a power of two where it does not).
    const int pageHeight = std::max(1, penY + rowHeight);

    SDL_Surface* page =
        SDL_CreateRGBSurfaceWithFormat(0, pageWidth, pageHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 0, 0, 0, 0));
    for (Glyph& g : glyphs) {
        // Copies colour and alpha unchanged. Blending onto the transparent page would scale the
        // colour by the alpha and turn a half-transparent white edge grey.
        SDL_SetSurfaceBlendMode(g.surface, SDL_BLENDMODE_NONE);
        SDL_Rect at = {g.x, g.y, g.surface->w, g.surface->h};
        SDL_BlitSurface(g.surface, nullptr, page, &at);
    }
    // The page is written first, so a failure here ends the run before the description is touched.
    if (!writePng(pngPath, page)) {
        std::fprintf(stderr, "cannot write %s\n", pngPath.c_str());
        return 1;
    }

    FILE* f = std::fopen(fntPath.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", fntPath.c_str());
        return 1;
    }
    std::fprintf(f,
                 "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                 "padding=0,0,0,0 spacing=1,1 outline=%d\n",
                 face.c_str(), size, outline);
    // The line height and baseline come from the plain font and do not include the outline.
    std::fprintf(f, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
                 TTF_FontLineSkip(fill), TTF_FontAscent(fill), pageWidth, pageHeight);
    std::fprintf(f, "page id=0 file=\"%s\"\n", pngName.c_str());
    std::fprintf(f, "chars count=%zu\n", glyphs.size());
    for (const Glyph& g : glyphs) {
        // The negative offsets pull the picture back by the outline width, so the letter itself
        // stands where it would without a border.
        std::fprintf(
            f, "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
            static_cast<unsigned>(g.code), g.x, g.y, g.surface->w, g.surface->h, -outline, -outline,
            g.advance);
    }
    // Gathered before anything is printed, because the count comes ahead of the list. The space is
    // left out, which gives 94 x 94 = 8836 pairs to ask about.
    std::vector<std::string> kernings;
    for (Uint16 a = 33; a < 127; ++a) {
        for (Uint16 b = 33; b < 127; ++b) {
            const int k = TTF_GetFontKerningSizeGlyphs(fill, a, b);
            if (k != 0) {
                kernings.push_back("kerning first=" + std::to_string(a) + " second=" + std::to_string(b) +
                                   " amount=" + std::to_string(k));
            }
        }
    }
    if (!kernings.empty()) {
        std::fprintf(f, "kernings count=%zu\n", kernings.size());
        for (const std::string& k : kernings) std::fprintf(f, "%s\n", k.c_str());
    }
    const bool ok = std::fclose(f) == 0;
    // The surfaces had to live until now, since the char lines read their widths and heights.
    for (Glyph& g : glyphs) SDL_FreeSurface(g.surface);
    SDL_FreeSurface(page);
    TTF_CloseFont(fill);
    TTF_CloseFont(border);
    TTF_Quit();
    return ok ? 0 : 1;
}
