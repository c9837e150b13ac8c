#pragma once
// Shared set-up of the kit's tests: a file opener (the kit refuses to read without one), a log
// that records its lines, and inline or threaded reads of writer-made movies.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "tests/support/SwfWriter.h"
#include "effects/swf/kit/tu_file.h"

namespace swftest {

inline tu_file* noFile(const char*) {
    return nullptr;
}

struct LogLines {
    std::mutex mutex;
    std::vector<std::string> lines;
    static LogLines& instance() {
        static LogLines l;
        return l;
    }
    static void record(bool, const char* message) {
        std::lock_guard<std::mutex> lock(instance().mutex);
        instance().lines.emplace_back(message);
    }
    static std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(instance().mutex);
        std::vector<std::string> out;
        out.swap(instance().lines);
        return out;
    }
};

/// Installs the opener and the recording log; reads inline unless threaded is set.
class KitScope {
public:
    explicit KitScope(bool threaded = false) {
        gameswf::register_file_opener_callback(noFile);
        gameswf::register_log_callback(LogLines::record);
        gameswf::player::set_use_separate_thread(threaded);
        LogLines::take();
    }
    ~KitScope() {
        gameswf::shutdown_loader();
        gameswf::player::set_use_separate_thread(true);
        gameswf::register_log_callback(nullptr);
        gameswf::register_file_opener_callback(nullptr);
        gameswf::set_render_handler(nullptr);
    }
    KitScope(const KitScope&) = delete;
    KitScope& operator=(const KitScope&) = delete;
};

inline gameswf::smart_ptr<gameswf::movie_def_impl> load(const Bytes& bytes,
                                                        const std::string& name = "test.swf",
                                                        std::shared_ptr<gameswf::player> owner = nullptr) {
    if (!owner) owner = std::make_shared<gameswf::player>();
    return gameswf::load_movie_from_buffer(owner, bytes.data(), bytes.size(), name.c_str());
}

/// Waits (at most ten seconds) until the movie leaves the loading state.
inline bool waitDone(const gameswf::movie_def_impl* m) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m->get_load_state() == gameswf::movie_def_impl::LOADING) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace swftest
