#pragma once
// The extended user info window "userExtInfoWindow" ("Персонаж"): another player's character from
// the profile fetched last, the module (hero, dragon, mounts) on the left and the add module
// (information, medals and achievements, gifts) on the right. Every opening builds both halves
// anew; closing drops them. Its opening and closing are written to the window call recorder as
// "GUIUserInfoExt". Main thread only.

#include <memory>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIUserAddModule;
class GUIUserInfoModule;

class GUIUserInfoExt : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIUserInfoExt();
    ~GUIUserInfoExt() override;

    void onOpen() override;
    void onClose() override;
    void buildContent();
    void clearContent();

    const std::shared_ptr<GUIUserInfoModule>& getModule() const { return m_module; }
    const std::shared_ptr<GUIUserAddModule>& getAddModule() const { return m_addModule; }

private:
    std::shared_ptr<GUIUserInfoModule> m_module;
    std::shared_ptr<GUIUserAddModule> m_addModule;
};
