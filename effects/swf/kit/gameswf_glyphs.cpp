// The device-font glyph provider: SDL2_ttf renders each character once per pixel size into a
// coverage bitmap made through the render handler.

#include <SDL_ttf.h>

#include <map>
#include <utility>
#include <vector>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_render.h"
#include "engine/fonts/CCFontNames.h"

namespace gameswf {

namespace {

// Turns a character code and pixel size into an alpha bitmap with its advance, rendering on the
// first request and answering later ones from a map. Glyphs and metrics both go through one font
// opened per size, so they refuse the same sizes. The glyph map keeps a reference to each bitmap
// until the provider is destroyed. No lock guards the maps.
constexpr const char* kDeviceFont = "DejaVuSans";
constexpr int kMaxGlyphSize = 512;

class glyph_provider_tu : public glyph_provider {
public:
    // m_own_ttf is set only when this object started SDL_ttf, so the destructor leaves alone a
    // library that other code had already initialised.
    glyph_provider_tu() {
        if (!TTF_WasInit() && TTF_Init() == 0) m_own_ttf = true;
    }
    ~glyph_provider_tu() override {
        m_glyphs.clear();
        // Null entries are sizes whose font failed to open. The fonts must be closed before
        // TTF_Quit ends the library.
        for (auto& entry : m_fonts) {
            if (entry.second) TTF_CloseFont(entry.second);
        }
        if (m_own_ttf) TTF_Quit();
    }
    glyph_provider_tu(const glyph_provider_tu&) = delete;
    glyph_provider_tu& operator=(const glyph_provider_tu&) = delete;

    // True can come with a null bitmap: a character with metrics but no image still has an
    // advance, so the caller must test out.bitmap before drawing. On false, out is left untouched.
    bool get_glyph(uint32_t code, int size, glyph& out) override {
        TTF_Font* f = font(size);
        if (!f) return false;
        const auto key = std::make_pair(code, size);
        auto it = m_glyphs.find(key);
        // A failed render is stored too, with ok false, so a missing character is not tried again
        // on each request.
        if (it == m_glyphs.end()) it = m_glyphs.emplace(key, render_glyph(f, code)).first;
        const cached& c = it->second;
        if (!c.ok) return false;
        out.bitmap = c.bitmap.get();
        out.width = c.width;
        out.height = c.height;
        out.advance = c.advance;
        return true;
    }

    bool get_metrics(int size, float& ascent, float& line_height) override {
        TTF_Font* f = font(size);
        if (!f) return false;
        ascent = static_cast<float>(TTF_FontAscent(f));
        line_height = static_cast<float>(TTF_FontHeight(f));
        return true;
    }

private:
    struct cached {
        bool ok = false;
        smart_ptr<bitmap_info> bitmap;
        int width = 0, height = 0;
        float advance = 0;
    };

    TTF_Font* font(int size) {
        // The range is checked before the map, so sizes such as 0 or 513 never add an entry.
        if (size < 1 || size > kMaxGlyphSize || !TTF_WasInit()) return nullptr;
        auto it = m_fonts.find(size);
        if (it != m_fonts.end()) return it->second;
        const std::string path = cocos2d::fontFilePath(kDeviceFont);
        TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
        m_fonts[size] = f;  // a failure is remembered too
        return f;
    }

    static cached render_glyph(TTF_Font* f, uint32_t code) {
        cached c;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(f, code, &minx, &maxx, &miny, &maxy, &advance) != 0) return c;
        c.ok = true;
        c.advance = static_cast<float>(advance);
        // The font height stands in when there is no image; a rendered surface replaces it below.
        c.height = TTF_FontHeight(f);
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(f, code, white);
        if (!rendered) return c;  // a blank: only its advance
        // RGBA32 fixes the byte order as R, G, B, A on either endianness, so alpha is byte 3 of
        // each pixel.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!s) return c;
        std::vector<uint8_t> coverage(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            // Source rows are pitch bytes apart, which may exceed 4 * w, while coverage is packed.
            // In a surface 5 wide, pixel (2, 1) is read from byte pitch + 11 and stored at index
            // 7.
            const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
            for (int x = 0; x < s->w; ++x) coverage[static_cast<std::size_t>(y) * s->w + x] = row[4 * x + 3];
        }
        SDL_UnlockSurface(s);
        c.width = s->w;
        c.height = s->h;
        c.bitmap = render::create_bitmap_info_alpha(s->w, s->h, coverage.data());
        SDL_FreeSurface(s);
        return c;
    }

    bool m_own_ttf = false;
    std::map<int, TTF_Font*> m_fonts;
    std::map<std::pair<uint32_t, int>, cached> m_glyphs;
};

}  // namespace

glyph_provider* create_glyph_provider_tu() {
    return new glyph_provider_tu();
}

}  // namespace gameswf
