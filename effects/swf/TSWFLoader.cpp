/*
 * Takes a movie from its URL to a definition ready for use, and refreshes the bitmaps of existing
 * definitions. A load uses the cached definition or starts a read; the answer arrives as an event
 * heard by every listener, so receivers compare the URL. onEvent only creates the definition, and
 * update, called repeatedly, prepares it and runs the callback.
 */
#include "effects/swf/TSWFLoader.h"

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "engine/cache/GetParam.h"
#include "resources/ResourceManager.h"

namespace {

constexpr int kReadData = BusEvent::kResourceDataRead;

TSWFLoader::ReadHook& readHook() {
    static TSWFLoader::ReadHook hook;
    return hook;
}

/// The event's URL when it carries both "url" and "success"; null otherwise.
const std::string* eventUrl(const EventParams& params) {
    if (params.find("success") == params.end()) return nullptr;
    auto it = params.find("url");
    // The pointer form of any_cast gives null instead of throwing when the value is not a
    // std::string.
    return it == params.end() ? nullptr : boost::any_cast<std::string>(&it->second);
}

}  // namespace

// ---- TSWFLoader --------------------------------------------------------------------------------

TSWFLoader::~TSWFLoader() = default;

void TSWFLoader::setReadHook(ReadHook hook) {
    readHook() = std::move(hook);
}

// Shared by the loader and the re-initialiser; a hook, when set, replaces the resource manager for
// both.
void TSWFLoader::read(const std::string& path) {
    if (path.empty()) return;
    if (readHook()) {
        readHook()(path);
        return;
    }
    ResourceManager::getInstance()->read(path, getDefaultLoadParams());
}

// A cached definition with textures runs the callback inside this call, before false is returned.
// One without textures needs no read and is finished by update.
bool TSWFLoader::load(const std::string& url) {
    const bool isNew = url != m_url || !m_definition;
    m_url = url;
    if (!isNew) return !m_definition->hasTextures();
    m_definition.reset();
    m_failed = false;
    auto cached = TAnimationsManager::getInstance()->findDefinition(url);
    if (cached) {
        m_definition = cached;
        if (cached->hasTextures()) {
            if (!m_onLoaded) return true;
            m_pending = false;
            m_onLoaded();
            return false;
        }
        m_pending = true;
        return true;
    }
    m_pending = false;
    // Registered before the read, so an answer given during the read call is heard too.
    Model::getInstance()->addListener(kReadData, this);
    read(url);
    return true;
}

void TSWFLoader::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    (void)sender;
    if (eventId != kReadData) return;
    const std::string* url = eventUrl(params);
    // An answer for a URL requested earlier is ignored once m_url has changed.
    if (!url || m_url.empty() || *url != m_url) return;
    Model::getInstance()->removeListener(kReadData, this);
    const bool success = getParam<bool>(params, "success", false);
    auto bytes = getParam<std::shared_ptr<cocos2d::CCData>>(params, "data", nullptr);
    if (!success || !bytes) {
        fail();
        return;
    }
    m_definition = TAnimationsManager::getInstance()->getDefinition(bytes, m_url);
    m_pending = true;
}

// Leaves m_pending set so that the next update reports the failure through the callback.
void TSWFLoader::fail() {
    Varnok::Log::Logger::getInstance()->write(Varnok::Log::Category::kErrors, "TSWFLoader",
                                              "load failed: " + m_url);
    m_definition.reset();
    m_failed = true;
    m_pending = true;
}

void TSWFLoader::update() {
    if (!m_pending || m_url.empty()) return;
    if (m_failed) {
        m_pending = false;
        if (m_onLoaded) m_onLoaded();
        return;
    }
    if (!m_definition || m_definition->getName() != m_url) return;
    if (m_definition->hasFailed()) {
        // Bytes that are no movie: the load cannot succeed.
        Model::getInstance()->removeListener(kReadData, this);
        fail();
        m_pending = false;
        if (m_onLoaded) m_onLoaded();
        return;
    }
    if (!m_definition->isLoaded()) return;
    // Cleared before the callback, which may start another load and set it again. Until the movie
    // is loaded the mark stays, and the next update tries again.
    m_pending = false;
    if (!m_definition->hasTextures()) m_definition->prepare();
    if (m_onLoaded) m_onLoaded();
}

// With m_url empty, onEvent and update return early, so a late answer is dropped.
void TSWFLoader::reset() {
    m_definition.reset();
    m_pending = false;
    m_failed = false;
    m_url.clear();
    m_onLoaded = nullptr;
}

// ---- DefinitionReiniter ------------------------------------------------------------------------

DefinitionReiniter::DefinitionReiniter(const std::shared_ptr<TSWFDefinition>& definition)
    : m_definition(definition) {
    Model::getInstance()->addListener(kReadData, this);
    if (m_definition) TSWFLoader::read(m_definition->getName());
}

DefinitionReiniter::~DefinitionReiniter() = default;

// After a failed read it stays registered, so a later good read of the same URL can still complete
// it.
void DefinitionReiniter::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    (void)sender;
    if (eventId != kReadData || !m_definition) return;
    const std::string* url = eventUrl(params);
    if (!url || *url != m_definition->getName()) return;
    const bool success = getParam<bool>(params, "success", false);
    auto bytes = getParam<std::shared_ptr<cocos2d::CCData>>(params, "data", nullptr);
    if (!success || !bytes || !m_definition->getMovie()) {
        Varnok::Log::Logger::getInstance()->write(Varnok::Log::Category::kErrors, "DefinitionReiniter",
                                                  "reload failed: " + *url);
        return;
    }
    // Works on the existing movie, so holders of the definition keep the same movie pointer.
    gameswf::reload_movie_bitmaps(m_definition->getMovie(), bytes->getBytes(), bytes->getSize());
    m_reloaded = true;
    Model::getInstance()->removeListener(kReadData, this);
}
