#pragma once
// The location preloader. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

struct AreaPreloader;
class TSWFDefinition;

class TAreaPreloaderWnd : public MainScreen::LeastWindow {
public:
    TAreaPreloaderWnd() : LeastWindow("TAreaPreloaderWnd", "TAreaPreloaderWnd") {}

    /// Builds and opens the window for the preloader's movie and record.
    void show(const std::shared_ptr<TSWFDefinition>& /*definition*/, const AreaPreloader& /*preloader*/) {
        logCall("show");
    }
    /// Shows the preloader of that id (only when the player's settings hold "showLocationPreloader").
    void showById(int preloaderId) { logCall("showById", arg(preloaderId)); }
};
