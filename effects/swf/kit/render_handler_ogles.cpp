/*
 * Turns a movie's drawing calls into triangles for the shared CCDrawBatch and wraps its bitmaps as
 * GL textures. Between open_frame and close_frame the current matrix, colour transform and fill
 * style shape each mesh: apply_style loads colour and texture into CCGLState, and submit copies
 * the vertices into the batch together with that state. Lines, masks, video frames and texture
 * deletion flush the batch first, so that pending triangles are drawn before them. Bitmaps are
 * either plain pixels, uploaded at their first bind, or named images, which make_movie_textures
 * turns into cached textures.
 */
#include "effects/swf/kit/render_handler_ogles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/swf/kit/gameswf_movie.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/CCShader.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"

// ---- kit images ----

namespace image {

image_base::image_base(image_type type, int width, int height, int bytes_per_pixel)
    : m_type(type), m_width(width), m_height(height), m_pitch(width * bytes_per_pixel), m_data(nullptr) {
    // The product is taken in size_t, so a large image does not overflow int here. An empty image
    // still gets one byte, so m_data is not null after construction, and the pixels start as
    // zeros.
    const std::size_t size = static_cast<std::size_t>(m_pitch) * static_cast<std::size_t>(height);
    m_data = new uint8_t[size > 0 ? size : 1]();
}

image_base::~image_base() {
    delete[] m_data;
}

}  // namespace image

namespace gameswf::render {

// Without a render handler the factories here hand out a bogus_bi, so the caller still gets an
// object. In either case it is newly made and passes to the caller.
bitmap_info* create_bitmap_info_empty() {
    render_handler* h = get_render_handler();
    return h ? h->new_empty_bitmap() : new bogus_bi();
}
bitmap_info* create_bitmap_info_alpha(int width, int height, const uint8_t* data) {
    render_handler* h = get_render_handler();
    return h ? h->new_alpha_bitmap(width, height, data) : new bogus_bi();
}
bitmap_info* create_bitmap_info_rgb(image::rgb* im) {
    render_handler* h = get_render_handler();
    return h ? h->new_rgb_bitmap(im) : new bogus_bi();
}
bitmap_info* create_bitmap_info_rgba(image::rgba* im) {
    render_handler* h = get_render_handler();
    return h ? h->new_rgba_bitmap(im) : new bogus_bi();
}
bitmap_info* create_bitmap_info_image(const std::string& name, const std::shared_ptr<cocos2d::CCImage>& im) {
    render_handler* h = get_render_handler();
    return h ? h->new_image_bitmap(name, im) : new bogus_bi();
}

}  // namespace gameswf::render

// ---- bitmap_info_cocos ----

bitmap_info_cocos::bitmap_info_cocos(const std::shared_ptr<cocos2d::CCImage>& image) : m_image(image) {}

bitmap_info_cocos::~bitmap_info_cocos() = default;

void bitmap_info_cocos::bind() {
    if (m_texture) cocos2d::CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, m_texture->getName());
}

// Reads 0 until a texture is set; apply_style then uses all-zero texture coordinates instead of
// dividing by the size.
int bitmap_info_cocos::get_width() const {
    return m_texture ? static_cast<int>(m_texture->getPixelsWide()) : 0;
}

int bitmap_info_cocos::get_height() const {
    return m_texture ? static_cast<int>(m_texture->getPixelsHigh()) : 0;
}

// ---- bitmap_info_ogl ----

bitmap_info_ogl::bitmap_info_ogl(image::image_base* im)
    : m_width(im->m_width), m_height(im->m_height), m_image(im) {}

bitmap_info_ogl::~bitmap_info_ogl() {
    if (m_texture_id) {
        // Pending triangles may still sample the texture.
        cocos2d::CCDrawBatch::flushPending();
        GLuint name = m_texture_id;
        glDeleteTextures(1, &name);
        // submit takes the texture from CCGLState, so the deleted name must not remain there as
        // the bound one.
        cocos2d::CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, 0);
    }
}

// Counts bytes, not bits, and reads 0 once bind has uploaded the pixels and dropped the image.
int bitmap_info_ogl::get_bpp() const {
    if (!m_image) return 0;
    switch (m_image->m_type) {
        case image::RGB:
            return 3;
        case image::RGBA:
            return 4;
        case image::ALPHA:
            return 1;
    }
    return 0;
}

// Unlike bind, this does not create or upload the texture, so it depends on an earlier bind.
void bitmap_info_ogl::layout() {
    cocos2d::CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, m_texture_id);
}

// The first call creates the texture and uploads the pixels; later calls only bind it.
// Construction therefore makes no GL call, and the first bind has to happen where the GL context
// is current.
void bitmap_info_ogl::bind() {
    cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
    if (m_texture_id) {
        state.bindTexture(GL_TEXTURE_2D, m_texture_id);
        return;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    m_texture_id = name;
    state.bindTexture(GL_TEXTURE_2D, m_texture_id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // An empty bitmap ends here with a texture name but no pixels, and keeps the size it had.
    if (!m_image) return;
    m_width = m_image->m_width;
    m_height = m_image->m_height;
    // Alpha images (glyph coverage) become intensity textures: the texture program multiplies the
    // texel by the drawing colour, so coverage c gives the colour premultiplied by c, as the
    // handler blends. A plain alpha texture would read (0, 0, 0, c) and lose the colour.
    const GLenum format = m_image->m_type == image::RGB    ? GL_RGB
                          : m_image->m_type == image::RGBA ? GL_RGBA
                                                           : GL_LUMINANCE;
    const GLint internal = m_image->m_type == image::ALPHA ? GL_INTENSITY : static_cast<GLint>(format);
    // Rows are packed without padding. An RGB image 3 pixels wide has 9-byte rows, which GL's
    // default alignment of 4 would read as 12 bytes each, slanting the picture. The default is put
    // back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, m_width, m_height, 0, format, GL_UNSIGNED_BYTE, m_image->m_data);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL holds its own copy now, so the CPU pixels go; from here on the texture id alone marks the
    // bitmap as ready.
    m_image.reset();
}

// ---- render_handler_ogles ----

namespace {

// Copies row by row because the two pitches may differ, with the shorter one bounding each row.
// The source stays with the caller, and the new image goes to the bitmap_info_ogl built from it.
template <class Image>
Image* copy_image(const image::image_base* src) {
    auto* im = new Image(src->m_width, src->m_height);
    const int rows = src->m_height;
    const std::size_t row = static_cast<std::size_t>(std::min(src->m_pitch, im->m_pitch));
    for (int y = 0; y < rows; ++y)
        std::memcpy(im->scanline(y), src->m_data + static_cast<std::size_t>(y) * src->m_pitch, row);
    return im;
}

}  // namespace

gameswf::bitmap_info* render_handler_ogles::new_empty_bitmap() {
    return new bitmap_info_ogl();
}

// data holds width x height coverage bytes, one per pixel. With null the image keeps the zeros it
// was created with.
gameswf::bitmap_info* render_handler_ogles::new_alpha_bitmap(int width, int height, const uint8_t* data) {
    auto* im = new image::alpha(width, height);
    if (data)
        std::memcpy(im->m_data, data, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return new bitmap_info_ogl(im);
}

// The pixels are copied, so im still belongs to the caller afterwards. Null gives an empty bitmap.
gameswf::bitmap_info* render_handler_ogles::new_rgb_bitmap(image::rgb* im) {
    return im ? new bitmap_info_ogl(copy_image<image::rgb>(im)) : new bitmap_info_ogl();
}

gameswf::bitmap_info* render_handler_ogles::new_rgba_bitmap(image::rgba* im) {
    return im ? new bitmap_info_ogl(copy_image<image::rgba>(im)) : new bitmap_info_ogl();
}

// The name is the key make_movie_textures uses in the texture cache; a bitmap whose name is empty
// gets no texture there.
gameswf::bitmap_info* render_handler_ogles::new_image_bitmap(const std::string& name,
                                                             const std::shared_ptr<cocos2d::CCImage>& im) {
    auto* bi = new bitmap_info_cocos(im);
    bi->set_name(name);
    return bi;
}

// Gives the movie's named bitmaps their textures. A texture already cached under the name wins
// over the decoded image, so two movies that use the same bitmap name share one texture. Each
// texture found is also appended to textures, which gives the caller a shared reference to it.
void render_handler_ogles::make_movie_textures(gameswf::movie_def_impl* movie,
                                               std::vector<std::shared_ptr<cocos2d::CCTexture2D>>& textures) {
    if (!movie) return;
    auto cache = cocos2d::CCTextureCache::getInstance();
    for (const gameswf::smart_ptr<gameswf::bitmap_info>& b : movie->get_bitmap_list()) {
        auto* bi = dynamic_cast<bitmap_info_cocos*>(b.get());
        // Plain bitmaps upload themselves in bind and are passed over.
        if (!bi) continue;
        std::shared_ptr<cocos2d::CCTexture2D> texture;
        if (!bi->get_name().empty()) {
            texture = cache->getTexture(bi->get_name());
            if (!texture && bi->get_image() && bi->get_image()->getData()) {
                texture = cache->addUIImage(bi->get_image(), bi->get_name());
            }
        }
        if (texture) textures.push_back(texture);
        // The decoded pixels are released whether or not a texture came of them, so
        // reload_movie_textures can only work after the images have been read again.
        bi->release_image();
        bi->set_texture(texture);
    }
}

// Refills the existing texture objects in place, so everyone who shares them sees the new pixels.
// A bitmap whose image has not been read again keeps its texture as it is.
void render_handler_ogles::reload_movie_textures(gameswf::movie_def_impl* movie) {
    if (!movie) return;
    for (const gameswf::smart_ptr<gameswf::bitmap_info>& b : movie->get_bitmap_list()) {
        auto* bi = dynamic_cast<bitmap_info_cocos*>(b.get());
        // Without a texture there is nothing to refill; the image is left for make_movie_textures
        // to use.
        if (!bi || !bi->get_texture()) continue;
        if (bi->get_image() && bi->get_image()->getData()) bi->get_texture()->initWithImage(bi->get_image());
        bi->release_image();
    }
}

// True as soon as one bitmap is not a bitmap_info_cocos, which is the kind both functions above
// skip.
bool render_handler_ogles::has_plain_bitmaps(gameswf::movie_def_impl* movie) {
    if (!movie) return false;
    for (const gameswf::smart_ptr<gameswf::bitmap_info>& b : movie->get_bitmap_list()) {
        if (!dynamic_cast<bitmap_info_cocos*>(b.get())) return true;
    }
    return false;
}

// ---- drawing ----

namespace {

using cocos2d::CCGLState;

// Client-side arrays: no buffer object may turn the pointers into offsets.
void unbind_array_buffer() {
    // The entry point may be null, and then there is no buffer to unbind.
    if (qmgl::glBindBufferARB) qmgl::glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

/// Enables an attribute array of the program; -1 when the program has no such attribute.
int attrib(const std::shared_ptr<cocos2d::CCShader>& program, const char* name, GLint size, GLenum type,
           const void* data) {
    const int loc = program->getAttribLocation(name);
    if (loc < 0) return -1;
    qmgl::glEnableVertexAttribArray(static_cast<GLuint>(loc));
    // GL reads a client array only when it draws, so data must stay valid until the draw call is
    // made.
    qmgl::glVertexAttribPointer(static_cast<GLuint>(loc), size, type, GL_FALSE, 0, data);
    return loc;
}

// Takes the -1 that attrib returns for a missing attribute, so callers need not test for it.
void disable(int loc) {
    if (loc >= 0) qmgl::glDisableVertexAttribArray(static_cast<GLuint>(loc));
}

// Multiplies by channel[0], adds channel[1] and clamps to a byte: 200 with {0.5, 20} gives 120,
// while 200 with {1, 100} gives 300 and ends as 255.
uint8_t transform_channel(uint8_t value, const float* channel) {
    const float v = static_cast<float>(value) * channel[0] + channel[1];
    // Written as a negated test so that NaN also becomes 0 and does not reach the cast.
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v);
}

gameswf::rgba apply_cxform(const gameswf::cxform& cx, const gameswf::rgba& c) {
    return gameswf::rgba(transform_channel(c.m_r, cx.m_[0]), transform_channel(c.m_g, cx.m_[1]),
                         transform_channel(c.m_b, cx.m_[2]), transform_channel(c.m_a, cx.m_[3]));
}

/// The shape matrix as a 4 x 4 model-view factor.
cocos2d::CCMatrix4 to_matrix4(const gameswf::matrix& m) {
    // The 2 x 3 matrix keeps its translation in column 2, which moves to column 3 of the 4 x 4.
    // The entries for z and w stay as the default constructor sets them.
    cocos2d::CCMatrix4 r;
    r.at(0, 0) = m.m_[0][0];
    r.at(0, 1) = m.m_[0][1];
    r.at(0, 3) = m.m_[0][2];
    r.at(1, 0) = m.m_[1][0];
    r.at(1, 1) = m.m_[1][1];
    r.at(1, 3) = m.m_[1][2];
    return r;
}

/// Corners of a rectangle through a matrix on the CPU, in strip order; the fourth is the second
/// plus the third minus the first.
void quad_corners(const gameswf::matrix& m, const gameswf::rect& r, float* out) {
    float x = r.m_x_min, y = r.m_y_min;
    m.transform(x, y);
    out[0] = x;
    out[1] = y;
    x = r.m_x_max;
    y = r.m_y_min;
    m.transform(x, y);
    out[2] = x;
    out[3] = y;
    x = r.m_x_min;
    y = r.m_y_max;
    m.transform(x, y);
    out[4] = x;
    out[5] = y;
    // The matrix is affine, so a rectangle becomes a parallelogram and the last corner needs no
    // transform of its own: corners (0, 0), (10, 2) and (1, 5) give (11, 7).
    out[6] = out[2] + out[4] - out[0];
    out[7] = out[3] + out[5] - out[1];
}

/// One textured quad with the "texture" program and the current colour.
void draw_textured_quad(const float* corners, const float* uv) {
    // Draws at once and not through the batch, so the caller has to flush pending triangles
    // beforehand, as display does.
    auto program = CCGLState::getInstance().getTextureProgram(false);
    if (!program) return;
    unbind_array_buffer();
    const int pos = attrib(program, "vPosition", 2, GL_FLOAT, corners);
    const int tex = attrib(program, "vTexCoord", 2, GL_FLOAT, uv);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    disable(pos);
    disable(tex);
    CCGLState::getInstance().unuseProgram();
}

}  // namespace

render_handler_ogles::~render_handler_ogles() = default;

// Only stores the factors. They reach the GL state at the next open_frame, or when a draw that
// changed the blending restores the frame's own.
void render_handler_ogles::set_blend_factors(int src, int dst) {
    m_blend_src = src;
    m_blend_dst = dst;
}

// Acts on the transforms put after this call; the one already stored in m_cxform is not scaled
// again.
void render_handler_ogles::set_color_multiplier(float r, float g, float b, float a) {
    m_multiplier[0] = r;
    m_multiplier[1] = g;
    m_multiplier[2] = b;
    m_multiplier[3] = a;
    m_multiplier_on = true;
}

// The flag is copied into the styles because apply_style reads it from the style it is given.
void render_handler_ogles::set_whole_bitmap_fills(bool on) {
    m_whole_bitmap_fills = on;
    m_fill0.m_whole_bitmap = on;
    m_fill1.m_whole_bitmap = on;
    m_line.m_whole_bitmap = on;
}

gameswf::video_handler* render_handler_ogles::new_video_output() {
    return new video_handler_ogles();
}

void render_handler_ogles::open_frame(const gameswf::rgba& background, int, int, int, int, float x0, float x1,
                                      float y0, float y1) {
    // The bounds may run in either direction, so absolute sizes are kept for overlaps_frame.
    m_frame_width = std::fabs(x1 - x0);
    m_frame_height = std::fabs(y1 - y0);
    CCGLState& state = CCGLState::getInstance();
    state.setMatrixMode(CCGLState::kModelView);
    state.pushMatrix();
    // An empty range has no orthographic projection, as it would divide by zero, so the matrix
    // then stays as pushed. The bounds go onto the model-view stack, which lets the single pop in
    // close_frame undo them.
    if (x0 != x1 && y0 != y1) state.ortho(x0, x1, y1, y0, -1, 1);
    state.setBlendEnabled(true);
    state.setBlendFunc(m_blend_src, m_blend_dst);
    // With alpha 0 the frame starts over whatever is already on the target. Otherwise the
    // background is an ordinary batched quad, blended like the rest.
    if (background.m_a == 0) return;
    state.setColor(background.m_r, background.m_g, background.m_b, background.m_a);
    const float corners[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    submit(state.getMVP(), GL_TRIANGLE_STRIP, corners, 4, nullptr, background.m_a == 255);
}

void render_handler_ogles::close_frame() {
    // A deferring batch keeps its triangles beyond the end of the frame. They were added with
    // their own matrix and blend state, so the pop and the resets below do not change them.
    if (!cocos2d::CCDrawBatch::getInstance().isDeferring()) flush_batch();
    CCGLState& state = CCGLState::getInstance();
    state.setMatrixMode(CCGLState::kModelView);
    state.popMatrix();
    cocos2d::setAlphaBlending();
    state.unuseProgram();
    // draw_lines leaves its own width set, so it is put back here.
    glLineWidth(1.0f);
}

// Adds the flushed draws to m_draw_calls, which the flushPending calls elsewhere in this code do
// not.
void render_handler_ogles::flush_batch() {
    m_draw_calls += cocos2d::CCDrawBatch::getInstance().flush();
}

// Has to come before fill_solid, fill_with_bitmap and line_solid, since each of them applies or
// copies m_cxform when it is called. The multiplier scales the factors in column 0 and leaves the
// additive terms in column 1 alone; a product that is infinite or NaN becomes 0.
void render_handler_ogles::put_color_transform(const gameswf::cxform& cx) {
    m_cxform = cx;
    if (!m_multiplier_on) return;
    for (int i = 0; i < 4; ++i) {
        const float v = m_cxform.m_[i][0] * m_multiplier[i];
        m_cxform.m_[i][0] = std::isfinite(v) ? v : 0.0f;
    }
}

// Modes are 0 for off, 1 for a solid colour, 2 for a repeating bitmap and 3 for a clamped one.
void render_handler_ogles::fill_off(int side) {
    (side == 0 ? m_fill0 : m_fill1).m_mode = 0;
}

void render_handler_ogles::fill_solid(int side, const gameswf::rgba& color) {
    // The colour multiplier acts once, through the colour transform.
    style& s = side == 0 ? m_fill0 : m_fill1;
    s.m_mode = 1;
    s.m_color = apply_cxform(m_cxform, color);
}

// Keeps its own copy of the colour transform, brought into a drawable range: factors within 0 to
// 1, additive terms within -255 to 255, and 0 for anything not finite. A later put_color_transform
// therefore leaves this fill unchanged.
void render_handler_ogles::fill_with_bitmap(int side, gameswf::bitmap_info* bi, const gameswf::matrix& m,
                                            bool clamp) {
    style& s = side == 0 ? m_fill0 : m_fill1;
    s.m_bitmap = bi;
    s.m_bitmap_matrix = m;
    s.m_mode = clamp ? 3 : 2;
    s.m_cxform = m_cxform;
    s.m_additive = false;
    for (int i = 0; i < 4; ++i) {
        float& mult = s.m_cxform.m_[i][0];
        float& add = s.m_cxform.m_[i][1];
        mult = std::isfinite(mult) ? std::clamp(mult, 0.0f, 1.0f) : 0.0f;
        add = std::isfinite(add) ? std::clamp(add, -255.0f, 255.0f) : 0.0f;
        // One channel with a term above 1 is enough to ask for the second pass in draw_textured.
        if (add > 1) s.m_additive = true;
    }
    // The factors as bytes, so 0.5 becomes 127. apply_style uses this colour only when the style
    // has no bitmap, and otherwise replaces it with the float version.
    s.m_color = gameswf::rgba(
        static_cast<uint8_t>(s.m_cxform.m_[0][0] * 255), static_cast<uint8_t>(s.m_cxform.m_[1][0] * 255),
        static_cast<uint8_t>(s.m_cxform.m_[2][0] * 255), static_cast<uint8_t>(s.m_cxform.m_[3][0] * 255));
}

void render_handler_ogles::line_solid(const gameswf::rgba& color) {
    m_line.m_mode = 1;
    m_line.m_color = apply_cxform(m_cxform, color);
}

// Loads the style's colour and texture into CCGLState and works out the rows m_s and m_t, which
// turn a shape point into texture coordinates. It has to run before submit, which reads colour and
// texture from that state.
void render_handler_ogles::apply_style(style& s) {
    CCGLState& state = CCGLState::getInstance();
    state.setColor(s.m_color.m_r, s.m_color.m_g, s.m_color.m_b, s.m_color.m_a);
    if (s.m_mode < 2 || !s.m_bitmap) return;
    const float am = s.m_cxform.m_[3][0];
    // The colour is premultiplied by the alpha factor: red 1 with alpha 0.5 is sent as 0.5.
    state.setColorF(s.m_cxform.m_[0][0] * am, s.m_cxform.m_[1][0] * am, s.m_cxform.m_[2][0] * am, am);
    s.m_bitmap->bind();
    const float w = static_cast<float>(s.m_bitmap->get_width());
    const float h = static_cast<float>(s.m_bitmap->get_height());
    const gameswf::matrix& m = s.m_bitmap_matrix;
    // The matrix takes shape coordinates to bitmap pixels, and dividing by the size gives
    // coordinates from 0 to 1 across the bitmap. For a width of 64, a scale of 0.05, no skew and
    // an offset of 16, the point x = 320 lands on pixel 32, so s = 0.5. Slot 2 is the unused z
    // term and slot 3 the constant.
    if (w > 0 && h > 0) {
        s.m_s[0] = m.m_[0][0] / w;
        s.m_s[1] = m.m_[0][1] / w;
        s.m_s[2] = 0;
        s.m_s[3] = m.m_[0][2] / w;
        s.m_t[0] = m.m_[1][0] / h;
        s.m_t[1] = m.m_[1][1] / h;
        s.m_t[2] = 0;
        s.m_t[3] = m.m_[1][2] / h;
    } else {
        std::fill(std::begin(s.m_s), std::end(s.m_s), 0.0f);
        std::fill(std::begin(s.m_t), std::end(s.m_t), 0.0f);
    }
    if (!s.m_whole_bitmap) return;
    // The points whose texture coordinates are the bitmap's corners.
    const float det = s.m_s[0] * s.m_t[1] - s.m_s[1] * s.m_t[0];
    for (int i = 0; i < 4; ++i) {
        const float u = s.m_quad_uv[2 * i] - s.m_s[3];
        const float v = s.m_quad_uv[2 * i + 1] - s.m_t[3];
        float x = 0, y = 0;
        // Inverts the mapping by Cramer's rule to find the shape point for each bitmap corner. A
        // singular or non-finite mapping leaves all four points at 0, a quad without area.
        if (det != 0 && std::isfinite(det)) {
            x = (u * s.m_t[1] - v * s.m_s[1]) / det;
            y = (v * s.m_s[0] - u * s.m_t[0]) / det;
        }
        // m_quad holds 16-bit shape coordinates, so the point is limited to their range before the
        // cast, which also cuts off the fraction.
        s.m_quad[2 * i] = static_cast<int16_t>(std::clamp(x, -32768.0f, 32767.0f));
        s.m_quad[2 * i + 1] = static_cast<int16_t>(std::clamp(y, -32768.0f, 32767.0f));
    }
}

// The caller must pop the matrix again, as draw_lines does. Triangles use shape_mvp instead and
// leave the stack alone.
void render_handler_ogles::push_shape_matrix() {
    CCGLState& state = CCGLState::getInstance();
    state.setMatrixMode(CCGLState::kModelView);
    state.pushMatrix();
    state.multMatrix(to_matrix4(m_matrix));
}

cocos2d::CCMatrix4 render_handler_ogles::shape_mvp() const {
    // The product the single draw's program received: projection x (model-view x shape).
    const CCGLState& state = CCGLState::getInstance();
    // Worked out for each mesh and handed to the batch with it, so m_matrix may change before the
    // flush.
    return state.projectionTop() * (state.modelViewTop() * to_matrix4(m_matrix));
}

// Expands a mesh into separate triangles whose vertices carry position, texture coordinates and
// colour. Texture, blending and colour are read from CCGLState, and the wrap mode from m_wrap, at
// the time of the call, so all of them must be set first. A null uv means an untextured mesh.
template <class Coord>
void render_handler_ogles::submit(const cocos2d::CCMatrix4& mvp, unsigned int primitive, const Coord* coords,
                                  int vertex_count, const float* uv, bool opaque_colour) {
    // Triangles in the order GL would make them: a strip's odd triangles swap their first two.
    int triangles = 0;
    // Separate triangles need 3 vertices each and a remainder is dropped, so 7 vertices make 2.
    // Any other primitive is taken as a strip, where 6 vertices make 4 triangles. Too few vertices
    // add nothing.
    if (primitive == GL_TRIANGLES)
        triangles = vertex_count / 3;
    else if (vertex_count >= 3)
        triangles = vertex_count - 2;
    if (triangles <= 0) return;
    CCGLState& state = CCGLState::getInstance();
    const bool textured = uv != nullptr;
    const unsigned int texture = textured ? static_cast<unsigned int>(std::max(0, state.getBoundTexture())) : 0;
    // The loop below fills the triangles * 3 vertices requested here, in order and without gaps.
    cocos2d::CCDrawBatch::Vertex* out =
        cocos2d::CCDrawBatch::getInstance().add(mvp, textured, texture, m_wrap, state.getBlendSrc(),
                                                state.getBlendDst(), state.isBlendEnabled(), opaque_colour,
                                                triangles * 3);
    const CCGLState::Color4F& c = state.getColor();
    for (int t = 0; t < triangles; ++t) {
        int index[3] = {3 * t, 3 * t + 1, 3 * t + 2};
        if (primitive != GL_TRIANGLES) {
            // Triangle 0 uses vertices 0, 1, 2 and triangle 1 uses 2, 1, 3; the swap keeps the
            // winding the same along the strip.
            index[0] = t % 2 ? t + 1 : t;
            index[1] = t % 2 ? t : t + 1;
            index[2] = t + 2;
        }
        for (int i : index) {
            cocos2d::CCDrawBatch::Vertex& v = *out++;
            v.x = static_cast<float>(coords[2 * i]);
            v.y = static_cast<float>(coords[2 * i + 1]);
            v.u = textured ? uv[2 * i] : 0.0f;
            v.v = textured ? uv[2 * i + 1] : 0.0f;
            v.textured = textured ? 1.0f : 0.0f;
            v.r = c.r;
            v.g = c.g;
            v.b = c.b;
            v.a = c.a;
        }
    }
}

void render_handler_ogles::draw_strip(const int16_t* coords, int vertex_count) {
    draw_mesh(GL_TRIANGLE_STRIP, coords, vertex_count);
}

void render_handler_ogles::draw_triangles(const int16_t* coords, int vertex_count) {
    draw_mesh(GL_TRIANGLES, coords, vertex_count);
}

void render_handler_ogles::draw_mesh(unsigned int primitive, const int16_t* coords, int vertex_count) {
    // Meshes take their look from fill 0, so nothing is drawn while that side is off.
    if (m_fill0.m_mode == 0 || !coords || vertex_count <= 0) return;
    apply_style(m_fill0);
    CCGLState& state = CCGLState::getInstance();
    const cocos2d::CCMatrix4 mvp = shape_mvp();
    if (m_fill0.m_mode == 1) {
        // Solid fills blend by their alpha whatever the frame's factors.
        state.setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        m_wrap = cocos2d::CCDrawBatch::kTextureWrap;
        submit(mvp, primitive, coords, vertex_count, nullptr, m_fill0.m_color.m_a == 255);
        // submit has already passed the solid fill's factors to the batch, so the frame's can
        // return at once.
        state.setBlendFunc(m_blend_src, m_blend_dst);
    } else if (m_whole_bitmap_fills && m_fill0.m_whole_bitmap) {
        // The bitmap's own quadrilateral, whatever the outline: one 4-vertex strip.
        draw_textured(mvp, GL_TRIANGLE_STRIP, m_fill0.m_quad, 4, m_fill0);
    } else {
        draw_textured(mvp, primitive, coords, vertex_count, m_fill0);
    }
}

void render_handler_ogles::draw_textured(const cocos2d::CCMatrix4& mvp, unsigned int primitive,
                                         const int16_t* coords, int vertex_count, const style& s) {
    CCGLState& state = CCGLState::getInstance();
    const float* uv = s.m_quad_uv;
    if (!(s.m_whole_bitmap && vertex_count == 4 && coords == s.m_quad)) {
        // Only the bitmap's own quad comes with ready coordinates; any other mesh gets them per
        // vertex from the rows of apply_style. submit copies the values, so the next mesh can
        // reuse this buffer.
        m_uv.resize(static_cast<std::size_t>(vertex_count) * 2);
        for (int i = 0; i < vertex_count; ++i) {
            const float x = coords[2 * i], y = coords[2 * i + 1];
            m_uv[2 * i] = s.m_s[0] * x + s.m_s[1] * y + s.m_s[3];
            m_uv[2 * i + 1] = s.m_t[0] * x + s.m_t[1] * y + s.m_t[3];
        }
        uv = m_uv.data();
    }
    // Repeating fills tile the bitmap; clamped ones stretch its edge pixels.
    m_wrap = s.m_mode == 2 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    submit(mvp, primitive, coords, vertex_count, uv, false);
    // Additive terms are on a 0 to 255 scale, so 51 is sent as 0.2. The first pass must be
    // submitted before this one, because both colours go through the same CCGLState.
    if (s.m_additive) {
        // The additive terms in a second pass over the same triangles.
        state.setColorF(s.m_cxform.m_[0][1] / 255.0f, s.m_cxform.m_[1][1] / 255.0f,
                        s.m_cxform.m_[2][1] / 255.0f, s.m_cxform.m_[3][1] / 255.0f);
        state.setBlendFunc(GL_ONE, GL_ONE);
        submit(mvp, primitive, coords, vertex_count, uv, false);
        // Back to the frame's blending for what follows.
        state.setBlendFunc(m_blend_src, m_blend_dst);
    }
    // open_frame submits its background without choosing a wrap mode, so this fill's mode must not
    // stay behind.
    m_wrap = cocos2d::CCDrawBatch::kTextureWrap;
}

void render_handler_ogles::draw_lines(const int16_t* coords, int vertex_count) {
    if (m_line.m_mode == 0 || !coords || vertex_count < 2) return;
    // Lines are drawn at once, after what is pending.
    flush_batch();
    apply_style(m_line);
    const gameswf::matrix& m = m_matrix;
    const float det = m.m_[0][0] * m.m_[1][1] - m.m_[0][1] * m.m_[1][0];
    float x_scale = std::sqrt(m.m_[0][0] * m.m_[0][0] + m.m_[1][0] * m.m_[1][0]);
    if (det < 0) x_scale = -x_scale;
    const float y_scale = std::sqrt(m.m_[0][1] * m.m_[0][1] + m.m_[1][1] * m.m_[1][1]);
    // The width is in twips, 20 to a pixel, and is scaled by the mean of the two axis scales: 40
    // twips at scales 1 and 3 give (1 + 3) * 40 * 0.5 / 20 = 4 pixels.
    float width = (std::fabs(x_scale) + std::fabs(y_scale)) * m_line.m_width * 0.5f / 20.0f;
    // Thinner lines are raised to one pixel, and the negated test sends a NaN width there too.
    if (!(width > 1.0f)) width = 1.0f;
    glLineWidth(width);
    CCGLState& state = CCGLState::getInstance();
    push_shape_matrix();
    auto program = state.getFillProgram(false);
    if (program) {
        unbind_array_buffer();
        const int pos = attrib(program, "vPosition", 2, GL_SHORT, coords);
        glDrawArrays(GL_LINE_STRIP, 0, vertex_count);
        // This draw bypasses the batch, so it is counted by hand.
        ++m_draw_calls;
        disable(pos);
        state.unuseProgram();
    }
    state.popMatrix();
}

void render_handler_ogles::draw_bitmap_quad(const gameswf::matrix& m, gameswf::bitmap_info* bi,
                                            const gameswf::rect& coords, const gameswf::rect& uv,
                                            const gameswf::rgba& color) {
    if (!bi) return;
    // Binding comes before submit, which records whichever texture is bound at that time.
    bi->bind();
    CCGLState& state = CCGLState::getInstance();
    state.setColor(color.m_r, color.m_g, color.m_b, color.m_a);
    float corners[8];
    // m is applied to the corners here, so the state's matrix is submitted without the current
    // shape matrix.
    quad_corners(m, coords, corners);
    const float tex[8] = {uv.m_x_min, uv.m_y_min, uv.m_x_max, uv.m_y_min,
                          uv.m_x_min, uv.m_y_max, uv.m_x_max, uv.m_y_max};
    // The texture's own wrap mode.
    m_wrap = cocos2d::CCDrawBatch::kTextureWrap;
    submit(state.getMVP(), GL_TRIANGLE_STRIP, corners, 4, tex, false);
}

bool render_handler_ogles::test_stencil_buffer(const gameswf::rect&, uint8_t) {
    return false;
}

void render_handler_ogles::mask_begin() {
    // What is pending was drawn before the stencil changes.
    flush_batch();
    // Only the outermost mask clears the stencil; a nested one builds on the values already there.
    if (m_mask_depth == 0) {
        glEnable(GL_STENCIL_TEST);
        // glClear obeys the stencil write mask, so every bit has to be writable before it.
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    // Mask shapes go into the stencil only and leave no colour behind.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Each level raises the pixels that equal the current depth by one. The first mask turns 0
    // into 1 and a second turns 1 into 2 only inside the first, so nested masks intersect. Where
    // shapes of one mask overlap, the raised pixel no longer matches and is counted once.
    glStencilFunc(GL_EQUAL, m_mask_depth, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    ++m_mask_depth;
}

void render_handler_ogles::mask_end() {
    // The mask's own shapes may still be pending and must be drawn while colour writes are off and
    // the stencil counts up. What follows is drawn only where the stencil equals the depth, and no
    // longer changes it.
    flush_batch();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, m_mask_depth, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void render_handler_ogles::mask_off() {
    // Masked content still pending has to be drawn while the stencil test is on.
    flush_batch();
    // Ends all nested levels together, and makes the next mask_begin clear the stencil again.
    m_mask_depth = 0;
    glDisable(GL_STENCIL_TEST);
}

bool render_handler_ogles::overlaps_frame(const gameswf::rect& r) const {
    // The frame is taken to run from 0 to the size stored by open_frame. Touching an edge counts
    // as overlap, so a rectangle that ends exactly at x = 0 still passes.
    return !(r.m_x_max < 0 || r.m_x_min > m_frame_width || r.m_y_max < 0 || r.m_y_min > m_frame_height);
}

// ---- video ----

video_handler_ogles::~video_handler_ogles() {
    if (m_texture) {
        cocos2d::CCDrawBatch::flushPending();
        GLuint name = m_texture;
        glDeleteTextures(1, &name);
        CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, 0);
    }
}

void video_handler_ogles::display(const uint8_t* pixels, int width, int height, const gameswf::matrix& mat,
                                  const gameswf::rect& bounds, const gameswf::rgba& color) {
    // Frames go into the texture and are drawn at once, after what is pending.
    cocos2d::CCDrawBatch::flushPending();
    CCGLState& state = CCGLState::getInstance();
    if (!m_texture) {
        GLuint name = 0;
        glGenTextures(1, &name);
        m_texture = name;
        state.bindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    state.bindTexture(GL_TEXTURE_2D, m_texture);
    // pixels holds width x height packed RGBA values. With null or a size outside 1 to 8192 the
    // upload is skipped and the last frame is drawn again.
    if (pixels && width > 0 && height > 0 && width <= 8192 && height <= 8192) {
        // The texture is rounded up to powers of two, and m_u and m_v mark the part in use: a
        // frame of 640 x 360 sits in 1024 x 512, giving 0.625 and 0.703125.
        int tw = 1, th = 1;
        while (tw < width) tw <<= 1;
        while (th < height) th <<= 1;
        m_u = static_cast<float>(width) / static_cast<float>(tw);
        m_v = static_cast<float>(height) / static_cast<float>(th);
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        // Keying writes the alpha bytes, so it works on a copy and leaves the caller's pixels
        // alone.
        std::vector<uint8_t> frame(pixels, pixels + count * 4);
        if (m_keying) {
            // The first pixel of the first keyed frame supplies the key colour, which then serves
            // later frames as well.
            if (!m_key_set) {
                std::memcpy(m_key, frame.data(), 3);
                m_key_set = true;
            }
            constexpr int kKeyRange = 12288;
            for (std::size_t i = 0; i < count; ++i) {
                uint8_t* p = &frame[i * 4];
                const int dr = p[0] - m_key[0], dg = p[1] - m_key[1], db = p[2] - m_key[2];
                const int d = dr * dr + dg * dg + db * db;
                // Alpha grows with the squared distance from the key colour. The key itself
                // becomes transparent, a difference of 32 in each channel gives d = 3072 and alpha
                // 63, and from kKeyRange on the pixel is opaque.
                p[3] = d < kKeyRange ? static_cast<uint8_t>(255 * d / kKeyRange) : 255;
            }
        }
        // Allocates the padded size anew for each frame, so the frame size may change, and then
        // fills only the frame's corner.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    // A zero m_u means that no frame has been uploaded yet, so there is nothing to draw.
    if (m_u == 0) return;
    float corners[8];
    quad_corners(mat, bounds, corners);
    state.setColor(color.m_r, color.m_g, color.m_b, color.m_a);
    const float uv[8] = {0, 0, m_u, 0, 0, m_v, m_u, m_v};
    draw_textured_quad(corners, uv);
}

namespace gameswf {
render_handler* create_render_handler_ogles() {
    return new render_handler_ogles();
}
}  // namespace gameswf
