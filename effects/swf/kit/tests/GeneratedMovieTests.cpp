// Every movie of the generated content (as the build wrote it beside the test executable) reads
// whole under the kit's bounds: no shape refused, every bitmap decoded.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "effects/swf/kit/render_handler_ogles.h"
#include "effects/swf/kit/tests/KitTestSupport.h"

using namespace swftest;

namespace {

/// The generated content's folder beside the test executable.
std::filesystem::path generatedContent() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "devserver/content";
    return std::filesystem::path(std::string(buf, static_cast<std::size_t>(n))).parent_path() / "devserver" /
           "content";
}

}  // namespace

TEST(GeneratedMovies, EveryOneLoadsWithAllItsShapesAndBitmaps) {
    KitScope kit;
    render_handler_ogles handler;
    gameswf::set_render_handler(&handler);
    const std::filesystem::path root = generatedContent();
    int movies = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".swf") continue;
        ++movies;
        const std::string name = entry.path().lexically_relative(root).string();
        std::ifstream file(entry.path(), std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        auto m = load(bytes, name);
        ASSERT_TRUE(m->is_loaded()) << name;
        // The reader's complaints (a refused shape among them); the code blocks' trace lines pass.
        for (const std::string& line : LogLines::take())
            if (line.rfind("gameswf:", 0) == 0) ADD_FAILURE() << name << ": " << line;
        for (const auto& character : m->get_characters()) {
            if (const auto* shape =
                    dynamic_cast<const gameswf::shape_character_def*>(character.second.get())) {
                bool fills = false;
                for (const gameswf::path& p : shape->m_paths)
                    fills = fills || (p.m_fill0 != p.m_fill1 && !p.m_edges.empty());
                EXPECT_TRUE(!fills || (shape->m_mesh && !shape->m_mesh->m_meshes.empty()))
                    << name << ": shape " << character.first;
            } else if (const auto* bitmap =
                           dynamic_cast<const gameswf::bitmap_character*>(character.second.get())) {
                EXPECT_GT(bitmap->get_width(), 0) << name << ": bitmap " << character.first;
            }
        }
    }
    EXPECT_GT(movies, 0) << "no generated movie under " << root;
}
