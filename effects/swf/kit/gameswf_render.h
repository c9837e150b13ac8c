#pragma once
// Kit images, bitmaps and the render handler's bitmap slots. The kit reaches the handler through
// the forwarders of gameswf::render, which return an empty placeholder bitmap while no handler is
// installed. The creators may run on the loader thread: they copy pixels and make no GL call.

#include <memory>
#include <string>
#include <vector>

#include "effects/swf/kit/gameswf_types.h"

namespace cocos2d {
class CCImage;
class CCTexture2D;
}  // namespace cocos2d

namespace image {

enum image_type { RGB = 1, RGBA = 2, ALPHA = 3 };

/// Pixels of a kit image, rows top to bottom, each row pitch bytes long.
struct image_base {
    image_type m_type;
    int m_width;
    int m_height;
    int m_pitch;
    uint8_t* m_data;

    image_base(image_type type, int width, int height, int bytes_per_pixel);
    virtual ~image_base();
    image_base(const image_base&) = delete;
    image_base& operator=(const image_base&) = delete;
    uint8_t* scanline(int y) { return m_data + static_cast<std::size_t>(y) * m_pitch; }
};

struct rgb : image_base {
    rgb(int width, int height) : image_base(RGB, width, height, 3) {}
};
struct rgba : image_base {
    rgba(int width, int height) : image_base(RGBA, width, height, 4) {}
};
struct alpha : image_base {
    alpha(int width, int height) : image_base(ALPHA, width, height, 1) {}
};

}  // namespace image

namespace gameswf {

class movie_def_impl;

/// A bitmap of a movie: engine image and texture, or a kit image uploaded on first bind.
class bitmap_info : public ref_counted {
public:
    virtual void bind() {}
    virtual void layout() {}
    virtual int get_width() const { return 0; }
    virtual int get_height() const { return 0; }
    virtual const uint8_t* get_data() const { return nullptr; }
    virtual int get_bpp() const { return 0; }
    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }
    virtual void set_image(const std::shared_ptr<cocos2d::CCImage>& image) { (void)image; }

private:
    std::string m_name;
};

/// The kit's video output: draws decoded frames (none are decoded on the desktop).
class video_handler : public ref_counted {
public:
    /// Pixels (RGBA rows, or null to draw the last frame again), their size, the placement
    /// matrix, the bounds in twips and the colour.
    virtual void display(const uint8_t* pixels, int width, int height, const matrix& mat, const rect& bounds,
                         const rgba& color) = 0;
};

/// The render handler: bitmap creators and the drawing slots, in a fixed order. Drawing runs on
/// the main thread between open_frame and close_frame; the creators may run on the loader thread.
/// Mesh and line coordinates are pairs of signed 16-bit integers in twips; colours are RGBA bytes;
/// rectangles are (x min, x max, y min, y max).
class render_handler {
public:
    virtual ~render_handler() = default;
    virtual void set_blend_factors(int src, int dst) = 0;
    virtual void set_color_multiplier(float r, float g, float b, float a) = 0;
    virtual void set_whole_bitmap_fills(bool on) = 0;
    virtual bitmap_info* new_empty_bitmap() = 0;
    virtual bitmap_info* new_alpha_bitmap(int width, int height, const uint8_t* data) = 0;
    virtual bitmap_info* new_rgb_bitmap(image::rgb* im) = 0;
    virtual bitmap_info* new_rgba_bitmap(image::rgba* im) = 0;
    virtual bitmap_info* new_image_bitmap(const std::string& name,
                                          const std::shared_ptr<cocos2d::CCImage>& im) = 0;
    virtual video_handler* new_video_output() = 0;
    virtual void make_movie_textures(movie_def_impl* movie,
                                     std::vector<std::shared_ptr<cocos2d::CCTexture2D>>& textures) = 0;
    virtual void reload_movie_textures(movie_def_impl* movie) = 0;
    virtual bool has_plain_bitmaps(movie_def_impl* movie) = 0;

    virtual void open_frame(const rgba& background, int viewport_x, int viewport_y, int viewport_width,
                            int viewport_height, float x0, float x1, float y0, float y1) = 0;
    virtual void close_frame() = 0;
    virtual void put_shape_matrix(const matrix& m) = 0;
    virtual void put_color_transform(const cxform& cx) = 0;
    virtual void draw_strip(const int16_t* coords, int vertex_count) = 0;
    virtual void draw_triangles(const int16_t* coords, int vertex_count) = 0;
    virtual void draw_lines(const int16_t* coords, int vertex_count) = 0;
    virtual void fill_off(int side) = 0;
    virtual void fill_solid(int side, const rgba& color) = 0;
    virtual void fill_with_bitmap(int side, bitmap_info* bi, const matrix& m, bool clamp) = 0;
    virtual void line_off() = 0;
    virtual void line_solid(const rgba& color) = 0;
    virtual void line_thickness(float width) = 0;
    virtual void draw_bitmap_quad(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv,
                                  const rgba& color) = 0;
    virtual void set_option_flag(bool on) = 0;
    virtual bool test_stencil_buffer(const rect& bound, uint8_t pattern) = 0;
    virtual void mask_begin() = 0;
    virtual void mask_end() = 0;
    virtual void mask_off() = 0;
    virtual void set_cursor(int cursor) = 0;
    virtual bool overlaps_frame(const rect& bound) const = 0;
    /// Called once after creation.
    virtual void open() = 0;
};

void set_render_handler(render_handler* handler);
render_handler* get_render_handler();

namespace render {

/// The placeholder the creators return while no handler is installed.
class bogus_bi : public bitmap_info {};

bitmap_info* create_bitmap_info_empty();
bitmap_info* create_bitmap_info_alpha(int width, int height, const uint8_t* data);
bitmap_info* create_bitmap_info_rgb(image::rgb* im);
bitmap_info* create_bitmap_info_rgba(image::rgba* im);
bitmap_info* create_bitmap_info_image(const std::string& name, const std::shared_ptr<cocos2d::CCImage>& im);

}  // namespace render
}  // namespace gameswf
