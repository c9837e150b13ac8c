#include "effects/swf/kit/render_handler_ogles.h"

#include <cstring>

#include "effects/swf/kit/gameswf_movie.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"

// ---- kit images ----

namespace image {

image_base::image_base(image_type type, int width, int height, int bytes_per_pixel)
    : m_type(type), m_width(width), m_height(height), m_pitch(width * bytes_per_pixel), m_data(nullptr) {
    const std::size_t size = static_cast<std::size_t>(m_pitch) * static_cast<std::size_t>(height);
    m_data = new uint8_t[size > 0 ? size : 1]();
}

image_base::~image_base() {
    delete[] m_data;
}

}  // namespace image

namespace gameswf::render {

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
        GLuint name = m_texture_id;
        glDeleteTextures(1, &name);
        cocos2d::CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, 0);
    }
}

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

void bitmap_info_ogl::layout() {
    cocos2d::CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, m_texture_id);
}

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
    if (!m_image) return;
    m_width = m_image->m_width;
    m_height = m_image->m_height;
    const GLenum format = m_image->m_type == image::RGB    ? GL_RGB
                          : m_image->m_type == image::RGBA ? GL_RGBA
                                                           : GL_ALPHA;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), m_width, m_height, 0, format, GL_UNSIGNED_BYTE,
                 m_image->m_data);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    m_image.reset();
}

// ---- render_handler_ogles ----

namespace {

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

gameswf::bitmap_info* render_handler_ogles::new_alpha_bitmap(int width, int height, const uint8_t* data) {
    auto* im = new image::alpha(width, height);
    if (data)
        std::memcpy(im->m_data, data, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return new bitmap_info_ogl(im);
}

gameswf::bitmap_info* render_handler_ogles::new_rgb_bitmap(image::rgb* im) {
    return im ? new bitmap_info_ogl(copy_image<image::rgb>(im)) : new bitmap_info_ogl();
}

gameswf::bitmap_info* render_handler_ogles::new_rgba_bitmap(image::rgba* im) {
    return im ? new bitmap_info_ogl(copy_image<image::rgba>(im)) : new bitmap_info_ogl();
}

gameswf::bitmap_info* render_handler_ogles::new_image_bitmap(const std::string& name,
                                                             const std::shared_ptr<cocos2d::CCImage>& im) {
    auto* bi = new bitmap_info_cocos(im);
    bi->set_name(name);
    return bi;
}

void render_handler_ogles::make_movie_textures(gameswf::movie_def_impl* movie,
                                               std::vector<std::shared_ptr<cocos2d::CCTexture2D>>& textures) {
    if (!movie) return;
    auto cache = cocos2d::CCTextureCache::getInstance();
    for (const gameswf::smart_ptr<gameswf::bitmap_info>& b : movie->get_bitmap_list()) {
        auto* bi = dynamic_cast<bitmap_info_cocos*>(b.get());
        if (!bi) continue;
        std::shared_ptr<cocos2d::CCTexture2D> texture;
        if (!bi->get_name().empty()) {
            texture = cache->getTexture(bi->get_name());
            if (!texture && bi->get_image() && bi->get_image()->getData()) {
                texture = cache->addUIImage(bi->get_image(), bi->get_name());
            }
        }
        if (texture) textures.push_back(texture);
        bi->release_image();
        bi->set_texture(texture);
    }
}

void render_handler_ogles::reload_movie_textures(gameswf::movie_def_impl* movie) {
    if (!movie) return;
    for (const gameswf::smart_ptr<gameswf::bitmap_info>& b : movie->get_bitmap_list()) {
        auto* bi = dynamic_cast<bitmap_info_cocos*>(b.get());
        if (!bi || !bi->get_texture()) continue;
        if (bi->get_image() && bi->get_image()->getData()) bi->get_texture()->initWithImage(bi->get_image());
        bi->release_image();
    }
}

bool render_handler_ogles::has_plain_bitmaps(gameswf::movie_def_impl* movie) {
    if (!movie) return false;
    for (const gameswf::smart_ptr<gameswf::bitmap_info>& b : movie->get_bitmap_list()) {
        if (!dynamic_cast<bitmap_info_cocos*>(b.get())) return true;
    }
    return false;
}

namespace gameswf {
render_handler* create_render_handler_ogles() {
    return new render_handler_ogles();
}
}  // namespace gameswf
