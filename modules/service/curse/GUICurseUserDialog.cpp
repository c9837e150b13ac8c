/*
 * Lists the items in the player's bag that match the world's curse records and casts the one
 * pressed on another user. openFor stores the target and chooses between machinoids and the other
 * curses, and onOpen then builds the contents from that state. The header and grid frames live as
 * long as the dialog, while their children are replaced by each rebuild and dropped on close. A
 * press on a cell comes back through onWidgetEvent, which passes the item's id and the target's
 * nick to ScriptClient and closes the window.
 */
#include "modules/service/curse/GUICurseUserDialog.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/item_cells/GUIItemCell.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "data/AchievementToItemRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// These numbers index the fields of different record types, so the 2 of the nick and the 2 of the
// order are unrelated.
constexpr PropertyBag::Field kCurseNickField = 2;      // BaseUser "nick"
constexpr PropertyBag::Field kCurseRecordTpl = 1;      // "curses" "itemTplId"
constexpr PropertyBag::Field kCurseRecordOrder = 2;    // "curses" "order"
constexpr PropertyBag::Field kCurseTplKind = 15;       // ItemTpl "kindId"
constexpr std::uint32_t kCurseAlignSections = 17;      // centred across, from the top
constexpr std::uint32_t kCurseAlignDialog = 3;         // centred
constexpr int kCursePressCode = 310;
constexpr int kCurseRowLength = 5;
constexpr const char* kCurseCellBackground = "static/data/gui/userInfo/cellBig.png";

// Makes an empty frame that grows with its children; the spacing is given in unscaled units and
// converted here.
std::shared_ptr<GUIFrame> curseSection(bool horizontal, int spacing) {
    auto frame = GUIFrame::create();
    frame->setLayout(horizontal ? GUIFrame::kLayoutHorizontal : GUIFrame::kLayoutVertical, S(static_cast<float>(spacing)));
    frame->setLayoutAlign(kCurseAlignSections);
    frame->setAutoHeight(true);
    frame->setAutoWidth(true);
    return frame;
}

// Both pointers are borrowed, from the user's bag and from the world's curses, so a candidate must
// not outlive the rebuild that collected it.
struct CurseCandidate {
    const ItemData* item;
    const Curse* record;  // the last record of the item's template; null when none
};

}  // namespace

GUICurseUserDialog::GUICurseUserDialog()
    : RecordableWindow<GUIWindow2>("GUICurseUserDialog", "curseUserDialog", 1, 0) {
    setSize(S(800.f), S(1000.f));
    m_grid = curseSection(false, 10);
    m_grid->setPadding(S(40.f), S(0.f), S(40.f), S(20.f));
    m_header = curseSection(false, 20);
    m_header->setPadding(S(20.f), S(20.f), S(20.f), S(0.f));
    // A vertical frame stacks upwards: the header stands above the grid.
    addChild(m_grid);
    addChild(m_header);
    setLayout(kLayoutVertical, S(20.f));
    setLayoutAlign(kCurseAlignDialog);
    setAutoHeight(true);
    setAutoWidth(true);
}

GUICurseUserDialog::~GUICurseUserDialog() {
    m_header.reset();
    m_grid.reset();
    m_user = PropertyBag();
}

// The target and the mode are stored before open(), because onOpen builds the list from them.
void GUICurseUserDialog::openFor(const PropertyBag& user, bool machinoids) {
    m_user = user;
    m_machinoids = machinoids;
    logCall("openFor", user.getString(kCurseNickField) + "," + arg(machinoids));
    open();
}

// Rebuilds for the same target and mode, for instance after the bag has changed.
void GUICurseUserDialog::refresh() {
    logCall("refresh");
    rebuild();
}

void GUICurseUserDialog::rebuild() {
    // onClose switches the automatic size off, so it has to be switched on again before the new
    // contents are laid out.
    setAutoHeight(true);
    setAutoWidth(true);
    setTitle(localize(std::string(m_machinoids ? "Машинойды" : "Заклятия порчи")), 1);

    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    const auto& curses = world->getCurses();
    std::vector<CurseCandidate> candidates;
    // Without a user the candidates stay empty, and the window shows its title and header over an
    // empty grid.
    if (user) {
        for (const auto& entry : curses) {
            const int tplId = entry.second.m_fields.getInt(kCurseRecordTpl);
            // The first stack of the template that lies in the bag, wherever other stacks lie.
            const ItemData* item = user->getBag().findByTemplateInPlace(tplId, "bag");
            if (!item || item->getPlace("bag") <= 0) continue;
            const ItemTpl* tpl = world->getItemTpl(tplId);
            // An item whose template is not found counts as no machinoid and is therefore listed
            // among the curses.
            const bool machinoid = tpl && user->isMechanoidKind(tpl->m_fields.getInt(kCurseTplKind));
            if (machinoid != m_machinoids) continue;
            const Curse* record = nullptr;
            // The search runs on after a match, so the last record of a template decides its
            // order.
            for (const auto& other : curses)
                if (other.second.m_fields.getInt(kCurseRecordTpl) == tplId) record = &other.second;
            candidates.push_back({item, record});
        }
    }
    // Equal orders compare the expiry strictly ("earlier than"): a sort needs a strict order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const CurseCandidate& a, const CurseCandidate& b) {
        if (!a.record || !b.record) return false;
        // The lower order comes first, then the earlier expiry, and full ties keep the order of
        // the curse records. Candidates with order and expiry (1, 50), (2, 10), (1, 20) come out
        // as (1, 20), (1, 50), (2, 10).
        const double orderA = a.record->m_fields.getDouble(kCurseRecordOrder);
        const double orderB = b.record->m_fields.getDouble(kCurseRecordOrder);
        if (orderA != orderB) return orderA < orderB;
        return a.item->getExpireTime() < b.item->getExpireTime();
    });

    // Only the children go; the two frames stay attached to the dialog and are filled again below.
    m_grid->removeAllChildren(true);
    m_header->removeAllChildren(true);
    m_listedIds.clear();
    std::shared_ptr<GUIFrame> row;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // Starts a row at indices 0, 5, 10 and so on: twelve candidates give rows of 5, 5 and 2,
        // and none gives no row at all.
        if (i % kCurseRowLength == 0) {
            row = curseSection(true, 10);
            m_grid->addChild(row, 0.f, static_cast<int>(m_grid->getChildren().size()));
        }
        const ItemData& item = *candidates[i].item;
        auto cell = GUIItemCell::create(kCurseCellBackground, "bag", Gui::getItemInfoOverlayPath());
        cell->setItemData(item, item.getPlace("bag"), 0.f);
        cell->setActionMask(64);
        // The dialog has to be the cell's target, since the press is handled in its onWidgetEvent.
        cell->setTarget(this, 0);
        row->addChild(cell, 0.f, 0);
        // The ids are kept in the order of the cells.
        m_listedIds.push_back(item.getId());
    }

    const char* instruction = m_machinoids
                                  ? "Выберите машинойда, которого хотите натравить на другого игрока"
                                  : "Выберите нужный тип порчи, нажав на изображение соответствующего свитка";
    auto label = GUILabel::create(localize(std::string(instruction)), Gui::getNormalBoldFontPath(), S(800.f), 1, false);
    label->setColor(Gui::getNamedColor("standart"));
    // The name widget is created from a BaseUser, so the stored fields are wrapped in a temporary
    // one.
    BaseUser target;
    target.m_fields = m_user;
    auto name = GUIChatUser::create(target, 1, Gui::getNormalFontPath(), S(820.f), false);
    // The header stacks upwards: the instruction above the name.
    m_header->addChild(name);
    m_header->addChild(label);
    // The layout runs from the inside out: the dialog takes its size from the two sections, and
    // centring needs the final size.
    m_grid->updateLayout();
    m_header->updateLayout();
    updateLayout();
    centerOnScreen(getSharedPtr(), kCurseAlignDialog);
}

void GUICurseUserDialog::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender && code == kCursePressCode) {
        // Events from other widgets and from cells without an item id are not casts; they only go
        // on to the base class, as every event does.
        if (auto* cell = dynamic_cast<GUIItemCell*>(sender); cell && !cell->getItemData().getId().empty()) {
            // The id is read from the cell before close(), because closing empties the grid.
            ScriptClient::curse(cell->getItemData().getId(), m_user.getString(kCurseNickField));
            close();
        }
    }
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}

void GUICurseUserDialog::onOpen() {
    // The contents are built before the base class handles the opening.
    rebuild();
    RecordableWindow<GUIWindow2>::onOpen();
}

void GUICurseUserDialog::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    // The automatic size goes off before the sections are emptied, so that the window does not
    // shrink with them. The target, the mode and the listed ids are left as they are.
    setAutoHeight(false);
    setAutoWidth(false);
    m_header->removeAllChildren(true);
    m_grid->removeAllChildren(true);
}
