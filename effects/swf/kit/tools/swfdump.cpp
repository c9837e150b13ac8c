// swfdump: prints a movie file as JSON. Usage: swfdump <file.swf>
// The movie is read inline (no loader thread); the exit code is 1 when it fails to load.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_dump.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "effects/swf/kit/tu_file.h"

namespace {

tu_file* no_file(const char*) {
    return nullptr;
}

void print_log(bool error, const char* message) {
    std::fprintf(stderr, "%s%s", error ? "error: " : "", message);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: swfdump <file.swf>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "swfdump: cannot open %s\n", argv[1]);
        return 2;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gameswf::register_file_opener_callback(no_file);
    gameswf::register_log_callback(print_log);
    gameswf::player::set_use_separate_thread(false);
    auto owner = std::make_shared<gameswf::player>();
    gameswf::smart_ptr<gameswf::movie_def_impl> movie =
        gameswf::load_movie_from_buffer(owner, bytes.data(), bytes.size(), argv[1]);
    std::printf(
        "%s\n",
        gameswf::dump_movie_json(movie.get(), gameswf::list_tags(bytes.data(), bytes.size())).c_str());
    return movie && movie->is_loaded() ? 0 : 1;
}
