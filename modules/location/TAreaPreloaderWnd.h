#pragma once
// The location preloader. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class TAreaPreloaderWnd : public MainScreen::LeastWindow {
public:
    TAreaPreloaderWnd() : LeastWindow("TAreaPreloaderWnd", "TAreaPreloaderWnd") {}
};
