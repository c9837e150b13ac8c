/*
 * Keeps an entry's own state apart from its look: setSelected and ensureLoaded guard against
 * repeats and then call the virtual hooks that subclasses fill in.
 */
#include "gui/widgets/GUIOptionItem.h"

GUIOptionItem::GUIOptionItem(int width, int height) : GUIFrame(width, height) {
    setTarget(this, 0);
}

GUIOptionItem::~GUIOptionItem() {
    if (m_loaded) unload();
}

std::shared_ptr<GUIOptionItem> GUIOptionItem::create(int width, int height) {
    auto item = std::make_shared<GUIOptionItem>(width, height);
    item->init();
    return item;
}

void GUIOptionItem::setSelected(bool selected) {
    if (selected == m_selected) return;
    // Stored before the hook runs, so isSelected already gives the new state inside it.
    m_selected = selected;
    onSelectionChanged(selected);
}

void GUIOptionItem::ensureLoaded() {
    if (m_loaded) return;
    load();
    // Set after load returns, so isLoaded is still false inside load.
    m_loaded = true;
}

void GUIOptionItem::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                  const UiEventPoint& /*point*/) {
    if (code != kUiClicked || sender != this || !m_onClick) return;
    const std::function<void()> onClick = m_onClick;  // the callback may replace itself
    onClick();
}
