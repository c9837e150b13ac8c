/*
 * Builds a list of enchantments for one or more slot codes and opens it as a window. The
 * constructor makes the fixed widgets once, and setup() then closes the window, empties the list
 * and the cell map, refills both and opens it again. Each slot's candidates come from World, are
 * ordered by compareRecommendedEnchants() and become rows through RecommendedRows, which gets
 * callbacks to store and find cells by template id. Clicks go back to RecommendedRows with the
 * same lookup, so m_cells must always match the rows on show.
 */
#include "modules/bank/GUIRecommendedEnchantsWindow.h"

#include <algorithm>
#include <vector>

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/bank/RecommendedRows.h"
#include "modules/item_cells/GUIItemCell.h"
#include "records/ItemTpl.h"
#include "world/World.h"

using Gui::Units::S;

namespace {
constexpr std::uint32_t kEnchantsCentred = 3;
constexpr PropertyBag::Field kEnchantSlotTitle = 1;
constexpr int kEnchantRowHeight = 160, kEnchantRowSpacing = 8;

// Height of the given number of rows with the gaps between them, scaled once at the end. Three
// rows give 3 * 160 + 2 * 8 = 496 units, four give 4 * 160 + 3 * 8 = 664.
int listCap(int rows) {
    return S(static_cast<float>(rows * kEnchantRowHeight + (rows - 1) * kEnchantRowSpacing));
}
}  // namespace

GUIRecommendedEnchantsWindow::GUIRecommendedEnchantsWindow()
    : RecordableWindow<GUIWindow2>("GUIRecommendedEnchantsWindow", "recEnchantWindow", 1, 0) {
    setTitle(localize(std::string("Лучшие меты в слоты предмета")), 1);
    setCloseButtonVisible(false);
    setHelpVisible(false);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kEnchantsCentred);
    setAutoHeight(true);
    setWidth(S(1330.f));

    auto content = GUIFrame::createAutoSized();
    content->setLayout(kLayoutVertical, S(20.f));
    content->setLayoutAlign(kEnchantsCentred);
    content->setPadding(0, S(20.f), 0, S(20.f));
    addChild(content);

    m_list = GUIListPanel::create(false, false);
    m_list->setSpacing(S(8.f));
    // The width is taken from the window, so setWidth() has to come first. The height is
    // provisional, as setup() sizes the list to its rows.
    m_list->setSize(getWidth() - S(60.f), listCap(4));
    auto button = Gui::Default::createLightGreenTextButton(localize(std::string("Продолжить")));
    // Makes this window the receiver of the button's clicks, which arrive in onWidgetEvent().
    button->setTarget(this, 0);
    m_continueButton = button;
    m_slotTitle = GUILabel::create("", Gui::getLargeBoldFontPath(), 0, 0, false);
    m_slotTitle->setColor(Gui::getNamedColor("standart"));
    m_noEnchantsLabel =
        GUILabel::create(localize(std::string("Для этого слота нет доступных мет")), Gui::getNormalBoldFontPath(), 0, 0,
                         false);
    m_noEnchantsLabel->setColor(Gui::getNamedColor("standart"));
    // The vertical layout stacks from the bottom: the button is lowest and the slot title, added
    // last, is on top.
    content->addChild(m_continueButton);
    content->addChild(m_noEnchantsLabel);
    content->addChild(m_list);
    content->addChild(m_slotTitle);
    updateLayout();
}

GUIRecommendedEnchantsWindow::~GUIRecommendedEnchantsWindow() = default;

// Returns null for an id that has no cell in the current list.
std::shared_ptr<GUIItemCell> GUIRecommendedEnchantsWindow::findCell(int itemTplId) const {
    auto it = m_cells.find(itemTplId);
    return it == m_cells.end() ? nullptr : it->second;
}

bool GUIRecommendedEnchantsWindow::compareRecommendedEnchants(int a, int b) {
    World* world = World::getInstance();
    const ItemTpl* ta = world->getItemTpl(a);
    const ItemTpl* tb = world->getItemTpl(b);
    // Stands in for a missing template, which then compares with the bag's default values. The
    // references below may point at it, so it has to live until the function returns.
    const PropertyBag empty;
    const PropertyBag& fa = ta ? ta->m_fields : empty;
    const PropertyBag& fb = tb ? tb->m_fields : empty;
    // A later key counts only when all earlier ones are equal: level 10 with quality 1 goes before
    // level 9 with quality 5.
    for (PropertyBag::Field key : {ItemTplBase::kLevel, ItemTplBase::kQuality}) {
        if (fa.getInt(key) != fb.getInt(key)) return fa.getInt(key) > fb.getInt(key);
    }
    if (fa.getString(ItemTplBase::kEnchantSlot) != fb.getString(ItemTplBase::kEnchantSlot))
        return fa.getString(ItemTplBase::kEnchantSlot) > fb.getString(ItemTplBase::kEnchantSlot);
    if (fa.getInt(ItemTplBase::kTrend) != fb.getInt(ItemTplBase::kTrend))
        return fa.getInt(ItemTplBase::kTrend) > fb.getInt(ItemTplBase::kTrend);
    // The comparison stays strict, so two equal entries give false both ways, as std::sort
    // requires.
    return fa.getString(ItemTplBase::kTitle) > fb.getString(ItemTplBase::kTitle);
}

void GUIRecommendedEnchantsWindow::setup(const std::set<std::string>& slotCodes, int itemTplId) {
    {
        std::string codes;
        for (const auto& code : slotCodes) codes += (codes.empty() ? "" : ",") + code;
        logCall("setup", codes + " " + arg(itemTplId));
    }
    close();
    World* world = World::getInstance();
    // One slot has its title in the fixed label above the list. Several slots each get a header
    // inside the list instead, and the fixed label is hidden.
    const bool single = slotCodes.size() < 2;
    setTitle(localize(std::string(single ? "Лучшие меты в слот" : "Лучшие меты в слоты предмета")), 1);
    m_slotTitle->setVisible(single);
    // Undoes what an earlier call may have left: a single slot without enchantments hides the list
    // and shows this label.
    m_noEnchantsLabel->setVisible(false);
    m_list->setVisible(true);
    m_list->clear();
    // Emptied together with the list, or findCell() would still return cells of rows that are
    // gone.
    m_cells.clear();
    // Storing a second cell under the same id replaces the first, so the map holds one cell per
    // template.
    const auto store = [this](int id, const std::shared_ptr<GUIItemCell>& cell) { m_cells[id] = cell; };
    const auto find = [this](int id) { return findCell(id); };
    for (const std::string& code : slotCodes) {
        std::vector<ItemSourceEntry> entries = world->findBestEnchantItems(code, itemTplId);
        const EnchantSlot* slot = world->getEnchantSlot(code);
        // A code without a slot record has no title to show and adds nothing to the list.
        if (!slot) continue;
        const std::string& title = slot->m_fields.getString(kEnchantSlotTitle);
        if (single) {
            m_slotTitle->setText(title);
        } else {
            auto header = GUILabel::create(title, Gui::getLargeBoldFontPath(), 0, 0, false);
            header->setColor(Gui::getNamedColor("standart"));
            m_list->addItem(header);
        }
        if (!entries.empty()) {
            // Each slot is sorted by itself, so its rows stay under its own header. The first
            // member of an entry is the template id.
            std::sort(entries.begin(), entries.end(), [](const ItemSourceEntry& a, const ItemSourceEntry& b) {
                return compareRecommendedEnchants(a.first, b.first);
            });
            for (const ItemSourceEntry& entry : entries)
                RecommendedRows::addEntryRow(this, *m_list, entry.first, store, find);
            // The cap is 496 units for one slot and 664 for several. Content below the cap shrinks
            // the list to fit, and taller content leaves it at the cap. The height measured here
            // includes the slots added so far.
            const int limit = single ? listCap(3) : listCap(4);
            if (limit > m_list->getContentHeight())
                m_list->fitToContent(false, true);
            else
                m_list->setSize(m_list->getWidth(), limit);
        } else if (single) {
            // With one slot the message takes the place of both the list and its title.
            m_list->setVisible(false);
            m_slotTitle->setVisible(false);
            m_noEnchantsLabel->setVisible(true);
        } else {
            // With several slots the message is a list item under this slot's header, because the
            // other slots still need the list.
            auto none = GUILabel::create(localize(std::string("Для этого слота нет доступных мет")),
                                         Gui::getNormalBoldFontPath(), 0, 0, false);
            none->setColor(Gui::getNamedColor("standart"));
            none->setHeight(none->getHeight() + S(100.f));
            m_list->addItem(none);
        }
    }
    // The layout is brought up to date before centring, so that the window is placed by its new
    // size.
    updateLayout();
    centerOnScreen(std::static_pointer_cast<GUIWidget>(shared_from_this()), kEnchantsCentred);
    open();
}

void GUIRecommendedEnchantsWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The shared handler receives closing and cell lookup as callbacks, so it needs no knowledge
    // of this class. The base class gets every event afterwards, clicks included.
    if (code == kUiClicked)
        RecommendedRows::handleWindowClick(sender, eventId, m_continueButton.get(), [this] { close(); },
                                           [this](int id) { return findCell(id); });
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}
