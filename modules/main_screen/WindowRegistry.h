#pragma once
// The maker of the main screen's windows. A window made through it (or adopted by it) is stored in
// its slot, added to the parent frame and given a teardown action. While it is hidden, its
// children's per-frame update waits for it to show again (CCNode::setPausesChildrenWhileHidden):
// work that another part reads or waits for while the window is closed (queued model changes, a
// timer whose end matters) runs from the window's own update, which does not wait.
// Destroying the registry runs the teardown actions, the last registered first: each takes its
// window off the parent (without closing it) and empties the slot, whatever the slot holds then.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "gui/GUIFrame.h"

class WindowRegistry {
public:
    /// parent: the frame that receives the windows (not owned; may be null).
    explicit WindowRegistry(GUIFrame* parent) : m_parent(parent) {}
    ~WindowRegistry();
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    /// Makes the window with the factory, stores it in the slot (replacing what is there), adds it
    /// to the parent with the z-order and order and registers its teardown.
    template <class T, class Factory>
    void create(std::shared_ptr<T>& slot, Factory&& factory, int z = 0, int order = 0) {
        slot = std::forward<Factory>(factory)();
        attach(slot, z, order);
    }

    /// Adds the window already in the slot to the parent (z 0, order 0; nothing when it is a
    /// child of the parent already) and registers its teardown. Nothing for an empty slot.
    template <class T>
    void adopt(std::shared_ptr<T>& slot) {
        if (slot) attach(slot, 0, 0);
    }

    /// Appends a bare teardown action.
    void addTeardown(std::function<void()> action);

    GUIFrame* getParent() const { return m_parent; }
    std::size_t getTeardownCount() const { return m_teardowns.size(); }
    /// Whether the window was made or adopted by this registry.
    bool holds(const void* window) const;
    /// The windows made or adopted, in registration order (their teardowns run in reverse).
    const std::vector<const void*>& getWindows() const { return m_windows; }

private:
    template <class T>
    void attach(std::shared_ptr<T>& slot, int z, int order) {
        std::shared_ptr<T> window = slot;
        if constexpr (std::is_base_of<GUIWidget, T>::value) {
            if (m_parent && window && window->getParentFrame() != m_parent)
                m_parent->addChild(std::shared_ptr<GUIWidget>(window), static_cast<float>(z), order);
            // A closed window's cells and rows wait for its opening; its own update still runs.
            if (window) window->setPausesChildrenWhileHidden(true);
        }
        m_windows.push_back(window.get());
        WindowRegistry* registry = this;
        std::shared_ptr<T>* slotAddress = &slot;
        m_teardowns.push_back([registry, slotAddress, window] {
            (void)registry;
            if constexpr (std::is_base_of<GUIWidget, T>::value) {
                if (registry->m_parent && window)
                    registry->m_parent->removeChild(std::shared_ptr<GUIWidget>(window), false);
            }
            slotAddress->reset();
        });
    }

    GUIFrame* m_parent;
    std::vector<std::function<void()>> m_teardowns;
    std::vector<const void*> m_windows;
};
