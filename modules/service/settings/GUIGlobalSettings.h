#pragma once
// The game settings window ("settings"): a big window with a sheet of two pages, the general
// settings (the player's stored "globalSettings", sound, music, screen scale and chat languages)
// and the network settings (transport and background download); a title-bar button opens the bug
// report window. Made once per main screen, before the player's stored settings arrive: the main
// screen and the user model reload the general page when they do. Also the settings check box
// both pages use. Main thread only.

#include <memory>
#include <string>

#include "gui/CheckBox.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIMainSettingsPage;
class GUINetworkSettingsPage;
class GUIPropertySheet;

/// The check box of the settings pages: light-yellow h44 face, green h44 face while checked, the
/// yellow box with the green tick, the caption in the "title" colour at a fixed width.
std::shared_ptr<Gui::Default::CheckBox> createSettingsCheckBox(const std::string& caption, float width);
/// The same faces with an icon in the box and the natural width.
std::shared_ptr<Gui::Default::CheckBox> createSettingsFlagCheckBox(const std::string& iconPath,
                                                                   const std::string& caption);
/// Two columns 40 apart with margins of 60 fill a page: (width - s(40) - 2 s(60)) / 2.
float settingsCheckBoxWidth(int pageWidth);

class GUIGlobalSettings : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIGlobalSettings();
    ~GUIGlobalSettings() override;

    /// The sheet and both pages, the version line and the title label.
    void init() override;

    /// Sets the general page from the player's stored settings; nothing before init.
    void reloadMainPage();
    /// Checks the general page's flags of the player's chat languages; the flag is not used.
    void refreshLanguages(bool firstLogin);

    /// How many times reloadMainPage ran (tests).
    int getMainPageReloads() const { return m_mainPageReloads; }
    const std::shared_ptr<GUIPropertySheet>& getSheet() const { return m_sheet; }
    const std::shared_ptr<GUIMainSettingsPage>& getMainPage() const { return m_mainPage; }
    const std::shared_ptr<GUINetworkSettingsPage>& getNetworkPage() const { return m_networkPage; }

private:
    std::shared_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<GUIMainSettingsPage> m_mainPage;
    std::shared_ptr<GUINetworkSettingsPage> m_networkPage;
    int m_mainPageReloads = 0;
};
