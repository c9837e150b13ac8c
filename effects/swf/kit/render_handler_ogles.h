#pragma once
// The program's render handler: its bitmap slots and the two bitmap classes it creates, engine
// images that become cached engine textures (bitmap_info_cocos) and kit images uploaded by the
// bitmap itself on first bind (bitmap_info_ogl). The drawing slots come with the drawing side:
// meshes, bitmap quads and the background go into the engine's draw batch (CCDrawBatch) with
// their matrices, colours and blending, one draw call per run of equal texture and blending;
// close_frame draws them unless a batch scope is open (then its end or the next other drawing
// does). Lines and video frames are drawn at once.

#include <memory>
#include <string>
#include <vector>

#include "effects/swf/kit/gameswf_render.h"
#include "engine/base/CCMatrix4.h"

/// An engine image, turned into a texture of the engine's texture cache on the main thread.
class bitmap_info_cocos : public gameswf::bitmap_info {
public:
    explicit bitmap_info_cocos(const std::shared_ptr<cocos2d::CCImage>& image);
    ~bitmap_info_cocos() override;

    /// Binds the texture (nothing without one).
    void bind() override;
    /// The texture's pixel size; 0 without a texture.
    int get_width() const override;
    int get_height() const override;
    /// Replaces the image (a re-read hands the new pixels in here).
    void set_image(const std::shared_ptr<cocos2d::CCImage>& image) override { m_image = image; }

    const std::shared_ptr<cocos2d::CCImage>& get_image() const { return m_image; }
    void release_image() { m_image.reset(); }
    const std::shared_ptr<cocos2d::CCTexture2D>& get_texture() const { return m_texture; }
    void set_texture(const std::shared_ptr<cocos2d::CCTexture2D>& texture) { m_texture = texture; }

private:
    std::shared_ptr<cocos2d::CCImage> m_image;
    std::shared_ptr<cocos2d::CCTexture2D> m_texture;
};

/// A kit image (RGB, RGBA or alpha) that uploads itself on its first bind and then frees it.
/// It reports the image's size before and after the upload.
class bitmap_info_ogl : public gameswf::bitmap_info {
public:
    bitmap_info_ogl() = default;
    explicit bitmap_info_ogl(image::image_base* im);
    ~bitmap_info_ogl() override;

    void bind() override;
    /// Binds the existing GL name.
    void layout() override;
    int get_width() const override { return m_width; }
    int get_height() const override { return m_height; }
    const uint8_t* get_data() const override { return m_image ? m_image->m_data : nullptr; }
    int get_bpp() const override;
    unsigned int get_texture_name() const { return m_texture_id; }

private:
    unsigned int m_texture_id = 0;
    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<image::image_base> m_image;
};

/// The video output: frames uploaded into the corner of a power-of-two texture, with optional
/// colour keying against the first frame's first pixel.
class video_handler_ogles : public gameswf::video_handler {
public:
    ~video_handler_ogles() override;
    void display(const uint8_t* pixels, int width, int height, const gameswf::matrix& mat,
                 const gameswf::rect& bounds, const gameswf::rgba& color) override;

    void set_keying(bool on) { m_keying = on; }
    unsigned int get_texture_name() const { return m_texture; }
    float get_u() const { return m_u; }
    float get_v() const { return m_v; }

private:
    unsigned int m_texture = 0;
    float m_u = 0;
    float m_v = 0;
    bool m_keying = false;
    uint8_t m_key[3] = {0, 0, 0};
    bool m_key_set = false;
};

class render_handler_ogles : public gameswf::render_handler {
public:
    /// One fill or line style: what the next mesh or line strip is drawn with.
    struct style {
        int m_mode = 0;  // 0 off, 1 solid, 2 bitmap (repeating), 3 bitmap (clamped)
        bool m_whole_bitmap = false;
        gameswf::rgba m_color;
        gameswf::bitmap_info* m_bitmap = nullptr;
        gameswf::matrix m_bitmap_matrix;
        gameswf::cxform m_cxform;
        bool m_additive = false;
        float m_width = 0;
        float m_s[4] = {1, 0, 0, 0};
        float m_t[4] = {0, 1, 0, 0};
        float m_quad_uv[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        int16_t m_quad[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    };

    ~render_handler_ogles() override;
    void set_blend_factors(int src, int dst) override;
    void set_color_multiplier(float r, float g, float b, float a) override;
    void set_whole_bitmap_fills(bool on) override;

    gameswf::bitmap_info* new_empty_bitmap() override;
    gameswf::bitmap_info* new_alpha_bitmap(int width, int height, const uint8_t* data) override;
    gameswf::bitmap_info* new_rgb_bitmap(image::rgb* im) override;
    gameswf::bitmap_info* new_rgba_bitmap(image::rgba* im) override;
    gameswf::bitmap_info* new_image_bitmap(const std::string& name,
                                           const std::shared_ptr<cocos2d::CCImage>& im) override;
    gameswf::video_handler* new_video_output() override;
    /// Main thread, once the movie is loaded: a cached texture per engine-image bitmap (shared by
    /// name), appended to the list; every image is released.
    void make_movie_textures(gameswf::movie_def_impl* movie,
                             std::vector<std::shared_ptr<cocos2d::CCTexture2D>>& textures) override;
    /// Main thread, after a bitmap re-read: the new images go into the existing texture objects.
    void reload_movie_textures(gameswf::movie_def_impl* movie) override;
    /// True when a bitmap of the movie is not an engine image (it cannot be re-read).
    bool has_plain_bitmaps(gameswf::movie_def_impl* movie) override;

    /// Maps the bounds (twips) onto the square -1 .. 1 of the current model-view space, y down;
    /// the viewport is not used. A background with alpha fills the bounds.
    void open_frame(const gameswf::rgba& background, int viewport_x, int viewport_y, int viewport_width,
                    int viewport_height, float x0, float x1, float y0, float y1) override;
    /// Pops the frame's matrix; blending stays on with the engine's alpha blending.
    void close_frame() override;
    void put_shape_matrix(const gameswf::matrix& m) override { m_matrix = m; }
    void put_color_transform(const gameswf::cxform& cx) override;
    void draw_strip(const int16_t* coords, int vertex_count) override;
    void draw_triangles(const int16_t* coords, int vertex_count) override;
    void draw_lines(const int16_t* coords, int vertex_count) override;
    void fill_off(int side) override;
    void fill_solid(int side, const gameswf::rgba& color) override;
    void fill_with_bitmap(int side, gameswf::bitmap_info* bi, const gameswf::matrix& m, bool clamp) override;
    void line_off() override { m_line.m_mode = 0; }
    void line_solid(const gameswf::rgba& color) override;
    void line_thickness(float width) override { m_line.m_width = width; }
    void draw_bitmap_quad(const gameswf::matrix& m, gameswf::bitmap_info* bi, const gameswf::rect& coords,
                          const gameswf::rect& uv, const gameswf::rgba& color) override;
    void set_option_flag(bool on) override { m_option = on; }
    /// Hit tests through the stencil buffer never hit.
    bool test_stencil_buffer(const gameswf::rect& bound, uint8_t pattern) override;
    void mask_begin() override;
    void mask_end() override;
    /// Ends every open mask at once.
    void mask_off() override;
    void set_cursor(int cursor) override { (void)cursor; }
    bool overlaps_frame(const gameswf::rect& bound) const override;
    void open() override {}

    // Read-outs for the display walk and the tests.
    bool get_option_flag() const { return m_option; }
    int get_mask_depth() const { return m_mask_depth; }
    const style& get_fill_style(int side) const { return side == 0 ? m_fill0 : m_fill1; }
    const style& get_line_style() const { return m_line; }
    /// GL draw calls issued since creation (a counting seam): lines and video frames, and the
    /// draws of the batches this handler flushes (at close_frame outside a batch scope, at mask
    /// changes and before lines).
    long get_draw_calls() const { return m_draw_calls; }

private:
    void apply_style(style& s);
    void draw_mesh(unsigned int primitive, const int16_t* coords, int vertex_count);
    void draw_textured(const cocos2d::CCMatrix4& mvp, unsigned int primitive, const int16_t* coords,
                       int vertex_count, const style& s);
    void push_shape_matrix();
    cocos2d::CCMatrix4 shape_mvp() const;
    /// Triangles (GL_TRIANGLES or GL_TRIANGLE_STRIP) into the batch with the current colour
    /// (opaque_colour: its alpha is one) and blending, textured with the bound texture and m_wrap
    /// where uv is given.
    template <class Coord>
    void submit(const cocos2d::CCMatrix4& mvp, unsigned int primitive, const Coord* coords, int vertex_count,
                const float* uv, bool opaque_colour);
    void flush_batch();

    bool m_option = true;
    bool m_multiplier_on = false;
    bool m_whole_bitmap_fills = false;
    float m_multiplier[4] = {1, 1, 1, 1};
    float m_frame_width = 0;
    float m_frame_height = 0;
    gameswf::matrix m_matrix;
    gameswf::cxform m_cxform;
    int m_mask_depth = 0;
    int m_blend_src = 1;      // GL_ONE
    int m_blend_dst = 0x303;  // GL_ONE_MINUS_SRC_ALPHA
    style m_fill0;
    style m_fill1;
    style m_line;
    long m_draw_calls = 0;
    int m_wrap = 0;           // the texture wrap mode of the next textured triangles; 0: the texture's
    std::vector<float> m_uv;  // per-draw texture coordinates
};

namespace gameswf {
render_handler* create_render_handler_ogles();
}
