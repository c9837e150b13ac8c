#pragma once
// The character window. Placeholder window (records the calls made on it in the window call log):
// it holds its info view.

#include <memory>
#include <utility>

#include "modules/character/GUIUserInfo.h"
#include "modules/inventory/GUIBag.h"
#include "modules/main_screen/LeastForm.h"

class GUIPersWindow : public MainScreen::LeastWindow {
public:
    GUIPersWindow() : LeastWindow("GUIPersWindow", "GUIPersWindow") {}

    /// Switches the character part to the tab.
    void setTab(int tab) { logCall("setTab", arg(tab)); }
    /// The mount page selects its entry.
    void selectMount(int index) { logCall("selectMount", arg(index)); }
    /// Its bag shows the items again.
    void refreshBag() { logCall("refreshBag"); }
    /// Reads "bagOpen" and "persOpen" of the saved settings again.
    void loadSettings() { logCall("loadSettings"); }

    /// The info view; empty while it has not been made.
    std::shared_ptr<GUIUserInfo> getUserInfo() const { return m_userInfo; }
    void setUserInfo(std::shared_ptr<GUIUserInfo> info) { m_userInfo = std::move(info); }
    /// The bag part; empty while it has not been made.
    std::shared_ptr<GUIBag> getBag() const { return m_bag; }
    void setBag(std::shared_ptr<GUIBag> bag) { m_bag = std::move(bag); }

private:
    std::shared_ptr<GUIUserInfo> m_userInfo;
    std::shared_ptr<GUIBag> m_bag;
};
