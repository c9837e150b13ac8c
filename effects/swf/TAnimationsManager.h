#pragma once
// The SWF animation manager: sets the SWF kit up for the program, caches every parsed movie as a
// definition keyed by its URL, drops definitions nobody holds and finishes the re-initialisation
// of definitions after the textures had to be rebuilt. Main thread only.

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "effects/swf/kit/gameswf_types.h"

namespace cocos2d {
class CCData;
class CCTexture2D;
}  // namespace cocos2d

namespace gameswf {
class movie_def_impl;
class player;
class root;
class render_handler;
}  // namespace gameswf

class tu_file;
class render_handler_ogles;
class DefinitionReiniter;

/// A placed character found in a movie, addressed by its dotted path.
struct SWFSymbolInfo {
    int32_t characterId = 0;
    int32_t depth = 0;
    gameswf::matrix matrix;
};

/// One parsed SWF file: the kit's movie, a kit player of its own, the textures of its bitmaps and
/// the symbol table. Only ever made with std::make_shared.
class TSWFDefinition : public std::enable_shared_from_this<TSWFDefinition> {
public:
    TSWFDefinition(const std::shared_ptr<cocos2d::CCData>& bytes, const std::string& name);
    ~TSWFDefinition();
    TSWFDefinition(const TSWFDefinition&) = delete;
    TSWFDefinition& operator=(const TSWFDefinition&) = delete;

    std::string getName() const { return m_name; }
    /// The movie's loaded mark; false without a movie.
    bool isLoaded() const;
    /// The movie's textures-ready mark; false without a movie.
    bool hasTextures() const;
    /// True when the movie failed to parse, or when there is no movie at all.
    bool hasFailed() const;
    /// Textures, then the symbol table; once, when there is a movie whose textures are not ready.
    void prepare();

    /// Null when the path is not in the table.
    const SWFSymbolInfo* findSymbol(const std::string& path) const;
    /// Adds the names one level below the path.
    void getChildSymbols(const std::string& prefix, std::set<std::string>& names) const;
    /// The texture of a bitmap-filled shape addressed by clip, symbol and child; null otherwise.
    std::shared_ptr<cocos2d::CCTexture2D> getSymbolTexture(const std::string& clip, const std::string& symbol,
                                                           const std::string& child);

    gameswf::movie_def_impl* getMovie() const { return m_movie; }
    const std::shared_ptr<gameswf::player>& getPlayer() const { return m_player; }
    const std::shared_ptr<gameswf::root>& getRoot() const { return m_root; }
    void setRoot(const std::shared_ptr<gameswf::root>& root) { m_root = root; }
    const std::vector<std::shared_ptr<cocos2d::CCTexture2D>>& getTextures() const { return m_textures; }
    std::map<std::string, SWFSymbolInfo>& getSymbols() { return m_symbols; }
    const std::map<std::string, SWFSymbolInfo>& getSymbols() const { return m_symbols; }

private:
    void createPlayer();

    std::string m_name;
    gameswf::movie_def_impl* m_movie = nullptr;  // held by the player's definition cache
    std::vector<std::shared_ptr<cocos2d::CCTexture2D>> m_textures;
    std::shared_ptr<gameswf::player> m_player;
    std::shared_ptr<gameswf::root> m_root;
    std::map<std::string, SWFSymbolInfo> m_symbols;
};

class TAnimationsManager {
public:
    TAnimationsManager();
    ~TAnimationsManager();
    TAnimationsManager(const TAnimationsManager&) = delete;
    TAnimationsManager& operator=(const TAnimationsManager&) = delete;

    static std::shared_ptr<TAnimationsManager> getInstance();
    /// Drops the shared instance; the next getInstance makes a new one.
    static void destroyInstance();

    /// The cached definition of the URL, else a new one made from the bytes (entered first).
    std::shared_ptr<TSWFDefinition> getDefinition(const std::shared_ptr<cocos2d::CCData>& bytes,
                                                  const std::string& url);
    /// The cached definition of the URL, or null; nothing is made.
    std::shared_ptr<TSWFDefinition> findDefinition(const std::string& url) const;
    /// The per-frame tick: the purge, then the re-initialisers' retirement.
    void update();
    /// A re-initialiser for every cached definition (after the textures were rebuilt).
    void reinitDefinitions();
    /// Releases the textures only the texture cache holds, then re-initialises the definitions.
    void onTexturesReload();
    /// Empties the definition cache and the re-initialiser list.
    void clear();
    /// Erases every definition held by the cache alone.
    void purgeUnusedDefinitions();

    render_handler_ogles* getRenderHandler() const { return m_renderHandler.get(); }
    const std::list<std::shared_ptr<DefinitionReiniter>>& getReiniters() const { return m_reiniters; }
    std::size_t getDefinitionCount() const { return m_definitions.size(); }

private:
    std::map<std::string, std::shared_ptr<TSWFDefinition>> m_definitions;
    std::list<std::shared_ptr<DefinitionReiniter>> m_reiniters;
    std::unique_ptr<render_handler_ogles> m_renderHandler;
    std::shared_ptr<gameswf::player> m_player;
};

/// The kit's file opener: a relative path read-only from the resource root or the file cache;
/// null for an absolute path, a path with "..", or one that leads out of both through a link.
tu_file* loadSWFFile(const char* url);
