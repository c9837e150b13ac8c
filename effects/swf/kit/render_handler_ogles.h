#pragma once
// The program's render handler: its bitmap slots and the two bitmap classes it creates, engine
// images that become cached engine textures (bitmap_info_cocos) and kit images uploaded by the
// bitmap itself on first bind (bitmap_info_ogl). The drawing slots come with the drawing side.

#include <memory>
#include <string>
#include <vector>

#include "effects/swf/kit/gameswf_render.h"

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

class render_handler_ogles : public gameswf::render_handler {
public:
    gameswf::bitmap_info* new_empty_bitmap() override;
    gameswf::bitmap_info* new_alpha_bitmap(int width, int height, const uint8_t* data) override;
    gameswf::bitmap_info* new_rgb_bitmap(image::rgb* im) override;
    gameswf::bitmap_info* new_rgba_bitmap(image::rgba* im) override;
    gameswf::bitmap_info* new_image_bitmap(const std::string& name,
                                           const std::shared_ptr<cocos2d::CCImage>& im) override;
    /// Main thread, once the movie is loaded: a cached texture per engine-image bitmap (shared by
    /// name), appended to the list; every image is released.
    void make_movie_textures(gameswf::movie_def_impl* movie,
                             std::vector<std::shared_ptr<cocos2d::CCTexture2D>>& textures) override;
    /// Main thread, after a bitmap re-read: the new images go into the existing texture objects.
    void reload_movie_textures(gameswf::movie_def_impl* movie) override;
    /// True when a bitmap of the movie is not an engine image (it cannot be re-read).
    bool has_plain_bitmaps(gameswf::movie_def_impl* movie) override;
};

namespace gameswf {
render_handler* create_render_handler_ogles();
}
