/*
 * Writes each request for the gifts window to the window call log as name and clan flag, for
 * instance "x,true"; no window is opened here.
 */
#include <string>

#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallLog.h"

void MainGUI::openGiftsWindow(const std::string& name, bool forClan) {
    MainScreen::WindowCallLog::record("MainGUI", "openGiftsWindow",
                                      name + "," + (forClan ? "true" : "false"));
}
