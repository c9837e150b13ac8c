/*
 * Keeps one row selected at a time and passes a new pick on to the list's target, after the base
 * class has handled the event.
 */
#include "modules/bank/GUIMobilePaySystemList.h"

#include "modules/bank/GUIMobilePaySystemListLabel.h"

GUIMobilePaySystemList::GUIMobilePaySystemList() : GUIListPanel(false, true) {}

GUIMobilePaySystemList::~GUIMobilePaySystemList() = default;

void GUIMobilePaySystemList::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    GUIListPanel::onWidgetEvent(sender, eventId, code, point);
    if (code != kUiPressed || eventId != kListId) return;
    auto* label = dynamic_cast<GUIMobilePaySystemListLabel*>(sender);
    if (!label || label == m_current) return;
    if (m_current) m_current->setSelected(false);
    // Set before the target is told, because the info panel asks getCurrentLabel from inside that
    // notification.
    m_current = label;
    m_current->setSelected(true);
    if (GUIWidget* target = getTarget())
        notifyTarget(target, std::static_pointer_cast<GUIWidget>(shared_from_this()), kListId, kUiPressed, {});
}
