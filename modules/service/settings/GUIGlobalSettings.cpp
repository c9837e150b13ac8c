/*
 * Assembles the settings window and passes later refreshes on to its general page. The constructor
 * adds only the title-bar button; init fits the window to the screen, creates the sheet at the
 * resulting inner size, then builds both pages to the size of the sheet's page area. The window
 * owns the sheet and the pages and hands itself to the pages as a plain pointer. Refreshes that
 * come before init find no page and change no setting, though they are still logged.
 */
#include "modules/service/settings/GUIGlobalSettings.h"

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/service/settings/GUIMainSettingsPage.h"
#include "modules/service/settings/GUINetworkSettingsPage.h"

namespace {

const char* const kSettingsTick = "static/data/gui/buttons/check_box_check_green.png";
const char* const kSettingsBox = "static/data/gui/buttons/check_box_yellow_normal.png";
const char* const kSettingsBoxPressed = "static/data/gui/buttons/check_box_yellow_pressed.png";

}  // namespace

// The width is cut to whole units, so a fraction from settingsCheckBoxWidth is dropped.
std::shared_ptr<Gui::Default::CheckBox> createSettingsCheckBox(const std::string& caption, float width) {
    return Gui::Default::createTextCheckBox(Gui::Default::getLightYellowShadowButtonTilesetH44Ref(),
                                            Gui::Default::getGreenGreenPressedButtonTilesetH44Ref(), kSettingsTick,
                                            kSettingsBox, kSettingsBoxPressed, caption, static_cast<int>(width));
}

std::shared_ptr<Gui::Default::CheckBox> createSettingsFlagCheckBox(const std::string& iconPath,
                                                                   const std::string& caption) {
    return Gui::Default::createIconTextCheckBox(
        Gui::Default::getLightYellowShadowButtonTilesetH44Ref(),
        Gui::Default::getGreenGreenPressedButtonTilesetH44Ref(), kSettingsTick, kSettingsBox, kSettingsBoxPressed,
        iconPath, caption, std::nullopt, std::nullopt);
}

// At screen scale 1 a page 800 wide gives (800 - 40 - 120) / 2 = 320: two boxes of 320 and the gap
// of 40 take 680, which leaves 60 on either side.
float settingsCheckBoxWidth(int pageWidth) {
    return (static_cast<float>(pageWidth) - scaleToScreen(40.f) - 2.f * scaleToScreen(60.f)) * 0.5f;
}

GUIGlobalSettings::GUIGlobalSettings() : RecordableWindow<GUIWindow2>("GUIGlobalSettings", "settings", 3, 0) {
    // The callback captures nothing, so it does not depend on this window's lifetime.
    addTitleButton(localize(std::string("Сообщить об ошибке")),
                   [] { openModule("bugReportWindow", EventParams()); });
}

GUIGlobalSettings::~GUIGlobalSettings() = default;

void GUIGlobalSettings::init() {
    RecordableWindow<GUIWindow2>::init();
    setExclusive(true);
    setHelpVisible(false);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    // Has to come before the sheet is created, which takes its size from the window's inner area.
    fitToScreen(2.0f);

    m_sheet = GUIPropertySheet::create(
        cocos2d::CCSize(static_cast<float>(getInnerWidth()), static_cast<float>(getInnerHeight())), false, 0, 0,
        0, 0);
    addChild(m_sheet);
    const std::shared_ptr<GUIFrame>& area = m_sheet->getPages();
    // The pages are sized to the sheet's page frame, or to the sheet's own inner area when it has
    // no such frame. The size is needed up front, because the general page works out its column
    // width in its constructor.
    const int pageWidth = area ? area->getInnerWidth() : m_sheet->getInnerWidth();
    const int pageHeight = area ? area->getInnerHeight() : m_sheet->getInnerHeight();

    m_mainPage = std::make_shared<GUIMainSettingsPage>(std::string(), localize(std::string("Общие настройки")),
                                                       this, pageWidth, pageHeight);
    m_mainPage->init();
    m_mainPage->setSheet(m_sheet);
    m_sheet->addPage(m_mainPage, 0, std::string(), 0.f);

    m_networkPage = std::make_shared<GUINetworkSettingsPage>(
        std::string(), localize(std::string("Настройки сети")), this, pageWidth, pageHeight);
    m_networkPage->init();
    m_sheet->addPage(m_networkPage, 0, std::string(), 0.f);

    // The version and the "64b" mark follow the localized word in brackets: version 1.2 would end
    // the subtitle in " (1.2 64b)".
    setSubtitle(localize(std::string("Настройки")) + formatString(" (%s %s)", Platform::getAppVersion(), "64b"));
    auto title = GUILabel::create(localize(std::string("Игровые настройки")), "static/data/font/large.fnt",
                                  getInnerWidth(), 0, false);
    title->setColor(Gui::getNamedColor("standart"));
    setTitleWidget(title);
}

void GUIGlobalSettings::reloadMainPage() {
    logCall("reloadMainPage");
    // Counted before the page is checked, so a call made ahead of init counts too.
    ++m_mainPageReloads;
    if (m_mainPage) m_mainPage->reloadFromSettings();
}

void GUIGlobalSettings::refreshLanguages(bool /*firstLogin*/) {
    logCall("refreshLanguages");
    if (m_mainPage) m_mainPage->refreshLanguages();
}
