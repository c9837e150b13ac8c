/*
 * Wraps requests to open or close a module as bus events posted through Model, and places widgets
 * at the middle of the screen.
 */
#include "gui/ModuleRequests.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GUIWidget.h"
#include "gui/WidgetServices.h"

void openModule(const std::string& name, const EventParams& params) {
    EventParams copy = params;
    // Written after the copy, so name replaces any "module" entry the caller supplied, and the
    // caller's own parameters stay unchanged.
    copy["module"] = name;
    Model::getInstance()->post(BusEvent::kOpenModule, copy);
}

void openModule(const std::string& name, int id) {
    Model::getInstance()->post(BusEvent::kOpenModule, EventParams{{"module", name}, {"id", id}});
}

void closeModule(const std::string& name) {
    Model::getInstance()->post(BusEvent::kCloseModule, EventParams{{"module", name}});
}

void centerOnScreen(const std::shared_ptr<GUIWidget>& widget, std::uint32_t alignment) {
    if (!widget) return;
    auto gui = WidgetServices::get().getScreen();
    if (!gui) return;
    // Fractions are cut off: a width of 1365 gives 682.
    widget->setPosition(static_cast<int>(gui->getWidth() * 0.5f), static_cast<int>(gui->getHeight() * 0.5f),
                        alignment);
}
