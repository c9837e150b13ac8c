/*
 * Lets the player edit one rank's accesses on a private copy and sends the result only after a
 * confirmation. The constructor builds the frame, the two buttons and an empty list; init then
 * fills the list with one row per access, so it must run once the editor is held by a shared
 * pointer. A click on a row goes through toggle, which rewrites the access map in the editor's
 * rank and marks the editor changed. Saving reads that same map back, so the rows themselves are
 * never consulted.
 */
#include "modules/clans/GUIPermissionsList.h"

#include "core/events/BusEventIds.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// The first three index a rank record and the last two an access record; both numberings start at
// 0, so they must not be mixed.
constexpr PropertyBag::Field kPermRoleId = 0;
constexpr PropertyBag::Field kPermRoleTitle = 1;
constexpr PropertyBag::Field kPermRolePermissions = 2;
constexpr PropertyBag::Field kPermAccessCode = 0;
constexpr PropertyBag::Field kPermAccessTitle = 2;
const char* const kPermPanel = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";

// Returns a copy, and an empty map when the rank carries no permissions, so changes to the result
// must be written back to the rank.
AmfMap<bool> permissionsOfPerm(const ClanRole& rank) {
    return rank.m_fields.count(kPermRolePermissions) ? rank.m_fields.get<AmfMap<bool>>(kPermRolePermissions) : AmfMap<bool>();
}

}  // namespace

// Scans linearly, turning each record's numeric code into its constant name before comparing,
// because the rank's map is keyed by name and not by code.
std::string GUIPermissionsList::accessTitle(const std::string& name) {
    World* world = World::getInstance();
    for (const auto& entry : world->getClanAccesses())
        if (world->getClanConstName("access", entry.second.m_fields.getInt(kPermAccessCode)) == name)
            return entry.second.m_fields.getString(kPermAccessTitle);
    return localize("Неизвестное название");
}

GUIPermissionsList::GUIPermissionsList(const ClanRole& rank, int width) : m_rank(rank) {
    setSize(width, 0);
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(20.f));
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    m_list = GUIListPanel::create(false, false);
    // The paddings must already be set here, since the row width is what they leave of the full
    // width.
    const int rowWidth = width - getPaddingLeft() - getPaddingRight();
    m_list->setSize(rowWidth, S(540.f));
    auto buttons = GUIFrame::createAutoSized();
    buttons->setLayout(kLayoutHorizontal, 0);
    buttons->setLayoutAlign(kAlignLeft | kAlignTop);
    m_saveButton = Gui::Default::createLightGreenTextButton(localize("Сохранить"), [this] { onSaveClicked(); });
    m_cancelButton = Gui::Default::createLightRedTextButton(localize("Отменить"), [this] { onCancelClicked(); });
    // Left to right in adding order.
    buttons->addChild(m_saveButton, 0.f, 0);
    buttons->addChild(m_cancelButton, 0.f, 0);
    buttons->updateLayout();
    addChild(buttons);
    addChild(m_list);
    if (auto panel = Tileset::create(0, kPermPanel, 8)) addDecoration(panel);
}

GUIPermissionsList::~GUIPermissionsList() = default;

void GUIPermissionsList::init() {
    GUIFrame::init();
    // Rows get a weak pointer because the editor owns them; a strong one would form a cycle and
    // neither side would be freed.
    std::weak_ptr<GUIPermissionsList> self = std::static_pointer_cast<GUIPermissionsList>(getSharedPtr());
    const int rowWidth = getWidth() - getPaddingLeft() - getPaddingRight();
    // AmfMap: ascending access name.
    for (const auto& [access, granted] : permissionsOfPerm(m_rank)) {
        auto row = GUIPermission::create(self, accessTitle(access), access, granted, rowWidth);
        m_list->addItem(row);
        m_rows.push_back(row);
    }
    m_list->relayout();
    updateLayout();
}

// With nothing changed the popup just closes, without a question or a command. The flag records
// that a box was flipped, not that the map differs: flipping one box twice still leads to the
// question.
void GUIPermissionsList::onSaveClicked() {
    if (!m_changed) {
        Gui::closePopups(Gui::kPopupClanRole);
        return;
    }
    World* world = World::getInstance();
    auto gui = world ? world->getMainGUI() : nullptr;
    if (!gui) return;
    // The alert can outlive the editor, so its action holds it weakly and "Да" does nothing once
    // the editor is gone.
    std::weak_ptr<GUIPermissionsList> editor =
        std::static_pointer_cast<GUIPermissionsList>(getSharedPtr());
    gui->showAlert(localize("Внимание"), localize("Сохранить изменения разрешений для этого звания?"),
                   {GUIAlertButtonWithTag(
                        [editor] {
                            if (auto self = editor.lock()) self->save();
                        },
                        localize("Да"), "Green", 0),
                    GUIAlertButtonWithTag(nullptr, localize("Нет"), "Red", 0)},
                   false, true, nullptr);
}

void GUIPermissionsList::save() {
    // The complete map goes out, untouched accesses included, together with the rank's id and
    // title.
    const AmfMap<bool> permissions = permissionsOfPerm(m_rank);
    ScriptClient::editClanRole(m_rank.m_fields.getString(kPermRoleId), m_rank.m_fields.getString(kPermRoleTitle),
                               std::map<std::string, bool>(permissions.begin(), permissions.end()));
    // Closing the popup may drop its hold on the editor; the pointer locked in the alert's action
    // keeps the object alive for the flag reset that follows.
    Gui::closePopups(Gui::kPopupClanRole);
    m_changed = false;
}

void GUIPermissionsList::onCancelClicked() { Gui::closePopups(Gui::kPopupClanRole); }

GUIPermission::GUIPermission(const std::weak_ptr<GUIPermissionsList>& editor, const std::string& caption,
                             std::string access, bool granted, int width)
    : m_editor(editor), m_access(std::move(access)) {
    setSize(width, 0);
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignRight);
    setAutoHeight(true);
    m_checkBox = Gui::Default::createYellowCheckBox(caption);
    // Automatic width is switched off first so that the caption's length does not override the row
    // width set next.
    m_checkBox->setAutoWidth(false);
    m_checkBox->setWidth(width);
    m_checkBox->setChecked(granted);
    addChild(m_checkBox);
    updateLayout();
}

std::shared_ptr<GUIPermission> GUIPermission::create(const std::weak_ptr<GUIPermissionsList>& editor,
                                                     const std::string& caption, const std::string& access,
                                                     bool granted, int width) {
    auto row = std::make_shared<GUIPermission>(editor, caption, access, granted, width);
    row->init();
    // The action is attached here and not in the constructor because it needs a weak pointer to
    // the finished row. A strong capture would make the row, its check box and the action keep
    // each other alive.
    std::weak_ptr<GUIPermission> weakRow = row;
    row->m_checkBox->setAction([weakRow] {
        if (auto self = weakRow.lock()) self->toggle();
    });
    return row;
}

GUIPermission::~GUIPermission() = default;

void GUIPermission::toggle() {
    if (!m_checkBox) return;
    const bool next = !m_checkBox->isChecked();
    m_checkBox->setChecked(next);
    // Without an editor the box has still flipped, but there is no rank left to note it in.
    auto editor = m_editor.lock();
    if (!editor) return;
    // The map is copied, altered and stored back whole. For {except: true, rights: false}, a click
    // on the "rights" row stores {except: true, rights: true}.
    AmfMap<bool> permissions = permissionsOfPerm(editor->getRank());
    permissions[m_access] = next;
    editor->rank().m_fields[kPermRolePermissions] = permissions;
    editor->markChanged();
}
