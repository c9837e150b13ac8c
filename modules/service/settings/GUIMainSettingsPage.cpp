/*
 * Builds the general settings page and keeps its widgets, the player's stored settings and the
 * engine in step. The constructor lays out the rows with default states; reloadFromSettings later
 * takes over the stored values and fills in missing ones. The widgets name the page as their
 * target, so clicks arrive in onWidgetEvent, which finds the sender by pointer, lets the widget
 * handle the event first and then applies the new state. Options, sound and music live in the
 * player's settings and are saved after a click, while screen scale and fullscreen go to
 * LocalSettings. World must have a user before the page is built, as the constructor already
 * writes sound values.
 */
#include "modules/service/settings/GUIMainSettingsPage.h"

#include <algorithm>

#include "core/amf/Amf.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/platform/LocalSettings.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/fight_screen/GUIActionPointsBar.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/settings/GUIGlobalSettings.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

using Gui::Units::S;

const char* const kRestartNote = "Изменения вступят в силу после перезагрузки игры";
const char* const kStepButtonImage = "static/data/gui/scroll/scroll_button_small.png";
const char* const kStepArrowImage = "static/data/gui/scroll/scroll_left.png";
const char* const kHeaderTiles = "static/data/gui/tilesets/windows/title_panel_";

// List positions: the rows read from the top in ascending position.
constexpr int kOptionsPosition = 1;
constexpr int kLanguagesHeaderPosition = 2;
constexpr int kLanguagesPosition = 3;
constexpr int kSoundPosition = 4;
constexpr int kMusicPosition = 5;
constexpr int kScaleHeaderPosition = 6;
constexpr int kScalePosition = 7;

// The key names the value in the stored settings and, for the options sentAsMode picks, the script
// mode as well. The caption is the text handed to localize.
struct OptionInfo {
    const char* key;
    const char* caption;
    bool checked;  // the box's state before anything is stored
};

// Indexed by GUIMainSettingsPage::Option. "hideQuestNote" is shown negated.
const OptionInfo kOptionInfo[GUIMainSettingsPage::kOptionCount] = {
    {"showLowHpAlert", "Отображать предупреждение о низком здоровье", true},
    {"showBattleConfirm", "Запрос подтверждения для участия\nв сражениях", true},
    {"noHelmet", "Не отображать шлем", false},
    {"dropAutoUseItem", "Предупреждать о предметах, которые\nзаканчиваются при автоиспользовании", true},
    {"noEventsPad", "Скрывать панель активных событий", false},
    {"noAutoObsDragon", "Не включать автоматически слежение\nза драконом после его призыва", true},
    {"showLocationPreloader", "Показывать заставки к локациям", true},
    {"hideQuestNote", "Отображать квестовые сообщения", true},
    {"autoSelectTeamTab", "Автоматически открывать вкладку\nчата \"Текущий бой\"", true},
    {"mobileFightUi", "Кнопки ударов в бою с права", false},
};

// These two options are also passed to ScriptClient as 1 or 0 when storeOption runs; the others
// are just stored.
bool sentAsMode(int option) {
    return option == GUIMainSettingsPage::kNoHelmet || option == GUIMainSettingsPage::kNoAutoObsDragon;
}

// Asked from World at each use, not kept in the page. Callers use the result directly, so a user
// must be present.
UserVO* settingsUser() {
    return World::getInstance()->getUserVO();
}

// Gives the user's own settings by reference: a write through it changes them in memory, and
// saveGlobalSettings is a separate step.
core::Amf& storedSettings() {
    return settingsUser()->getGlobalSettings();
}

}  // namespace

// An index outside the table gives an empty string, so callers need not check the range.
const char* GUIMainSettingsPage::optionKey(int option) {
    return option >= 0 && option < kOptionCount ? kOptionInfo[option].key : "";
}

// Accepts 1 to 16 ASCII letters, digits, '_' or '-'. The code becomes part of an image path, so
// "ru" passes, while "a/b" and "a.b" fail on the separator and the dot.
bool GUIMainSettingsPage::isFlagCode(const std::string& code) {
    if (code.empty() || code.size() > 16) return false;
    return std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

GUIMainSettingsPage::GUIMainSettingsPage(const std::string& name, const std::string& caption,
                                         GUIGlobalSettings* window, int width, int height)
    : GUIPropertyPage(std::string(), caption, nullptr), m_window(window) {
    setName(name);
    setLayout(kLayoutVertical, S(20.f));
    // The page's size must be set before the section headers are added, since addSectionHeader
    // reads getWidth().
    setSize(width, height);
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(width, height);
    m_list->setSpacing(S(20.f));
    addChild(m_list);

    // Sound and music rows: the box, "less", the bar, "more".
    auto soundRow = makeRow();
    m_soundBox = Gui::Default::createYellowCheckBoxH44(localize(std::string("Вкл. звук в игре")));
    m_soundBox->setChecked(true);
    // Sends the box's events to this page instead of the box itself; onWidgetEvent has to hand
    // them back for the box to toggle.
    m_soundBox->setTarget(this, 0);
    m_soundLess = makeStepButton(false);
    m_soundBar = GUIActionPointsBar::create();
    m_soundMore = makeStepButton(true);
    soundRow->addChild(m_soundBox);
    soundRow->addChild(m_soundLess);
    soundRow->addChild(m_soundBar);
    soundRow->addChild(m_soundMore);
    m_list->insertItem(soundRow, kSoundPosition);

    auto musicRow = makeRow();
    m_musicBox = Gui::Default::createYellowCheckBoxH44(localize(std::string("Вкл. музыка в игре")));
    m_musicBox->setChecked(true);
    m_musicBox->setTarget(this, 0);
    m_musicLess = makeStepButton(false);
    m_musicBar = GUIActionPointsBar::create();
    m_musicMore = makeStepButton(true);
    musicRow->addChild(m_musicBox);
    musicRow->addChild(m_musicLess);
    musicRow->addChild(m_musicBar);
    musicRow->addChild(m_musicMore);
    m_list->insertItem(musicRow, kMusicPosition);

    // Starts both at on with volume 1 of 10. The setters touch the box, the bar and both step
    // buttons of their row, so they can run only once both rows are built. The false leaves
    // playing effects and the location's music alone; the values go into the user's settings in
    // memory without a save.
    setSoundState(true, 1, false);
    setMusicState(true, 1, false);
    // Shares its position with the sound row inserted earlier. How equal positions are ordered is
    // up to the list, so keep the row and the header in this order of insertion.
    addSectionHeader(localize(std::string("Настройки звука")), kSoundPosition);

    auto scaleRow = makeRow();
    m_scaleLess = makeStepButton(false);
    m_scaleLess->setAltText(localize(std::string("Уменьшить масштаб экрана")) + "\n" +
                                localize(std::string(kRestartNote)),
                            true);
    m_scaleBar = GUIActionPointsBar::create();
    m_scaleMore = makeStepButton(true);
    m_scaleMore->setAltText(localize(std::string("Увеличить масштаб экрана")) + "\n" +
                                localize(std::string(kRestartNote)),
                            true);
    scaleRow->addChild(m_scaleLess);
    scaleRow->addChild(m_scaleBar);
    scaleRow->addChild(m_scaleMore);
    m_list->insertItem(scaleRow, kScalePosition);
    addSectionHeader(localize(std::string("Масштаб экрана")) + ". " + localize(std::string(kRestartNote)),
                     kScaleHeaderPosition);

    // The chat languages of the server configuration, one flag each.
    const std::map<std::string, std::string>& langs = World::getInstance()->getLangs();
    // With a single language there is nothing to choose: the row and its header are left out and
    // m_languageBoxes stays empty, so getLanguageBox returns null for every code.
    if (langs.size() > 1) {
        m_languageRow = makeRow();
        for (const auto& entry : langs) {
            // The code is the map's value; the key is not used here.
            const std::string& code = entry.second;
            // The code names an image: only plain codes get a flag.
            if (!isFlagCode(code)) continue;
            auto box = createSettingsFlagCheckBox("static/data/gui/flags/flag_" + code + ".png", std::string());
            box->setTarget(this, 0);
            m_languageRow->addChild(box);
            m_languageBoxes.emplace(code, box);
        }
        m_list->insertItem(m_languageRow, kLanguagesPosition);
        // Inserted after the flags but shown above them, because the position decides: 2 comes
        // before 3.
        addSectionHeader(localize(std::string("Настройки языков")), kLanguagesHeaderPosition);
    }

    // The options in two columns; columns stack from the bottom.
    const float boxWidth = settingsCheckBoxWidth(width);
    for (int option = 0; option < kOptionCount; ++option) {
        auto box = createSettingsCheckBox(localize(std::string(kOptionInfo[option].caption)), boxWidth);
        // The default shows until the stored settings arrive. It also becomes the stored value if
        // they lack this key, see reloadFromSettings.
        box->setChecked(kOptionInfo[option].checked);
        box->setTarget(this, 0);
        m_optionBoxes[option] = box;
    }
    m_optionBoxes[kMobileFightUi]->setAltText(localize(std::string(kOptionInfo[kMobileFightUi].caption)), true);
    // Fullscreen is no Option and has no key in the table: its state is kept by LocalSettings, and
    // reloadFromSettings sets the box.
    m_fullscreenBox = createSettingsCheckBox(
        localize(std::string("Полноэкранный режим")) + "\n" + localize(std::string(kRestartNote)), boxWidth);
    m_fullscreenBox->setAltText(localize(std::string(kRestartNote)), true);
    m_fullscreenBox->setTarget(this, 0);

    auto column = [] {
        auto frame = GUIFrame::createAutoSized();
        frame->setLayout(kLayoutVertical, S(20.f));
        return frame;
    };
    auto left = column();
    // Added from the bottom up, so kShowBattleConfirm ends at the top of this column and
    // kShowLowHpAlert at its foot. A new option must be named in one of the two columns, or its
    // box is created and never shown.
    for (int option : {kShowLowHpAlert, kDropAutoUseItem, kNoHelmet, kNoEventsPad, kShowBattleConfirm})
        left->addChild(m_optionBoxes[option]);
    auto right = column();
    right->addChild(m_optionBoxes[kMobileFightUi]);
    right->addChild(m_optionBoxes[kAutoSelectTeamTab]);
    right->addChild(m_fullscreenBox);
    for (int option : {kHideQuestNote, kShowLocationPreloader, kNoAutoObsDragon})
        right->addChild(m_optionBoxes[option]);
    auto columns = GUIFrame::createAutoSized();
    columns->setLayout(kLayoutHorizontal, S(40.f));
    columns->addChild(left);
    columns->addChild(right);
    auto options = GUIFrame::createAutoSized();
    options->setLayout(kLayoutVertical, 0);
    options->addChild(columns);
    m_list->insertItem(options, kOptionsPosition);

    // Turns a percentage into a step: 75 gives (75 - 50) / 5 = 5. Integer division drops a
    // remainder, so 77 also gives 5 and shows as 75%. The false keeps this first display from
    // being written back to LocalSettings.
    setScaleStep((LocalSettings::getScreenScale() - 50) / 5, false);
}

GUIMainSettingsPage::~GUIMainSettingsPage() = default;

std::shared_ptr<GUIFrame> GUIMainSettingsPage::makeRow() {
    auto row = GUIFrame::createAutoSized();
    row->setLayout(kLayoutHorizontal, S(20.f));
    row->setLayoutAlign(kAlignLeft | kAlignCenterY);
    return row;
}

// One left-pointing arrow image serves both directions and is mirrored for "more". The button
// carries no sign of its purpose: onWidgetEvent tells the buttons apart by their pointers.
std::shared_ptr<GUISpriteButton> GUIMainSettingsPage::makeStepButton(bool more) {
    auto button = GUISpriteButton::create(kStepButtonImage);
    auto arrow = GUISprite::create(kStepArrowImage);
    arrow->setPosition(button->getWidth() / 2, button->getHeight() / 2, kAlignCenterX | kAlignCenterY);
    if (more) arrow->setFlipX(true);
    button->addChild(arrow, 1.f);
    button->setTarget(this, 0);
    return button;
}

void GUIMainSettingsPage::addSectionHeader(const std::string& text, int position) {
    auto header = GUIFrame::create();
    header->setLayout(kLayoutHorizontal, 0);
    m_list->insertItem(header, position);
    auto label = GUILabel::create(Utils::toUpper(text), Gui::getNormalBoldFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    header->addChild(label);
    auto tiles = Tileset::create(0, kHeaderTiles, 8);
    if (tiles) header->addDecoration(tiles);
    // The header spans the page and takes its height from the tiles' borders, or from the label
    // when the tileset could not be created.
    header->setSize(getWidth(), tiles ? tiles->getBordersHeight() : label->getHeight());
}

// Gives null for a code without a flag, such as one isFlagCode refused; refreshLanguages skips
// those.
std::shared_ptr<GUIMainSettingsPage::CheckBox> GUIMainSettingsPage::getLanguageBox(const std::string& code) const {
    const auto found = m_languageBoxes.find(code);
    return found == m_languageBoxes.end() ? nullptr : found->second;
}

// Writes the box's present state to the settings in memory; saving is left to the caller. The
// quest note is stored negated, since its box asks whether to show the notes: checked stores
// hideQuestNote = false.
void GUIMainSettingsPage::storeOption(int option) {
    const bool checked = m_optionBoxes[option]->isChecked();
    const bool value = option == kHideQuestNote ? !checked : checked;
    storedSettings()[kOptionInfo[option].key] = core::Amf(value);
    if (sentAsMode(option)) ScriptClient::setMode(kOptionInfo[option].key, value ? 1 : 0);
}

// Works both ways: a stored value sets its box, and a key the settings lack is filled from the
// box's current state, so the next save contains it.
void GUIMainSettingsPage::reloadFromSettings() {
    const core::Amf& settings = storedSettings();
    for (int option = 0; option < kOptionCount; ++option) {
        const char* key = kOptionInfo[option].key;
        if (settings.hasKey(key)) {
            const bool value = settings.get(key).toBool();
            // Undoes the negation storeOption applies, so a stored hideQuestNote = true leaves the
            // box unchecked.
            m_optionBoxes[option]->setChecked(option == kHideQuestNote ? !value : value);
        } else {
            storeOption(option);
        }
    }
    m_fullscreenBox->setChecked(LocalSettings::isFullscreen());

    // Fetched again after the loop, which may have added keys. Each sound or music value that is
    // missing falls back to what the page shows now, and the setters below then store all four.
    const core::Amf& now = storedSettings();
    const bool soundOn = now.hasKey("soundEnabled") ? now.get("soundEnabled").toBool() : m_soundBox->isChecked();
    const int soundVolume = now.hasKey("soundVolume") ? now.get("soundVolume").toInt() : m_soundVolume;
    const bool musicOn = now.hasKey("musicEnabled") ? now.get("musicEnabled").toBool() : m_musicBox->isChecked();
    const int musicVolume = now.hasKey("musicVolume") ? now.get("musicVolume").toInt() : m_musicVolume;
    setSoundState(soundOn, soundVolume, true);
    setMusicState(musicOn, musicVolume, true);
}

// The one place where sound changes: it brings the stored settings, the member, the player and the
// row's widgets to the same state. Switching off sends 0 to the player but keeps the volume, so 7
// plays at 0.7, falls silent when switched off and returns to 0.7 when switched on.
void GUIMainSettingsPage::setSoundState(bool enabled, int volume, bool stopWhenSilent) {
    core::Amf& settings = storedSettings();
    settings["soundEnabled"] = core::Amf(enabled);
    settings["soundVolume"] = core::Amf(volume);
    m_soundVolume = volume;
    MusicPlayer* player = MusicPlayer::getInstance();
    player->setEffectsVolume(enabled ? static_cast<float>(volume / 10.0) : 0.f);
    // Volume 0 ends the running effects. A cleared box with the volume above 0 merely mutes them,
    // and they play on unheard.
    if (stopWhenSilent && volume <= 0) player->stopAllEffects();
    m_soundBox->setChecked(enabled);
    m_soundBar->setPoints(volume, 10);
    m_soundBar->setOpacity(enabled ? 255 : 127);
    // While sound is off the step buttons do not react, so the volume cannot change behind a
    // dimmed bar.
    m_soundLess->setInteractive(enabled);
    m_soundMore->setInteractive(enabled);
}

// The counterpart of setSoundState for music. With apply it also starts or stops the current
// location's music; the constructor passes false to leave the location alone.
void GUIMainSettingsPage::setMusicState(bool enabled, int volume, bool apply) {
    core::Amf& settings = storedSettings();
    settings["musicEnabled"] = core::Amf(enabled);
    settings["musicVolume"] = core::Amf(volume);
    m_musicVolume = volume;
    MusicPlayer* player = MusicPlayer::getInstance();
    player->setMusicVolume(enabled ? static_cast<float>(volume / 10.0) : 0.f);
    if (apply) {
        // There may be no main screen or no location yet; the player has its volume by then, so
        // just the location's part is skipped.
        const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
        // Only the volume decides: switched-off music above 0 restarts the location's, silently.
        // Silencing makes the location forget its tracks, so that the next raise starts them again.
        // A location still loading starts its music itself once it is shown.
        const std::shared_ptr<GUIMainArea> area = gui ? gui->getAreaMap() : nullptr;
        if (area && area->isMapReady()) {
            if (volume > 0)
                area->playAreaMusic(false);
            else
                area->stopAreaSounds(false);
        }
    }
    m_musicBox->setChecked(enabled);
    m_musicBar->setPoints(volume, 10);
    m_musicBar->setOpacity(enabled ? 255 : 127);
    m_musicLess->setInteractive(enabled);
    m_musicMore->setInteractive(enabled);
}

// Steps 0 to 10 stand for 50 to 100 percent, so step 7 shows 7 * 5 + 50 = 85%. Anything outside is
// clamped, which also covers a stored scale below 50 or above 100.
void GUIMainSettingsPage::setScaleStep(int step, bool store) {
    const int c = std::clamp(step, 0, 10);
    const int percent = c * 5 + 50;
    m_scaleBar->setPoints(c, 10);
    m_scaleBar->setCaption(formatString("%i", percent) + "%", Gui::getNormalBoldFontPath(),
                           cocos2d::ccColor3B{255, 255, 255});
    // The bar and caption are redrawn even for an equal step, but an unchanged one is not stored:
    // a click on "less" at step 0 ends here.
    if (c == m_scaleStep) return;
    m_scaleStep = c;
    if (store) LocalSettings::setScreenScale(percent);
}

void GUIMainSettingsPage::refreshLanguages() {
    World* world = World::getInstance();
    const std::string session = world->getSessionLanguage();
    // The chat languages are a bit mask: a mask of 5 stands for the languages of bits 1 and 4.
    // Bits whose language has no flag on the page are passed over.
    for (int bit : Utils::splitBits(settingsUser()->getChatLangs())) {
        const std::string code = world->getEnumName("langs", bit);
        const std::shared_ptr<CheckBox> box = getLanguageBox(code);
        if (!box) continue;
        box->setChecked(true);
        // The session's language stays locked on, since onLanguageClicked needs it as the one the
        // chat can fall back to. Without a session language the boxes keep the interactivity they
        // have.
        if (!session.empty()) box->setInteractive(code != session);
    }
}

// Receives the events of every box and button on the page. Each branch passes the event to the
// widget first, because that is what toggles a box, and then reads the new state; reading earlier
// would apply the old one.
void GUIMainSettingsPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !sender) return;
    UserVO* user = settingsUser();

    for (int option = 0; option < kOptionCount; ++option) {
        if (sender != m_optionBoxes[option].get()) continue;
        m_optionBoxes[option]->onWidgetEvent(sender, eventId, code, point);
        storeOption(option);
        user->saveGlobalSettings();
        // This option affects the main screen at once, so the location status is refreshed when a
        // main screen exists.
        if (option == kNoEventsPad) {
            if (const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI())
                gui->refreshLocationStatus(false);
        }
        return;
    }
    if (sender == m_fullscreenBox.get()) {
        m_fullscreenBox->onWidgetEvent(sender, eventId, code, point);
        // Goes to LocalSettings and not to the player's settings, hence no saveGlobalSettings
        // here.
        LocalSettings::setFullscreen(m_fullscreenBox->isChecked());
        return;
    }
    if (sender == m_soundBox.get() || sender == m_soundLess.get() || sender == m_soundMore.get()) {
        sender->onWidgetEvent(sender, eventId, code, point);
        // A click on the box keeps the volume and changes only the on/off state; the step buttons
        // do the reverse. Steps stop at 0 and 10, so "more" at 10 stores 10 again.
        int volume = m_soundVolume;
        if (sender == m_soundLess.get()) volume = std::clamp(volume - 1, 0, 10);
        if (sender == m_soundMore.get()) volume = std::clamp(volume + 1, 0, 10);
        setSoundState(m_soundBox->isChecked(), volume, true);
        user->saveGlobalSettings();
        return;
    }
    if (sender == m_musicBox.get() || sender == m_musicLess.get() || sender == m_musicMore.get()) {
        sender->onWidgetEvent(sender, eventId, code, point);
        int volume = m_musicVolume;
        if (sender == m_musicLess.get()) volume = std::clamp(volume - 1, 0, 10);
        if (sender == m_musicMore.get()) volume = std::clamp(volume + 1, 0, 10);
        setMusicState(m_musicBox->isChecked(), volume, true);
        user->saveGlobalSettings();
        return;
    }
    if (sender == m_scaleLess.get() || sender == m_scaleMore.get()) {
        sender->onWidgetEvent(sender, eventId, code, point);
        // The neighbouring step is limited at both ends, so at 50% or 100% setScaleStep sees no
        // change and stores nothing.
        setScaleStep(sender == m_scaleLess.get() ? std::max(m_scaleStep - 1, 0) : std::min(m_scaleStep + 1, 10),
                     true);
        return;
    }
    for (const auto& entry : m_languageBoxes) {
        if (sender != entry.second.get()) continue;
        onLanguageClicked(entry.second.get(), entry.first, sender, eventId, point);
        return;
    }
}

// Toggles one language in the player's chat mask and moves the chat off a language that was just
// dropped.
void GUIMainSettingsPage::onLanguageClicked(CheckBox* box, const std::string& code, GUIWidget* sender,
                                            int eventId, const UiEventPoint& point) {
    World* world = World::getInstance();
    UserVO* user = settingsUser();
    const int mask = user->getChatLangs();
    const std::string session = world->getSessionLanguage();
    box->onWidgetEvent(sender, eventId, kUiClicked, point);
    const int bit = world->getEnumValue("langs", code);
    // With a mask of 5, switching on bit 2 gives 5 | 2 = 7, and switching off bit 4 gives 5 & ~4 =
    // 1. The box must have been toggled above for isChecked to show the new choice.
    const int next = box->isChecked() ? (mask | bit) : (mask & ~bit);
    user->setChatLangs(next);
    // Nothing more to do when the language is still selected or when no session language exists to
    // fall back to.
    if (session.empty() || (bit & next) == bit) return;
    const std::shared_ptr<MainGUI> gui = world->getMainGUI();
    const std::shared_ptr<GUIChatPanel> chat = gui ? gui->getChatPanel() : nullptr;
    // Only a chat that is showing the dropped language is switched, to the session's; a chat in
    // another language stays as it is.
    if (chat && chat->getChatLanguage() == bit) chat->setChatLanguage(world->getEnumValue("langs", session));
}
