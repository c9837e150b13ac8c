/*
 * Loads SWF movies through the gameswf kit and keeps one shared definition per URL. The manager
 * installs the kit's global hooks (file opener, render handler, glyph provider) when it is made
 * and takes them out when it goes. A definition starts parsing its bytes in its constructor; once
 * the movie is loaded, prepare() makes the textures and the symbol table that the lookups read.
 * update() is meant to be called regularly: it drops definitions that only the manager still
 * holds, and after a texture reload it refills each movie's textures as soon as that movie is
 * loaded.
 */
#include "effects/swf/TAnimationsManager.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/CCData.h"
#include "base/PlatformFiles.h"
#include "core/utils/FileUtils.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFLoader.h"
#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "effects/swf/kit/loader/gameswf_loader.h"
#include "effects/swf/kit/render_handler_ogles.h"
#include "effects/swf/kit/tu_file.h"
#include "engine/cache/ImageService.h"

namespace {

// Returns the slot itself, so getInstance() can fill it and destroyInstance() can empty it; a
// later getInstance() then makes a new manager.
std::shared_ptr<TAnimationsManager>& sharedInstance() {
    // The manager stops the kit's loader thread when it goes, also at exit: the loader is made
    // first so that it is destroyed after the instance.
    static gameswf::loader_thread& loader = gameswf::loader_thread::instance();
    (void)loader;
    static std::shared_ptr<TAnimationsManager> instance;
    return instance;
}

/// The real path of a folder with a trailing "/"; empty when it does not resolve.
std::string realFolder(const std::string& folder) {
    if (folder.empty()) return {};
    char buffer[PATH_MAX];
    if (!realpath(folder.c_str(), buffer)) return {};
    std::string out(buffer);
    // The root folder "/" already ends in a slash and must not get a second one, or the prefix
    // test in fileUnder would fail.
    if (out.empty() || out.back() != '/') out += '/';
    return out;
}

/// The real path of the file when it lies under the folder; empty otherwise.
std::string fileUnder(const std::string& folder, const std::string& relative) {
    const std::string root = realFolder(folder);
    if (root.empty()) return {};
    char buffer[PATH_MAX];
    // realpath follows links, resolves ".." and fails for a file that does not exist, so the
    // comparison below works on the file's true place.
    if (!realpath((root + relative).c_str(), buffer)) return {};
    std::string file(buffer);
    // The slash at the end of root matters: "/data/res/" is no prefix of "/data/resources/a.swf",
    // whereas "/data/res" would be.
    if (file.compare(0, root.size(), root) != 0) return {};
    return file;
}

}  // namespace

// ---- the file opener ---------------------------------------------------------------------------

tu_file* loadSWFFile(const char* url) {
    if (!url) return nullptr;
    const std::string relative(url);
    if (!Utils::isSafeRelativePath(relative)) return nullptr;
    // The resource folder comes first, so a file there hides one with the same relative path in
    // the cache.
    std::string path = fileUnder(Platform::getResourcePath(), relative);
    if (path.empty()) path = fileUnder(Utils::cacheRoot(), relative);
    if (path.empty()) return nullptr;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    std::size_t n = 0;
    bool tooLarge = false;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // The check comes before the copy, so the buffer never grows past the limit. A file of
        // exactly the limit is accepted; one byte more makes the whole load return null.
        if (bytes.size() + n > gameswf::limits::kMaxInputBytes) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // fread returns 0 both at the end of the file and on an error. Only ferror tells them apart,
    // and it must be asked before fclose.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || tooLarge) return nullptr;
    return new tu_file(std::move(bytes));
}

// ---- TSWFDefinition ----------------------------------------------------------------------------

TSWFDefinition::TSWFDefinition(const std::shared_ptr<cocos2d::CCData>& bytes, const std::string& name)
    : m_name(name) {
    createPlayer();
    // Without bytes m_movie stays null, which isLoaded() reports as false and hasFailed() as true.
    if (bytes && bytes->getBytes()) {
        gameswf::smart_ptr<gameswf::movie_def_impl> movie =
            gameswf::load_movie_from_buffer(m_player, bytes->getBytes(), bytes->getSize(), name.c_str());
        // The player's definition cache keeps the movie alive for as long as the player lives.
        m_movie = movie.get();
    }
}

TSWFDefinition::~TSWFDefinition() {
    // A parse still running for this movie is dropped at its next tag.
    if (m_movie && m_movie->get_load_state() == gameswf::movie_def_impl::LOADING) m_movie->stop_loading();
    // The symbols and the root are released while the player still exists; m_player itself goes
    // after this body.
    m_symbols.clear();
    m_root.reset();
    if (m_player) m_player->set_root(nullptr);
}

void TSWFDefinition::createPlayer() {
    // Each definition has a player of its own, so the movie in that player's cache lives exactly
    // as long as its definition needs it.
    m_player = std::make_shared<gameswf::player>();
    m_player->set_force_realtime_framerate(true);
}

bool TSWFDefinition::isLoaded() const {
    return m_movie && m_movie->is_loaded();
}

bool TSWFDefinition::hasTextures() const {
    return m_movie && m_movie->get_textures_ready();
}

bool TSWFDefinition::hasFailed() const {
    // A missing movie counts as failed, so code that waits for isLoaded() should also ask this, or
    // it would wait for a movie that never comes.
    return !m_movie || m_movie->is_failed();
}

void TSWFDefinition::prepare() {
    // The ready flag makes this a one-time step; later calls return here. Whether parsing has
    // finished is not tested, so that is up to the caller.
    if (!m_movie || m_movie->get_textures_ready()) return;
    if (auto* handler = gameswf::get_render_handler()) handler->make_movie_textures(m_movie, m_textures);
    m_movie->set_textures_ready(true);
    // shared_from_this() needs a definition already owned by a shared_ptr, so prepare() cannot be
    // called from the constructor. The animation is needed only to fill the table and is released
    // on return.
    auto animation = std::make_shared<TSWFAnimation>(shared_from_this());
    animation->buildSymbolTable(m_symbols);
}

// The pointer leads into m_symbols and stays valid only while that entry exists; an unknown path
// gives null.
const SWFSymbolInfo* TSWFDefinition::findSymbol(const std::string& path) const {
    auto it = m_symbols.find(path);
    return it == m_symbols.end() ? nullptr : &it->second;
}

void TSWFDefinition::getChildSymbols(const std::string& prefix, std::set<std::string>& names) const {
    // Adds the direct children of prefix to names. The keys are sorted, so the scan can stop at
    // the first one that no longer starts with it. With prefix "a" and keys "a", "a-b", "a.b" and
    // "a.b.c", the first two are skipped because no dot follows the prefix, "b" is added, and
    // "b.c" is left out as a grandchild. "a-b" sorts before "a.b", so it must be skipped and not
    // end the loop.
    for (auto it = m_symbols.lower_bound(prefix); it != m_symbols.end(); ++it) {
        const std::string& key = it->first;
        if (key.compare(0, prefix.size(), prefix) != 0) break;
        if (key.size() <= prefix.size() || key[prefix.size()] != '.') continue;
        std::string rest = key.substr(prefix.size() + 1);
        if (rest.find('.') == std::string::npos) names.insert(rest);
    }
}

std::shared_ptr<cocos2d::CCTexture2D> TSWFDefinition::getSymbolTexture(const std::string& clip,
                                                                       const std::string& symbol,
                                                                       const std::string& child) {
    auto animation = std::make_shared<TSWFAnimation>(shared_from_this());
    // Symbol and child are attached only when the clip was; if it was not, the texture is asked of
    // an animation with nothing attached.
    if (animation->attachClip(clip, false, true) && animation->getClip()) {
        animation->attachChildOf(animation->getClip(), symbol, true);
        if (!child.empty()) animation->attachChild(child, true);
    }
    return animation->getBitmapTexture();
}

// ---- TAnimationsManager ------------------------------------------------------------------------

TAnimationsManager::TAnimationsManager() {
    m_player = std::make_shared<gameswf::player>();
    m_player->set_force_realtime_framerate(true);
    gameswf::register_file_opener_callback(loadSWFFile);
    if (gameswf::get_verbose_parse()) gameswf::register_log_callback(nullptr);
    m_renderHandler.reset(static_cast<render_handler_ogles*>(gameswf::create_render_handler_ogles()));
    // The kit gets a plain pointer while m_renderHandler keeps ownership, so the destructor has to
    // clear this hook before it frees the handler.
    gameswf::set_render_handler(m_renderHandler.get());
    gameswf::set_glyph_provider(gameswf::create_glyph_provider_tu());
}

TAnimationsManager::~TAnimationsManager() {
    // The loader thread may still read bitmaps through the handler: stop it first.
    gameswf::shutdown_loader();
    gameswf::set_render_handler(nullptr);
    m_renderHandler.reset();
    gameswf::register_log_callback(nullptr);
    gameswf::register_file_opener_callback(nullptr);
    // No member holds the glyph provider made in the constructor; the kit's global pointer is the
    // only way to reach it, so it is deleted through that and then cleared.
    delete gameswf::get_glyph_provider();
    gameswf::set_glyph_provider(nullptr);
    m_player.reset();
    m_reiniters.clear();
    m_definitions.clear();
}

std::shared_ptr<TAnimationsManager> TAnimationsManager::getInstance() {
    auto& instance = sharedInstance();
    if (!instance) instance = std::make_shared<TAnimationsManager>();
    return instance;
}

void TAnimationsManager::destroyInstance() {
    // Only the slot's reference is dropped. If someone else still holds the manager, its
    // destructor runs when they let go.
    sharedInstance().reset();
}

std::shared_ptr<TSWFDefinition> TAnimationsManager::getDefinition(
    const std::shared_ptr<cocos2d::CCData>& bytes, const std::string& url) {
    auto it = m_definitions.find(url);
    // The URL alone is the key: on a hit the given bytes are ignored. A definition that failed to
    // load is stored as well and is returned again until it is purged.
    if (it != m_definitions.end()) return it->second;
    auto definition = std::make_shared<TSWFDefinition>(bytes, url);
    m_definitions.emplace(url, definition);
    return definition;
}

std::shared_ptr<TSWFDefinition> TAnimationsManager::findDefinition(const std::string& url) const {
    auto it = m_definitions.find(url);
    return it == m_definitions.end() ? nullptr : it->second;
}

void TAnimationsManager::purgeUnusedDefinitions() {
    for (auto it = m_definitions.begin(); it != m_definitions.end();) {
        // A count of 1 means that the map is the only owner. If the movie is still loading, the
        // definition's destructor stops the parse.
        if (it->second && it->second.use_count() == 1)
            it = m_definitions.erase(it);
        else
            ++it;
    }
}

void TAnimationsManager::update() {
    purgeUnusedDefinitions();
    for (auto it = m_reiniters.begin(); it != m_reiniters.end();) {
        DefinitionReiniter& reiniter = **it;
        // A finished reiniter is switched off further down and removed here on the next update.
        if (!reiniter.isActive()) {
            it = m_reiniters.erase(it);
            continue;
        }
        const auto& definition = reiniter.getDefinition();
        // A movie that is still parsing is passed over and looked at again on the next update.
        if (definition && reiniter.isReloaded() && definition->isLoaded()) {
            reiniter.setReloaded(false);
            gameswf::movie_def_impl* movie = definition->getMovie();
            if (!movie->get_textures_ready()) {
                if (m_renderHandler) m_renderHandler->reload_movie_textures(movie);
                movie->set_textures_ready(true);
                reiniter.setActive(false);
            }
        }
        ++it;
    }
}

void TAnimationsManager::reinitDefinitions() {
    // Purging first means no textures are rebuilt for definitions nobody uses. Clearing the old
    // list keeps two reloads in a row from leaving two reiniters for one definition.
    purgeUnusedDefinitions();
    m_reiniters.clear();
    for (const auto& entry : m_definitions)
        if (entry.second) m_reiniters.push_back(std::make_shared<DefinitionReiniter>(entry.second));
}

void TAnimationsManager::onTexturesReload() {
    Image::removeUnusedTextures();
    // This only queues the work; the textures are refilled by later update() calls.
    reinitDefinitions();
}

void TAnimationsManager::clear() {
    m_reiniters.clear();
    // A definition still held elsewhere survives this, but the next getDefinition() for its URL
    // builds a new one.
    m_definitions.clear();
}
