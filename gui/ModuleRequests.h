#pragma once
// Requests to the main screen to open or close a window by its module name (bus events 319 and
// 318, delivered at the next bus flush), and centring a widget on the screen.

#include <cstdint>
#include <memory>
#include <string>

#include "core/events/EventParams.h"

class GUIWidget;

/// Posts 319 with a copy of the parameters plus "module" = name.
void openModule(const std::string& name, const EventParams& params);
/// Posts 319 {"module": name, "id": id}.
void openModule(const std::string& name, int id);
/// Posts 318 {"module": name}.
void closeModule(const std::string& name);
/// Puts the widget's aligned point at the centre of the main screen; nothing for a null widget
/// or without a main screen.
void centerOnScreen(const std::shared_ptr<GUIWidget>& widget, std::uint32_t alignment);
