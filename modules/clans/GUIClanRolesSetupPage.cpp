/*
 * Shows the clan's ranks as a grid of tiles, two of them fixed, and sends additions, renames and
 * removals through ScriptClient. Such a request does not add or remove a tile itself: the grid
 * follows when the matching role event arrives through Model. The page keeps its tiles by id in
 * m_tiles and by place in m_tileOrder, and both must change together. Each tile also listens to
 * role changes on its own and updates its label and permissions. The page is rebuilt when shown
 * and whenever the player gains or loses the "rights" permission.
 */
#include "modules/clans/GUIClanRolesSetupPage.h"

#include <algorithm>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/GUIPermissionsList.h"
#include "modules/main_screen/MainGUI.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kRanksRoleId = 0;
constexpr PropertyBag::Field kRanksRoleTitle = 1;
constexpr PropertyBag::Field kRanksRolePermissions = 2;
// An index into the clan access records, not into a rank, which is why it may equal the index of
// the rank id.
constexpr PropertyBag::Field kRanksAccessCode = 0;
constexpr int kRanksUiClick = 310;
// The two fixed tiles count too, which leaves 14 places for the clan's own ranks. The alert in
// onAddRankClicked repeats the number in its text.
constexpr int kRanksMaxTiles = 16;
const char* const kRanksBodyTileset = "static/data/gui/tilesets/general/buttons/btn_yellow_gradient_";
const char* const kRanksSelectedTileset = "static/data/gui/tilesets/general/buttons/btn_light_green_";
const char* const kRanksRemoveIcon = "static/data/gui/icons/preset_remove.png";
const char* const kRanksRenameIcon = "static/data/gui/icons/preset_rename.png";
// Used for subscribing and for unsubscribing alike, so the two cannot drift apart.
const int kRanksPageEvents[] = {BusEvent::kClanMemberChanged, BusEvent::kClanRoleRemoved, BusEvent::kClanRoleChanged};

UserVO* ranksPlayerRanks() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

std::shared_ptr<MainGUI> ranksScreenRanks() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

// Returns a copy, so callers can loop over it without depending on later changes to the clan.
// Without a user or a clan it is empty and such loops do nothing.
AmfMap<ClanRole> clanRanksRanks() {
    const UserVO* user = ranksPlayerRanks();
    const ClanVO* clan = user ? user->getClan() : nullptr;
    return clan ? clan->getRoles() : AmfMap<ClanRole>();
}

void alertRanks(const std::string& text, std::list<GUIAlertButtonWithTag> buttons) {
    if (auto gui = ranksScreenRanks()) gui->showAlert(localize("Внимание"), localize(std::string(text)), buttons, false, true, nullptr);
}

// Gives null for a missing key and also for a value of another type, because the pointer form of
// any_cast does not throw. The stored type has to match exactly. The result points into the params
// and is valid only as long as they are.
template <class T>
const T* paramRanks(const EventParams& params, const char* key) {
    auto it = params.find(key);
    return it == params.end() ? nullptr : boost::any_cast<T>(&it->second);
}

}  // namespace

// ---- tile ----------------------------------------------------------------------------------------

GUIClanRole::GUIClanRole(const ClanRole& rank, int width, bool fixed) : m_fixed(fixed), m_rank(rank) {
    setSize(width, 0);
    Model::getInstance()->addListener(BusEvent::kClanRoleChanged, this);
    m_body = GUIFrame::create(width, 0);
    // Decoration 0 is the normal face and 1 the selected one. Both stay attached, and setSelected
    // only switches which of them is visible.
    auto face = Tileset::create(0, kRanksBodyTileset, 8);
    if (face) m_body->addDecoration(face);
    if (auto selected = Tileset::create(1, kRanksSelectedTileset, 8)) m_body->addDecoration(selected);
    m_body->setHeight(face ? face->getBordersHeight() : S(60.f));
    m_body->hideDecoration(1);
    m_body->setLayout(kLayoutHorizontal, S(4.f));
    m_body->setPadding(S(16.f), 0, S(16.f), 0);
    int reserved = 0;
    // A fixed tile gets neither buttons nor a target for its caption, so it can be neither renamed
    // nor removed and opens no permissions popup.
    if (!fixed) {
        m_removeButton = GUISpriteButton::create(kRanksRemoveIcon);
        m_renameButton = GUISpriteButton::create(kRanksRenameIcon);
        for (const auto& button : {m_removeButton, m_renameButton}) {
            button->setTarget(this, 0);
            button->setScreenScale(1.5f);
        }
        m_body->addChild(m_removeButton, 0.f, 1);
        m_body->addChild(m_renameButton, 0.f, 3);
        reserved = m_removeButton->getWidth() + m_renameButton->getWidth() + 2 * m_body->getSpacing();
    }
    // The caption takes what the buttons leave: with an inner width of 400, two buttons of 40 and
    // a spacing of 4, 88 is reserved and 312 remains. A fixed tile keeps the full 400, and a very
    // narrow one stops at 0.
    m_captionArea = GUIFrame::create(std::max(0, m_body->getInnerWidth() - reserved), m_body->getInnerHeight());
    m_captionArea->setLayout(kLayoutHorizontal, 0);
    m_captionArea->setLayoutAlign(kAlignLeft | kAlignCenterY);
    if (!fixed) m_captionArea->setTarget(this, 0);
    m_titleLabel = GUILabel::create(m_rank.m_fields.getString(kRanksRoleTitle), Gui::getNormalBoldFontPath(),
                                    m_captionArea->getInnerWidth(), 0, true);
    m_titleLabel->setColor(Gui::getNamedColor("title"));
    m_captionArea->addChild(m_titleLabel);
    m_captionArea->updateLayout();
    m_body->addChild(m_captionArea, 0.f, 4);
    m_body->updateLayout();
    // The tile is S(20) higher than its body, and the centred alignment splits that into equal
    // gaps above and below.
    setHeight(S(20.f) + m_body->getHeight());
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    setLayout(kLayoutHorizontal, 0);
    addChild(m_body);
    updateLayout();
}

// Model keeps running after a tile is gone, so the tile has to take itself off the event.
GUIClanRole::~GUIClanRole() { Model::getInstance()->removeListener(BusEvent::kClanRoleChanged, this); }

// For callbacks that may run after the tile has been removed, such as those of an alert or a
// popup: they lock the pointer and do nothing if it is empty. The tile must already be owned by a
// shared pointer, so this is not for use in the constructor.
std::weak_ptr<GUIClanRole> GUIClanRole::weakSelf() {
    return std::static_pointer_cast<GUIClanRole>(getSharedPtr());
}

void GUIClanRole::setSelected(bool on) {
    // Asking for true on a selected tile turns it off: two calls with true in a row end
    // unselected. False gives unselected from either state.
    m_selected = on && !m_selected;
    if (m_selected) {
        m_body->hideDecoration(0);
        m_body->showDecoration(1);
    } else {
        m_body->hideDecoration(1);
        m_body->showDecoration(0);
    }
}

void GUIClanRole::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kClanRoleChanged) {
        const std::string* id = paramRanks<std::string>(params, "id");
        const std::string* title = paramRanks<std::string>(params, "title");
        const AmfMap<bool>* permissions = paramRanks<AmfMap<bool>>(params, "permissions");
        // The event goes to all tiles, so each one picks out its own id. An event lacking one of
        // the three values is ignored here.
        if (id && title && permissions && *id == m_rank.m_fields.getString(kRanksRoleId)) {
            // An open popup was created from the previous permissions, so it is closed before they
            // change.
            Gui::closePopups(Gui::kPopupClanRole);
            AmfMap<bool> merged = m_rank.m_fields.count(kRanksRolePermissions)
                                      ? m_rank.m_fields.get<AmfMap<bool>>(kRanksRolePermissions)
                                      : AmfMap<bool>();
            // Received values win and the others stay: {a: true, b: false} with {b: true} received
            // becomes {a: true, b: true}.
            for (const auto& entry : *permissions) merged[entry.first] = entry.second;
            m_rank.m_fields[kRanksRolePermissions] = merged;
            // Only the label takes the title here; the title inside m_rank is written by onRenamed
            // or by the page through rank().
            m_titleLabel->setText(*title);
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIClanRole::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kRanksUiClick || !sender) return;
    // The buttons are null on a fixed tile, hence the checks. Removing closes the rename window
    // and the popup first, so neither stays open for a rank that is about to go.
    if (m_removeButton && sender == m_removeButton.get()) {
        if (auto gui = ranksScreenRanks()) gui->closeModule("renameWindow");
        Gui::closePopups(Gui::kPopupClanRole);
        setSelected(false);
        confirmRemove();
    } else if (m_renameButton && sender == m_renameButton.get()) {
        Gui::closePopups(Gui::kPopupClanRole);
        setSelected(false);
        openRenameWindow();
    } else if (m_captionArea && sender == m_captionArea.get()) {
        togglePermissionsPopup();
    }
}

// Nothing is sent until the player confirms. By then the tile may be gone, in which case the
// answer has no effect.
void GUIClanRole::confirmRemove() {
    std::weak_ptr<GUIClanRole> self = weakSelf();
    alertRanks("Вы уверены, что хотите удалить это звание? Все носители этого звания станут новичками.",
          {GUIAlertButtonWithTag(
               [self] {
                   auto tile = self.lock();
                   if (!tile) return;
                   // Keeps the player from asking for the same removal again while the request is
                   // under way. The tile itself disappears when the page handles kClanRoleRemoved.
                   if (tile->m_removeButton) tile->m_removeButton->setInteractive(false);
                   ScriptClient::removeClanRole(tile->m_rank.m_fields.getString(kRanksRoleId));
               },
               localize("Да"), "Green", 0),
           GUIAlertButtonWithTag(nullptr, localize("Нет"), "Red", 0)});
}

void GUIClanRole::openRenameWindow() {
    auto gui = ranksScreenRanks();
    if (!gui) return;
    std::weak_ptr<GUIClanRole> self = weakSelf();
    gui->openModule("renameWindow",
                    {{"name", m_rank.m_fields.getString(kRanksRoleTitle)},
                     {"title", localize("Переименование звания")},
                     {"callback", std::function<void(const std::string&)>([self](const std::string& title) {
                          if (auto tile = self.lock()) tile->onRenamed(title);
                      })}});
}

// Compares the title with the clan's ranks before anything is stored or sent. A match closes the
// rename window, shows the alert and leaves m_rank untouched.
void GUIClanRole::onRenamed(const std::string& title) {
    for (const auto& entry : clanRanksRanks()) {
        if (entry.second.m_fields.getString(kRanksRoleTitle) != title) continue;
        if (auto gui = ranksScreenRanks()) gui->closeModule("renameWindow");
        std::weak_ptr<GUIClanRole> self = weakSelf();
        alertRanks("В клане уже есть звание с таким названием.",
              {GUIAlertButtonWithTag(
                  [self] {
                      // The reopening is queued instead of being done inside the alert's own
                      // button action. The tile is looked up only when the queued task runs, as it
                      // may have been removed in between.
                      MainThreadQueue::getInstance()->post([self] {
                          if (auto tile = self.lock()) tile->openRenameWindow();
                      });
                  },
                  localize("Ок"), "Green", 0)});
        return;
    }
    // Stored at once, while the label waits for kClanRoleChanged to bring the title back.
    m_rank.m_fields[kRanksRoleTitle] = title;
    // The request carries title and permissions together, so a rename passes the tile's current
    // permissions along.
    const AmfMap<bool> permissions = m_rank.m_fields.count(kRanksRolePermissions)
                                         ? m_rank.m_fields.get<AmfMap<bool>>(kRanksRolePermissions)
                                         : AmfMap<bool>();
    ScriptClient::editClanRole(m_rank.m_fields.getString(kRanksRoleId), title,
                               std::map<std::string, bool>(permissions.begin(), permissions.end()));
}

void GUIClanRole::togglePermissionsPopup() {
    auto gui = ranksScreenRanks();
    if (!gui) return;
    auto editor = std::make_shared<GUIPermissionsList>(m_rank, getWidth());
    editor->init();
    m_editor = editor;
    PopupRequest request(Gui::kPopupClanRole, editor, getSharedPtr());
    request.releaseTextInput = true;
    std::weak_ptr<GUIClanRole> self = weakSelf();
    // The close action holds the editor strongly, so the editor lives at least as long as the
    // action, but holds the tile weakly, so an open popup does not keep a removed tile alive.
    request.onCloseAction = [editor, self] {
        if (auto tile = self.lock()) tile->setSelected(false);
    };
    // The tile lights up only if showPopup reports success; the close action above takes the
    // highlight off again.
    setSelected(gui->showPopup(request));
}

// ---- page ----------------------------------------------------------------------------------------

GUIClanRolesSetupPage::GUIClanRolesSetupPage(const std::string& icon, const std::string& title,
                                             const cocos2d::CCSize& size,
                                             const std::shared_ptr<GUIPropertySheet>& sheet)
    : GUIClanPage(icon, title, size.width, size.height, sheet, "Звания", "window_clan_rank") {
    setLayout(kLayoutVertical, 0);
}

GUIClanRolesSetupPage::~GUIClanRolesSetupPage() {
    // Covers a page destroyed while still shown, before onPageHidden could unsubscribe it.
    for (int id : kRanksPageEvents) Model::getInstance()->removeListener(id, this);
}

void GUIClanRolesSetupPage::onPageShown() {
    const UserVO* user = ranksPlayerRanks();
    // Decided before rebuild, which chooses between the grid and a message by this flag. A missing
    // user counts as having no right.
    m_readOnly = !(user && user->hasClanPermission("rights"));
    rebuild();
    GUIClanPage::onPageShown();
    // The flag keeps a second show without a hide in between from subscribing twice.
    if (!m_shown)
        for (int id : kRanksPageEvents) Model::getInstance()->addListener(id, this);
    m_shown = true;
}

void GUIClanRolesSetupPage::onPageHidden() {
    // The popup and the rename window belong to a tile, so they are closed before clear drops the
    // tiles.
    Gui::closePopups(Gui::kPopupClanRole);
    if (auto gui = ranksScreenRanks()) gui->closeModule("renameWindow");
    clear();
    for (int id : kRanksPageEvents) Model::getInstance()->removeListener(id, this);
    m_shown = false;
}

// Drops the children together with the pointers to them. A null m_list afterwards tells
// addOrUpdateRank that there is no grid to fill.
void GUIClanRolesSetupPage::clear() {
    removeAllChildren(true);
    m_accessNames.clear();
    m_tiles.clear();
    m_tileOrder.clear();
    m_addButton.reset();
    m_list.reset();
    m_grid.reset();
    m_message.reset();
}

void GUIClanRolesSetupPage::showMessage(const std::string& text) {
    m_message = GUILabel::create(localize(std::string(text)), Gui::getLargeBoldFontPath(), 0, 0, false);
    m_message->setColor(Gui::getNamedColor("title"));
    addChild(m_message);
    // Centres the message; rebuild sets the alignment back to the top when it builds the grid.
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    updateLayout();
}

void GUIClanRolesSetupPage::rebuild() {
    clear();
    const UserVO* user = ranksPlayerRanks();
    // Both early exits leave only a message on the page, with no list, grid or add button.
    if (!user || user->getClanId() == 0) return showMessage("Вы не состоите в клане");
    if (m_readOnly) return showMessage("У вас недостаточно полномочий для просмотра этой страницы");
    setLayoutAlign(kAlignCenterX | kAlignTop);
    // Needs no null check: a user was found above, and ranksPlayerRanks finds one only through an
    // existing world.
    World* world = World::getInstance();
    for (const auto& entry : world->getClanAccesses()) {
        const int code = entry.second.m_fields.getInt(kRanksAccessCode);
        // These names are the keys of the permission maps, here and in makeDefaultPermissions, so
        // they are collected before any rank is added.
        m_accessNames[code] = world->getClanConstName("access", code);
    }
    const AmfMap<ClanRole> ranks = clanRanksRanks();
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(getInnerWidth(), getInnerHeight());
    m_list->setPadding(S(40.f), S(40.f), S(40.f), S(40.f));
    m_grid = GUIFrame::create(m_list->getItemWidth(), m_list->getItemHeight());
    m_grid->setAutoHeight(true);
    m_grid->setLayout(kLayoutGrid, S(20.f));
    m_grid->setLayoutAlign(kAlignLeft | kAlignTop);
    m_addButton = Gui::Default::createLightGreenTextButton(localize("Добавить звание"), [this] { onAddRankClicked(); });

    ClanRole leader;
    leader.m_fields[kRanksRoleId] = std::string("ClanLeader");
    leader.m_fields[kRanksRoleTitle] = localize("Глава клана");
    addOrUpdateRank(leader, true, 0);
    ClanRole newbie;
    newbie.m_fields[kRanksRoleId] = std::string("Newbie");
    newbie.m_fields[kRanksRoleTitle] = localize("Новичок");
    // Position 0 pushes the leader back, so the order is now newbie, leader. Each clan rank then
    // goes in just before the last tile: A gives newbie, A, leader, and B gives newbie, A, B,
    // leader.
    addOrUpdateRank(newbie, true, 0);
    for (const auto& entry : ranks) {
        ClanRole rank = entry.second;
        AmfMap<bool> permissions =
            rank.m_fields.count(kRanksRolePermissions) ? rank.m_fields.get<AmfMap<bool>>(kRanksRolePermissions) : AmfMap<bool>();
        // emplace leaves existing entries alone: a permission already set to true stays true, and
        // a name the rank lacks is added as false.
        for (const auto& [code, name] : m_accessNames) permissions.emplace(name, false);
        rank.m_fields[kRanksRolePermissions] = permissions;
        addOrUpdateRank(rank, m_readOnly, static_cast<int>(m_tileOrder.size()) - 1);
    }
    m_grid->updateLayout();
    m_list->addItem(m_grid);
    m_list->addItem(m_addButton);
    m_list->relayout();
    addChild(m_list);
    updateLayout();
}

// Makes each tile's order equal to its index. Inserting at 1 among the orders 0, 1 leaves two
// tiles with order 1 until this turns them into 0, 1, 2, so it has to run before the grid is laid
// out.
void GUIClanRolesSetupPage::renumber() {
    for (std::size_t i = 0; i < m_tileOrder.size(); ++i) m_tileOrder[i]->setOrder(static_cast<int>(i));
}

// A rank whose id already has a tile is updated in place, and then fixed and position have no
// effect. Otherwise a new tile is inserted. Without a list, as on a message page, the call does
// nothing.
void GUIClanRolesSetupPage::addOrUpdateRank(const ClanRole& rank, bool fixed, int position) {
    if (!m_list) return;
    const std::string& id = rank.m_fields.getString(kRanksRoleId);
    for (const auto& tile : m_tileOrder) {
        if (tile->getRank().m_fields.getString(kRanksRoleId) != id) continue;
        // Skips assigning the rank to itself when the caller passes the tile's own.
        if (&tile->getRank() != &rank) tile->rank() = rank;
        tile->getTitleLabel()->setText(rank.m_fields.getString(kRanksRoleTitle));
        return;
    }
    // The insertion below needs an index within the vector: with three tiles, 9 becomes 3 and -1
    // becomes 0.
    const int clamped = std::max(0, std::min(position, static_cast<int>(m_tileOrder.size())));
    // A full grid takes no new tile, but ranks that already have one were still updated above.
    if (m_grid->getChildCount() >= kRanksMaxTiles) return;
    // Sized for two tiles in a row: if S(20) is 20 and the grid is 800 wide, each gets 380, and
    // two with the spacing between them take 780.
    auto tile = std::make_shared<GUIClanRole>(rank, m_grid->getWidth() / 2 - S(20.f), fixed);
    tile->init();
    m_grid->addChild(tile, 0.f, clamped);
    m_tiles.emplace(id, tile);
    m_tileOrder.insert(m_tileOrder.begin() + clamped, tile);
    renumber();
    m_grid->updateLayout();
    if (m_list) m_list->relayout();
}

// An unknown id is ignored, which also covers a rank that a rebuild has already dropped.
void GUIClanRolesSetupPage::removeRank(const std::string& id) {
    auto it = m_tiles.find(id);
    if (it == m_tiles.end()) return;
    // This copy keeps the tile alive after the grid lets go of it, since the search in m_tileOrder
    // below still needs it.
    auto tile = it->second;
    if (GUIFrame* parent = tile->getParentFrame()) parent->removeChild(std::shared_ptr<GUIWidget>(tile), true);
    // Must come before the tile is erased from m_tiles: the size is still 16 here, which shows
    // that this removal frees the first place.
    if (m_tiles.size() == static_cast<std::size_t>(kRanksMaxTiles) && m_addButton) m_addButton->setInteractive(true);
    m_tileOrder.erase(std::remove(m_tileOrder.begin(), m_tileOrder.end(), tile), m_tileOrder.end());
    m_tiles.erase(it);
    renumber();
    if (m_grid) m_grid->updateLayout();
    if (m_list) m_list->relayout();
}

// Rebuilds only when the right has really changed, and returns the current right so that onEvent
// touches single tiles only for a player who may edit.
bool GUIClanRolesSetupPage::refreshRights() {
    const UserVO* user = ranksPlayerRanks();
    const bool rights = user && user->hasClanPermission("rights");
    if (m_readOnly && rights) {
        m_readOnly = false;
        rebuild();
    } else if (!m_readOnly && !rights) {
        m_readOnly = true;
        rebuild();
    }
    return rights;
}

// Names every access collected by rebuild and grants none of them.
std::map<std::string, bool> GUIClanRolesSetupPage::makeDefaultPermissions() const {
    std::map<std::string, bool> out;
    for (const auto& [code, name] : m_accessNames) out[name] = false;
    return out;
}

// Tries the plain title first, then adds rising numbers. If "Новое звание" and "Новое звание 1"
// are taken, the result is "Новое звание 2". The loop ends because the copied rank list is finite.
std::string GUIClanRolesSetupPage::makeNewRankTitle() {
    static const std::string base = localize("Новое звание");
    const AmfMap<ClanRole> ranks = clanRanksRanks();
    auto taken = [&ranks](const std::string& title) {
        for (const auto& entry : ranks)
            if (entry.second.m_fields.getString(kRanksRoleTitle) == title) return true;
        return false;
    };
    std::string candidate = base;
    int counter = 0;
    while (taken(candidate)) candidate = formatString("%s %d", base, ++counter);
    return candidate;
}

void GUIClanRolesSetupPage::onAddRankClicked() {
    if (m_tiles.size() >= static_cast<std::size_t>(kRanksMaxTiles)) {
        alertRanks("Максимальное число званий в клане равно 16-и!", {GUIAlertButtonWithTag(nullptr, localize("Ок"), "Green", 0)});
        return;
    }
    // Blocks another request until the role event arrives and onEvent wakes the button again. The
    // new tile, too, appears only with that event.
    if (m_addButton) m_addButton->setInteractive(false);
    ScriptClient::editClanRole("", makeNewRankTitle(), makeDefaultPermissions());
}

void GUIClanRolesSetupPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kClanMemberChanged:
            // A member change may concern the player's own rights; a rebuild, if one is needed, is
            // all there is to do, so the result is not used.
            refreshRights();
            break;
        case BusEvent::kClanRoleRemoved:
            // The rights come first because losing them replaces the grid with a message. If they
            // were just gained, the grid is fresh and the tile may already be missing, which
            // removeRank accepts.
            if (refreshRights())
                if (const std::string* id = paramRanks<std::string>(params, "id")) removeRank(*id);
            break;
        case BusEvent::kClanRoleChanged:
            if (refreshRights()) {
                const std::string* id = paramRanks<std::string>(params, "id");
                const std::string* title = paramRanks<std::string>(params, "title");
                const AmfMap<bool>* received = paramRanks<AmfMap<bool>>(params, "permissions");
                // An incomplete event changes no tile, but the break leads out of the switch, so
                // the base class still receives it.
                if (!id || !title || !received) break;
                AmfMap<bool> permissions = *received;
                // Fills the gaps with false, as rebuild does, so that a rank from an event names
                // the same permissions as one from the clan data.
                for (const auto& [code, name] : m_accessNames) permissions.emplace(name, false);
                ClanRole rank;
                rank.m_fields[kRanksRoleId] = *id;
                rank.m_fields[kRanksRoleTitle] = *title;
                rank.m_fields[kRanksRolePermissions] = permissions;
                // The place before the last keeps the leader's tile at the end of the order. A
                // known rank stays where it is and only takes the new data.
                addOrUpdateRank(rank, m_readOnly, static_cast<int>(m_tileOrder.size()) - 1);
                if (m_addButton && !m_addButton->isInteractive()) m_addButton->setInteractive(true);
            }
            break;
        default:
            break;
    }
    GUIClanPage::onEvent(eventId, sender, params);
}
