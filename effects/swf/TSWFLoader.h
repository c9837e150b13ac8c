#pragma once
// Fetching movies: the loader an owner keeps to get one movie with one callback, and the
// re-initialiser that re-reads the bitmaps of a cached movie after the textures were rebuilt.
// Both wait for the resource manager's completion event on the bus. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "core/events/EventListener.h"

class TSWFDefinition;

class TSWFLoader : public EventListener {
public:
    TSWFLoader() = default;
    ~TSWFLoader() override;

    void setCallback(std::function<void()> callback) { m_onLoaded = std::move(callback); }
    /// True when the result comes later through update; false when the definition is ready now
    /// (the callback has then run already).
    bool load(const std::string& url);
    /// The owner's per-frame call: prepares a parsed definition and calls back once.
    void update();
    /// Null before the bytes arrived, and after a failed load.
    std::shared_ptr<TSWFDefinition> getDefinition() const { return m_definition; }
    /// True once the load has ended without a definition (failed read, or not a movie).
    bool hasFailed() const { return m_failed; }
    /// Back to idle; a subscription stays.
    void reset();
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// Replaces the resource manager's read for every loader and re-initialiser (tests record
    /// the requested paths); null restores the real read.
    using ReadHook = std::function<void(const std::string& path)>;
    static void setReadHook(ReadHook hook);
    /// The read every loader and re-initialiser sends.
    static void read(const std::string& path);

private:
    void fail();

    std::shared_ptr<TSWFDefinition> m_definition;
    bool m_pending = false;
    std::string m_url;
    std::function<void()> m_onLoaded;
    bool m_failed = false;
};

class DefinitionReiniter : public EventListener {
public:
    explicit DefinitionReiniter(const std::shared_ptr<TSWFDefinition>& definition);
    ~DefinitionReiniter() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    bool isReloaded() const { return m_reloaded; }
    void setReloaded(bool reloaded) { m_reloaded = reloaded; }
    const std::shared_ptr<TSWFDefinition>& getDefinition() const { return m_definition; }

private:
    bool m_active = true;
    bool m_reloaded = false;
    std::shared_ptr<TSWFDefinition> m_definition;
};
