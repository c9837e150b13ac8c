/*
 * Changes of selection go through select: addItem calls it for a first entry, the click callbacks
 * for a clicked one, removeItem and clear with null. select brings the entries' flags in line,
 * stores the choice, then notifies the target and refreshes the hint. The entry vector and the
 * children are changed together, since contains looks at the vector alone. The list must be held
 * by a shared_ptr before entries are added, because the callbacks and the event get their owner
 * from weak_from_this.
 */
#include "gui/widgets/GUIOptions.h"

#include <algorithm>

#include "gui/GuiUnits.h"
#include "gui/widgets/ActionPointer.h"
#include "gui/widgets/GUIOptionItem.h"

using Gui::Units::S;

GUIOptions::GUIOptions(int width, int height) {
    if (width != 0)
        setWidth(width);
    else
        setAutoWidth(true);
    if (height != 0)
        setHeight(height);
    else
        setAutoHeight(true);
}

GUIOptions::~GUIOptions() = default;

void GUIOptions::init() {
    GUIFrame::init();
    m_selected.reset();
    m_items.clear();
    setLayout(kLayoutHorizontal, 0);
}

bool GUIOptions::contains(const std::shared_ptr<GUIOptionItem>& item) const {
    return item && std::find(m_items.begin(), m_items.end(), item) != m_items.end();
}

std::shared_ptr<GUIOptionItem> GUIOptions::addItem(const std::shared_ptr<GUIOptionItem>& item) {
    if (!item) return item;
    addChild(item, 1.f, 0);
    m_items.push_back(item);
    // Loading comes before selecting because a button's load shows the not-chosen face, which
    // would otherwise undo the chosen look.
    item->ensureLoaded();
    if (m_items.size() == 1) select(item, false);
    updateHint();
    // Weak pointers on both sides: the list owns the entry and the entry owns this callback, so
    // strong ones would form a cycle that is never freed.
    std::weak_ptr<GUIOptions> list = std::dynamic_pointer_cast<GUIOptions>(weak_from_this().lock());
    std::weak_ptr<GUIOptionItem> entry = item;
    item->setOnClick([list, entry] {
        std::shared_ptr<GUIOptions> options = list.lock();
        std::shared_ptr<GUIOptionItem> chosen = entry.lock();
        if (options && chosen) options->select(chosen, false);
    });
    return item;
}

std::shared_ptr<GUIOptionItem> GUIOptions::createItem(const std::string& /*title*/,
                                                      const std::string& /*icon*/, bool /*lightStyle*/) {
    auto item = GUIOptionItem::create(0, 0);
    addItem(item);
    updateHint();
    return item;
}

std::shared_ptr<GUIOptionItem> GUIOptions::getItemAt(int index) const {
    if (index < 0 || index >= getCount()) return nullptr;
    return m_items[static_cast<std::size_t>(index)];
}

void GUIOptions::removeItem(const std::shared_ptr<GUIOptionItem>& item) {
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (!item || it == m_items.end()) return;
    // Erased before select runs, so the target hears of the change when the entry is already out
    // of the list.
    m_items.erase(it);
    removeChild(item, false);
    if (item == m_selected) select(nullptr, false);
    updateHint();
}

void GUIOptions::clear() {
    m_items.clear();
    removeAllChildren(false);
    select(nullptr, false);
    if (m_hintIcon) {
        m_hintTarget.reset();
        m_hintIcon.reset();  // the icon was a child: removed with the others
    }
}

void GUIOptions::select(const std::shared_ptr<GUIOptionItem>& item, bool silent) {
    // A null item passes this check, so select(nullptr, false) posts the event even if nothing was
    // selected.
    if (item && item == m_selected) return;
    const bool member = contains(item);
    // With A chosen, selecting B first clears A and then sets B; a null item only clears.
    for (const auto& entry : m_items)
        if (entry != item && entry->isSelected()) entry->setSelected(false);
    if (member) item->setSelected(true);
    // Stored before the event, so the target reads the new choice from getSelected.
    m_selected = item;
    if (!silent && getTarget()) {
        std::shared_ptr<GUIWidget> self = std::static_pointer_cast<GUIWidget>(weak_from_this().lock());
        notifyTarget(getTarget(), self, getEventId(), kUiSelectionChanged, UiEventPoint{});
    }
    updateHint();
}

// ---- the hint ----------------------------------------------------------------------------------

void GUIOptions::showHint(const std::shared_ptr<GUIOptionItem>& item) {
    if (!contains(item)) return;
    m_hintTarget = item;
    if (!m_hintIcon) {
        m_hintIcon = ActionPointer::create(3, scaleToScreen(2.f));
        // Keeps the icon from taking a place of its own in the row of entries.
        m_hintIcon->setLayoutIgnored(true);
        m_hintIcon->setIcon("static/data/gui/follow/mouseActionIcon.png");
        m_hintIcon->startAnimation();
        addChild(m_hintIcon, 9999.f, 0);
    }
    updateHint();
}

void GUIOptions::updateHint() {
    if (!m_hintIcon || !m_hintTarget || !contains(m_hintTarget)) return;
    // The icon starts at the entry's right edge, a little below its middle: bottom 10 and height
    // 40 give y = 30 - S(16).
    m_hintIcon->setPosition(m_hintTarget->getRight(),
                            m_hintTarget->getBottom() + m_hintTarget->getHeight() / 2 - S(16.f),
                            kAlignLeft | kAlignCenterY);
    m_hintIcon->setVisible(m_hintTarget != m_selected);
}

void GUIOptions::hideHint() {
    m_hintTarget.reset();
    if (!m_hintIcon) return;
    removeChild(m_hintIcon, true);
    m_hintIcon.reset();
}
