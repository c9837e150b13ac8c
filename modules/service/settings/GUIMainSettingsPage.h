#pragma once
// The general page of the settings window: ten options of the player's stored "globalSettings"
// (two of them also the server modes "noHelmet" and "noAutoObsDragon"), the local full-screen
// flag, sound and music (on or off and a volume 0..10, applied to the music player at once), the
// local screen scale (50..100 % in steps of 5, used from the next start) and the flags of the
// chat languages the player receives (the server mode "langs", a bit per language). Every change
// of an option, sound or music saves the whole "globalSettings"; the full-screen box and the scale
// buttons write only the local settings file; a flag sends only the "langs" mode. Main thread
// only.

#include <memory>
#include <string>
#include <unordered_map>

#include "gui/CheckBox.h"
#include "gui/widgets/GUIPropertyPage.h"

class GUIActionPointsBar;
class GUIGlobalSettings;
class GUIListPanel;
class GUIPropertySheet;
class GUISpriteButton;

class GUIMainSettingsPage : public GUIPropertyPage {
public:
    using CheckBox = Gui::Default::CheckBox;

    /// The options bound to "globalSettings", in the order they are read.
    enum Option {
        kShowLowHpAlert,
        kShowBattleConfirm,
        kNoHelmet,
        kDropAutoUseItem,
        kNoEventsPad,
        kNoAutoObsDragon,
        kShowLocationPreloader,
        kHideQuestNote,
        kAutoSelectTeamTab,
        kMobileFightUi,
        kOptionCount
    };
    /// The option's key in "globalSettings".
    static const char* optionKey(int option);

    GUIMainSettingsPage(const std::string& name, const std::string& caption, GUIGlobalSettings* window, int width,
                        int height);
    ~GUIMainSettingsPage() override;

    /// Clicks (310) on the page's boxes and buttons; every other code is ignored.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Sets every control from the stored settings, stores the current state of missing keys (and
    /// sends the two modes among them) and applies sound and music; saves nothing.
    void reloadFromSettings();
    /// Checks the flags of the languages of the "langs" mode; the session language's flag stays
    /// checked.
    void refreshLanguages();

    /// The sheet that shows the page (held weakly: the sheet holds the page).
    void setSheet(const std::shared_ptr<GUIPropertySheet>& sheet) { m_sheet = sheet; }

    /// Whether the language code may name a flag image: 1 to 16 ASCII letters, digits, "_" or "-".
    static bool isFlagCode(const std::string& code);

    // ---- controls (tests) ----
    const std::shared_ptr<CheckBox>& getOptionBox(int option) const { return m_optionBoxes[option]; }
    const std::shared_ptr<CheckBox>& getFullscreenBox() const { return m_fullscreenBox; }
    /// The box recorded for the code; empty when none.
    std::shared_ptr<CheckBox> getLanguageBox(const std::string& code) const;
    const std::shared_ptr<GUIFrame>& getLanguageRow() const { return m_languageRow; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<CheckBox>& getSoundBox() const { return m_soundBox; }
    const std::shared_ptr<GUISpriteButton>& getSoundLess() const { return m_soundLess; }
    const std::shared_ptr<GUIActionPointsBar>& getSoundBar() const { return m_soundBar; }
    const std::shared_ptr<GUISpriteButton>& getSoundMore() const { return m_soundMore; }
    const std::shared_ptr<CheckBox>& getMusicBox() const { return m_musicBox; }
    const std::shared_ptr<GUISpriteButton>& getMusicLess() const { return m_musicLess; }
    const std::shared_ptr<GUIActionPointsBar>& getMusicBar() const { return m_musicBar; }
    const std::shared_ptr<GUISpriteButton>& getMusicMore() const { return m_musicMore; }
    const std::shared_ptr<GUISpriteButton>& getScaleLess() const { return m_scaleLess; }
    const std::shared_ptr<GUIActionPointsBar>& getScaleBar() const { return m_scaleBar; }
    const std::shared_ptr<GUISpriteButton>& getScaleMore() const { return m_scaleMore; }
    int getSoundVolume() const { return m_soundVolume; }
    int getMusicVolume() const { return m_musicVolume; }
    int getScaleStep() const { return m_scaleStep; }

private:
    void setSoundState(bool enabled, int volume, bool stopWhenSilent);
    void setMusicState(bool enabled, int volume, bool apply);
    void setScaleStep(int step, bool store);
    void addSectionHeader(const std::string& text, int position);
    std::shared_ptr<GUISpriteButton> makeStepButton(bool more);
    std::shared_ptr<GUIFrame> makeRow();
    /// Stores the option box's state under its key (the negation for "hideQuestNote") and sends
    /// the mode of "noHelmet" and "noAutoObsDragon".
    void storeOption(int option);
    void onLanguageClicked(CheckBox* box, const std::string& code, GUIWidget* sender, int eventId,
                           const UiEventPoint& point);

    [[maybe_unused]] GUIGlobalSettings* m_window = nullptr;  // the owning window, not owned
    std::weak_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<CheckBox> m_optionBoxes[kOptionCount];
    std::shared_ptr<CheckBox> m_fullscreenBox;
    std::unordered_map<std::string, std::shared_ptr<CheckBox>> m_languageBoxes;
    std::shared_ptr<GUIFrame> m_languageRow;
    std::shared_ptr<CheckBox> m_soundBox;
    std::shared_ptr<GUISpriteButton> m_soundLess;
    std::shared_ptr<GUIActionPointsBar> m_soundBar;
    std::shared_ptr<GUISpriteButton> m_soundMore;
    int m_soundVolume = 10;
    std::shared_ptr<CheckBox> m_musicBox;
    std::shared_ptr<GUISpriteButton> m_musicLess;
    std::shared_ptr<GUIActionPointsBar> m_musicBar;
    std::shared_ptr<GUISpriteButton> m_musicMore;
    int m_musicVolume = 10;
    std::shared_ptr<GUISpriteButton> m_scaleLess;
    std::shared_ptr<GUIActionPointsBar> m_scaleBar;
    std::shared_ptr<GUISpriteButton> m_scaleMore;
    int m_scaleStep = 3;
};
