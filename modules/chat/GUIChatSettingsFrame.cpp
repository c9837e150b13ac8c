/*
 * Builds the filter popup in its constructor, fills the widgets from the player's stored filter
 * settings, and on a button click applies the chosen or default values to the list and stores
 * them. The list kind drives the flow: memberOf turns it into the storage name, and it decides
 * which check boxes exist and which of the list's setters is called. Whether m_levelFilter and
 * m_secondCheckBox are set then tells save how to read the widgets, so the constructor,
 * readSetting, save and reset must agree on the kinds.
 */
#include "modules/chat/GUIChatSettingsFrame.h"

#include <cstdint>

#include "core/amf/Amf.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/store/GUIFilterLevel.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace chatsettings {

constexpr std::uint8_t kSettingsLevelCap = 16;  // "levelCap"
constexpr const char* kPanelPrefix = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";

// Gives 0 without a world; the callers below run it after finding a user, which implies a world.
int levelCap() {
    World* world = World::getInstance();
    return world ? world->getSettings().m_fields.getInt(kSettingsLevelCap) : 0;
}

/// The values a list kind's member holds, defaults where it says nothing.
struct Filters {
    // Field order matters: reset fills the struct by position as levelFrom, levelTo, injuredOnly,
    // offline.
    int levelFrom = 0;
    // readSetting and reset both put levelCap() in place of this 0.
    int levelTo = 0;
    bool injuredOnly = false;
    bool offline = true;
};

/// The key of the held member; a missing key takes the fallback and, when write is set, is
/// written into the held member with it.
core::Amf readKey(core::Amf& member, const char* key, const core::Amf& fallback, bool write) {
    // A present key wins whatever it holds, so a stored 0 or false is not replaced by the
    // fallback.
    if (member.hasKey(key)) return member.get(key);
    if (write) member[key] = fallback;
    return fallback;
}

}  // namespace chatsettings


GUIChatSettingsFrame::GUIChatSettingsFrame(const std::shared_ptr<GUIChatUsersList>& list) : m_usersList(list) {
    setLayout(kLayoutVertical, S(20.f));
    setLayoutAlign(Gui::Units::kCentre);
    setAutoWidth(true);
    setAutoHeight(true);
    setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    if (auto decoration = Tileset::create(0, chatsettings::kPanelPrefix, 8)) addDecoration(decoration);
    setTarget(this, 0);

    auto row = GUIFrame::createAutoSized();
    row->setLayout(kLayoutHorizontal, S(10.f));
    row->setLayoutAlign(Gui::Units::kCentre);
    m_saveButton = Gui::Default::createLightGreenTextButton(localizeCopy("Сохранить"));
    m_cancelButton = Gui::Default::createLightYellowTextButton(localizeCopy("Отменить"));
    m_resetButton = Gui::Default::createLightYellowTextButton(localizeCopy("Сбросить"));
    for (const auto& button : {m_saveButton, m_cancelButton, m_resetButton}) {
        button->setTarget(this, 0);
        row->addChild(button);
    }
    addChild(row);
    // Without a list the popup has its three buttons but no boxes and no range; m_firstCheckBox
    // and m_levelFilter stay null.
    if (!list) return;

    const int kind = list->getKind();
    const bool nearby = kind == GUIChatUsersList::kKindNearby;
    const bool clan = kind == GUIChatUsersList::kKindClan;
    // The first box means injured-only for the nearby list and show-offline for the others. The
    // clan list needs both, so its injured-only box is the second one. readSetting and save rely
    // on the same mapping.
    m_firstCheckBox =
        Gui::Default::createYellowCheckBox(localizeCopy(nearby ? "Только травмированные" : "Отображать вне игры"));
    m_firstCheckBox->setTarget(this, 0);
    addChild(m_firstCheckBox);
    if (clan) {
        m_secondCheckBox = Gui::Default::createYellowCheckBox(localizeCopy("Только травмированные"));
        m_secondCheckBox->setTarget(this, 0);
        addChild(m_secondCheckBox);
    }
    // Runs after the boxes are made because it uses m_firstCheckBox without a null test; it also
    // appends the level range as the last child.
    readSetting(kind);
}

GUIChatSettingsFrame::~GUIChatSettingsFrame() = default;

std::shared_ptr<GUIChatSettingsFrame> GUIChatSettingsFrame::create(const std::shared_ptr<GUIChatUsersList>& list) {
    auto frame = std::make_shared<GUIChatSettingsFrame>(list);
    frame->init();
    return frame;
}

// Reading, saving and resetting share these names, so after a rename, settings stored under the
// old name would no longer be found. The results are string literals and need no release.
const char* GUIChatSettingsFrame::memberOf(int kind) {
    switch (kind) {
        case GUIChatUsersList::kKindNearby: return "all";
        case GUIChatUsersList::kKindFriends: return "friends";
        case GUIChatUsersList::kKindRaid: return "raid";
        case GUIChatUsersList::kKindParty: return "party";
        case GUIChatUsersList::kKindClan: return "clan";
        default: return nullptr;
    }
}

// Merges the stored member of this kind with the defaults and sets the widgets. With no name or no
// user it returns early, leaving the boxes as created and no range.
void GUIChatSettingsFrame::readSetting(int kind) {
    const char* name = memberOf(kind);
    World* world = World::getInstance();
    UserVO* user = world ? world->getUserVO() : nullptr;
    if (!name || !user) return;
    core::Amf& filters = user->getPlayersTabsFilters();
    // A member that is there gains its missing keys (in memory); a missing member is not written.
    core::Amf* member = filters.isArray() && filters.hasKey(name) ? &filters[name] : nullptr;
    // A stored value that is not an array counts as absent, so the defaults apply.
    if (member && !member->isArray()) member = nullptr;
    chatsettings::Filters values;
    values.levelTo = chatsettings::levelCap();
    const bool ranged = kind == GUIChatUsersList::kKindNearby || kind == GUIChatUsersList::kKindClan;
    if (member) {
        if (ranged) {
            // For example, a clan member holding just levelFrom 5, with a cap of 20, yields the
            // range 5 to 20, injuredOnly false and offline true, and gains the three absent keys.
            values.levelFrom = chatsettings::readKey(*member, "levelFrom", core::Amf(values.levelFrom), true).toInt();
            values.levelTo = chatsettings::readKey(*member, "levelTo", core::Amf(values.levelTo), true).toInt();
            values.injuredOnly = chatsettings::readKey(*member, "injuredOnly", core::Amf(values.injuredOnly), true).toBool();
        }
        if (kind != GUIChatUsersList::kKindNearby)
            values.offline = chatsettings::readKey(*member, "offline", core::Amf(values.offline), true).toBool();
    }
    if (kind == GUIChatUsersList::kKindNearby) {
        m_firstCheckBox->setChecked(values.injuredOnly);
    } else {
        m_firstCheckBox->setChecked(values.offline);
        if (m_secondCheckBox) m_secondCheckBox->setChecked(values.injuredOnly);
    }
    // Friends, raid and party lists end here; their null m_levelFilter is what sends save into its
    // offline-only branch.
    if (!ranged) return;
    m_levelFilter = std::make_shared<GUIFilterLevel>(nullptr);
    m_levelFilter->init();
    m_levelFilter->setMinLevel(values.levelFrom);
    m_levelFilter->setMaxLevel(values.levelTo);
    m_levelFilter->setCaption(localizeCopy("Уровни от/до"));
    addChild(m_levelFilter);
}

void GUIChatSettingsFrame::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender) return;
    const bool save = sender == m_saveButton.get();
    const bool reset = sender == m_resetButton.get();
    // A click sent by a check box matches no button and is dropped here, so a box takes effect at
    // save.
    if (!save && !reset && sender != m_cancelButton.get()) return;
    // Without the list the buttons only close.
    if (const std::shared_ptr<GUIChatUsersList> list = m_usersList.lock()) {
        // this-> is needed because the local flags save and reset hide the methods of the same
        // names. The locked pointer keeps the list alive during the call.
        if (save) this->save(*list);
        if (reset) this->reset(*list);
    }
    // Closing is the last step, so no member is used after the popup is let go.
    Gui::closePopups(Gui::kPopupChatB);
}

void GUIChatSettingsFrame::save(GUIChatUsersList& list) {
    const int kind = list.getKind();
    const char* name = memberOf(kind);
    World* world = World::getInstance();
    UserVO* user = world ? world->getUserVO() : nullptr;
    if (!name || !user || !m_firstCheckBox) return;
    // Built anew on each save, so the stored member has just the keys of its kind: three for
    // nearby, four for clan, one for the rest.
    core::Amf member(core::AmfKind::Array);
    if (m_levelFilter) {
        const int levelFrom = m_levelFilter->getMinLevel();
        // An empty upper field reads 0, which would hide everyone: it means the level cap.
        int levelTo = m_levelFilter->getMaxLevel();
        // With a cap of 20, the fields 5 and 0 are saved as the range 5 to 20.
        if (levelTo <= 0) levelTo = chatsettings::levelCap();
        const bool injuredOnly = (m_secondCheckBox ? m_secondCheckBox : m_firstCheckBox)->isChecked();
        member["levelFrom"] = levelFrom;
        member["levelTo"] = levelTo;
        member["injuredOnly"] = injuredOnly;
        if (kind == GUIChatUsersList::kKindClan) {
            const bool offline = m_firstCheckBox->isChecked();
            member["offline"] = offline;
            list.setClanFilters(levelFrom, levelTo, injuredOnly, offline);
        } else {
            list.setFilters(levelFrom, levelTo, injuredOnly);
        }
    } else {
        const bool offline = m_firstCheckBox->isChecked();
        member["offline"] = offline;
        list.setShowOffline(offline);
    }
    user->setPlayersTabsFilters(name, member);
}

// Neither reads nor updates the widgets; onWidgetEvent closes the popup right afterwards, so their
// old state does not matter.
void GUIChatSettingsFrame::reset(GUIChatUsersList& list) {
    const int kind = list.getKind();
    const char* name = memberOf(kind);
    World* world = World::getInstance();
    UserVO* user = world ? world->getUserVO() : nullptr;
    if (!name || !user) return;
    const chatsettings::Filters defaults{0, chatsettings::levelCap(), false, true};
    core::Amf member(core::AmfKind::Array);
    // The keys match those save writes for the same kind, so readSetting finds a full member
    // either way.
    if (kind == GUIChatUsersList::kKindNearby || kind == GUIChatUsersList::kKindClan) {
        member["levelFrom"] = defaults.levelFrom;
        member["levelTo"] = defaults.levelTo;
        member["injuredOnly"] = defaults.injuredOnly;
    }
    if (kind == GUIChatUsersList::kKindNearby) {
        list.setFilters(defaults.levelFrom, defaults.levelTo, defaults.injuredOnly);
    } else if (kind == GUIChatUsersList::kKindClan) {
        member["offline"] = defaults.offline;
        list.setClanFilters(defaults.levelFrom, defaults.levelTo, defaults.injuredOnly, defaults.offline);
    } else {
        member["offline"] = defaults.offline;
        list.setShowOffline(defaults.offline);
    }
    user->setPlayersTabsFilters(name, member);
}
