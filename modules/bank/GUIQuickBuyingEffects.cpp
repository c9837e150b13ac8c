/*
 * Lets the player pick an effect category on the left and lists the matching effects on the right.
 * Opening fills the categories, restores or picks the selection and shows its effects; a click on
 * another category rebuilds the right list alone. A quest target can be stored at any time and is
 * turned into pointers on the matching rows, again after each rebuild since new rows start without
 * them. The lists are filled and the bus is listened to just while the window is open, whereas the
 * selection and the target survive closing.
 */
#include "modules/bank/GUIQuickBuyingEffects.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/bank/AvailableItemFrame.h"
#include "modules/bank/EffectsCategoryItemFrame.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {
constexpr std::uint32_t kQuickBuyLayoutAlign = 0x14, kQuickBuyCentred = 3;
// The category rows report clicks with this id, which lets onWidgetEvent tell them from the
// window's other widgets.
constexpr int kQuickBuyCategoryEvent = -200;
// "vipBuffGroups" and "buffItems" fields.
constexpr PropertyBag::Field kGroupId = 0, kGroupOrder = 2;
constexpr PropertyBag::Field kBuffItemId = 0, kBuffItemOrder = 2, kBuffItemCondVisible = 3, kBuffItemArticle = 4,
                             kBuffItemBuff = 5, kBuffItemGroup = 6;
// These events refresh the buttons of the effect rows. onOpen and onClose walk the same array, so
// an event added here is registered and removed without further changes.
constexpr int kQuickBuyEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kBagItemsChanged, BusEvent::kBagItemChanged,
                                   BusEvent::kBagItemDropped, BusEvent::kBuffsChanged};
}  // namespace

GUIQuickBuyingEffects::GUIQuickBuyingEffects()
    : RecordableWindow<GUIWindow2>("GUIQuickBuyingEffects", "quickBuyEffect", 3, 0) {
    setHelpVisible(true);
    setCloseButtonVisible(true);
    setSubtitle(localize(std::string("Особые эффекты")));
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kQuickBuyLayoutAlign);
    fitToScreen(2.f);

    const int w = getInnerWidth();
    const int h = getInnerHeight();
    m_categories = GUIListPanel::create(false, false);
    m_categories->setSize(static_cast<int>(0.4 * w), h);
    m_categories->setContentAlign(kQuickBuyLayoutAlign);
    m_categories->setPadding(S(8.f), 0, S(8.f), 0);

    m_separator = GUISeparator::create("static/data/gui/panels/defaultV.png", h, true);

    // The effects list takes what the other two leave: with an inner width of 1000 and a separator
    // of 10, the categories get 400 and the effects 590.
    const int b = w - m_categories->getWidth() - m_separator->getWidth();
    m_effects = GUIListPanel::create(false, false);
    m_effects->setSize(b, h);
    m_effects->setContentAlign(kQuickBuyLayoutAlign);
    m_effects->setPadding(S(20.f), S(10.f), S(20.f), S(10.f));

    m_emptyLabel = GUILabel::create(localize(std::string("Нет подходящих Вам по уровню, эффектов данной категории")),
                                    Gui::getNormalBoldFontPath(), b - S(80.f), 1, false);
    m_emptyLabel->setColor(Gui::getNamedColor("dark"));
    // The label lies over the effects list instead of taking a place in the horizontal layout. Its
    // centre is half the list's width from the window's right edge, and showCategory switches it
    // on and off.
    m_emptyLabel->setLayoutIgnored(true);
    m_emptyLabel->setVisible(false);
    m_emptyLabel->setPosition(getWidth() - b / 2, getPaddingBottom() + h / 2, kQuickBuyCentred);

    addChild(m_categories, 4.f);
    addChild(m_separator);
    addChild(m_emptyLabel);
    addChild(m_effects);

    // The title buttons share the title bar, so the header is narrower than the window's content.
    // Its captions split that smaller width 40 to 60, and the second takes the remainder so that
    // rounding loses no pixel.
    const int headerWidth = w - getTitleButtonsWidth();
    m_header = GUIFrame::create(headerWidth, 0);
    m_header->setAutoHeight(true);
    m_header->setLayout(kLayoutHorizontal, 0);
    m_header->setLayoutAlign(kQuickBuyCentred);
    const int left = static_cast<int>(0.4 * headerWidth);
    auto categoriesCaption =
        GUILabel::create(localize(std::string("Категории эффектов")), Gui::getLargeFontPath(), left, 1, false);
    auto effectsCaption = GUILabel::create(localize(std::string("Доступные эффекты")), Gui::getLargeFontPath(),
                                           headerWidth - left, 1, false);
    categoriesCaption->setColor(Gui::getNamedColor("standart"));
    effectsCaption->setColor(Gui::getNamedColor("standart"));
    m_header->addChild(categoriesCaption);
    m_header->addChild(effectsCaption);
    m_header->updateLayout();
    setTitleWidget(m_header);
    updateLayout();
}

GUIQuickBuyingEffects::~GUIQuickBuyingEffects() = default;

// Walks the list backwards so that the rows come out from the top down. Items of another type are
// skipped, so the result can be shorter than the item count.
std::vector<std::shared_ptr<EffectsCategoryItemFrame>> GUIQuickBuyingEffects::getCategoryRows() const {
    std::vector<std::shared_ptr<EffectsCategoryItemFrame>> rows;
    // The list's children run from the lowest row up.
    for (int i = m_categories->getItemCount() - 1; i >= 0; --i)
        if (auto row = std::dynamic_pointer_cast<EffectsCategoryItemFrame>(m_categories->getItemAt(i)))
            rows.push_back(row);
    return rows;
}

std::vector<std::shared_ptr<AvailableItemFrame>> GUIQuickBuyingEffects::getEffectRows() const {
    std::vector<std::shared_ptr<AvailableItemFrame>> rows;
    for (int i = m_effects->getItemCount() - 1; i >= 0; --i)
        if (auto row = std::dynamic_pointer_cast<AvailableItemFrame>(m_effects->getItemAt(i))) rows.push_back(row);
    return rows;
}

void GUIQuickBuyingEffects::fillCategories() {
    m_categories->clear();
    // Sorting works on pointers into the world's container, which avoids copying records. They are
    // used within this method and must not be kept.
    std::vector<const VipBuffGroup*> groups;
    for (const auto& entry : World::getInstance()->getVipBuffGroups()) groups.push_back(&entry.second);
    std::stable_sort(groups.begin(), groups.end(), [](const VipBuffGroup* a, const VipBuffGroup* b) {
        return a->m_fields.getInt(kGroupOrder) < b->m_fields.getInt(kGroupOrder);
    });
    for (const VipBuffGroup* group : groups) {
        const int id = group->m_fields.getInt(kGroupId);
        auto row = EffectsCategoryItemFrame::create(id, m_categories->getItemWidth());
        row->setTarget(this, kQuickBuyCategoryEvent);
        m_categories->addItem(row);
        // Zero means that nothing has been chosen yet, so the first group in sorted order becomes
        // the selection. An earlier choice is kept when the window is opened again.
        if (m_selected == 0) m_selected = id;
    }
}

void GUIQuickBuyingEffects::showCategory(int categoryId) {
    m_selected = categoryId;
    m_effects->clear();
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    ExpressionContext context(user, user, 0);
    std::vector<const BuffItem*> kept;
    for (const auto& entry : world->getBuffItems()) {
        const PropertyBag& f = entry.second.m_fields;
        if (f.getInt(kBuffItemGroup) != categoryId) continue;
        const ExpressionTree& visible = f.getExpression(kBuffItemCondVisible);
        // An effect without a condition is visible; one with a condition is dropped when it
        // evaluates to zero for the current user.
        if (visible.kind != ExpressionTree::KindNone && visible.evaluate(context) == 0.0) continue;
        kept.push_back(&entry.second);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const BuffItem* a, const BuffItem* b) {
        return a->m_fields.getInt(kBuffItemOrder) < b->m_fields.getInt(kBuffItemOrder);
    });
    for (const BuffItem* record : kept) {
        const PropertyBag& f = record->m_fields;
        const int article = f.getInt(kBuffItemArticle);
        // The buff field is optional: with article 57 and buff 0 the row gets 57 for both, and
        // with buff 12 it gets 57 and 12.
        const int buff = f.getInt(kBuffItemBuff) > 0 ? f.getInt(kBuffItemBuff) : article;
        m_effects->addItem(AvailableItemFrame::create(article, buff, m_effects->getItemWidth()));
    }
    m_emptyLabel->setVisible(m_effects->getItemCount() == 0);
    // The effect rows have just been created anew, so a stored quest target has to be marked on
    // them again.
    applyTarget();
}

void GUIQuickBuyingEffects::applyTarget() {
    // An empty hint clears all rows whatever their tags, so old pointers are gone before the early
    // returns below.
    setPointers(0, 0, std::string());
    const std::vector<int>& ids = m_target.getIds();
    if (ids.empty()) return;
    // Just the first id of the target is used, and the first buff item selling that article
    // decides the category. If none does, the rows stay without pointers.
    const int id0 = ids.front();
    for (const auto& entry : World::getInstance()->getBuffItems()) {
        const PropertyBag& f = entry.second.m_fields;
        if (f.getInt(kBuffItemArticle) != id0) continue;
        const std::string hint = m_target.getStatus().empty() ? std::string("mouse") : m_target.getStatus();
        setPointers(f.getInt(kBuffItemGroup), id0, hint);
        return;
    }
}

// The category and the effect are marked independently. If the target is article 57 in category 3
// while category 1 is shown, just the category row is marked; clicking it rebuilds the effects
// through showCategory, and the row for 57 then gets its pointer.
void GUIQuickBuyingEffects::setPointers(int categoryId, int articleId, const std::string& hint) {
    for (const auto& row : getCategoryRows()) {
        row->setHintName(row->getTag() == categoryId ? hint : std::string());
        row->updatePointer();
    }
    for (const auto& row : getEffectRows()) {
        row->setHintName(row->getTag() == articleId ? hint : std::string());
        row->updatePointer();
    }
}

void GUIQuickBuyingEffects::showQuestTarget(const TargetObjectVO& target) {
    logCall("showQuestTarget", target.getSubType());
    m_target = target;
    // A closed window has no rows to mark, so the target is just stored; onOpen applies it through
    // showCategory.
    if (isOpen()) applyTarget();
}

void GUIQuickBuyingEffects::clearQuestTargets() {
    logCall("clearQuestTargets");
    m_target = TargetObjectVO();
    applyTarget();
}

void GUIQuickBuyingEffects::onOpen() {
    // The categories come first because filling them may set m_selected, which the next two calls
    // depend on.
    fillCategories();
    m_categories->selectItemByTag(m_selected);
    showCategory(m_selected);
    Model* bus = Model::getInstance();
    for (int id : kQuickBuyEvents) bus->addListener(id, this);
    RecordableWindow<GUIWindow2>::onOpen();
    bus->post(BusEvent::kQuickBuyEffectToggled, {{"state", std::string("open")}});
}

// Mirrors onOpen by dropping the rows and the bus registrations. m_selected and m_target are left
// alone, so the next opening returns to the same category and target.
void GUIQuickBuyingEffects::onClose() {
    m_categories->clear();
    m_effects->clear();
    Model* bus = Model::getInstance();
    for (int id : kQuickBuyEvents) bus->removeListener(id, this);
    RecordableWindow<GUIWindow2>::onClose();
    bus->post(BusEvent::kQuickBuyEffectToggled, {{"state", std::string("close")}});
}

void GUIQuickBuyingEffects::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    for (int id : kQuickBuyEvents)
        if (eventId == id) {
            // The rows are kept and just their buttons are updated. Visibility conditions are
            // evaluated again when showCategory next runs.
            for (const auto& row : getEffectRows()) row->updateButtons();
            break;
        }
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void GUIQuickBuyingEffects::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // A click on the category already selected is ignored, which avoids rebuilding the same list.
    if (code == kUiClicked && eventId == kQuickBuyCategoryEvent && sender && !sender->isSelected()) {
        for (const auto& row : getCategoryRows())
            if (row.get() == sender) {
                m_categories->selectItem(row);
                // Rebuilding touches the effects list and not the categories, so the clicked row
                // remains in its list while the event goes on to the base class.
                showCategory(row->getTag());
                break;
            }
    }
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}
