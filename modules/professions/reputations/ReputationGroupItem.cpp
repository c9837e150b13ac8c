/*
 * Builds one reputation row out of nested frames: the icon on the left, and beside it a column
 * holding the caption, the bar and the title. The constructor assembles the whole tree first and
 * wraps the title last, because the wrapping measures frames that must already have their parents.
 * Whenever the icon reports a changed image, the title label is rebuilt for the width that is then
 * free. Progress drawing is static and touches only the bar and caption passed in, so it needs no
 * row.
 */
#include "modules/professions/reputations/ReputationGroupItem.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/utils/ServerNumbers.h"
#include "core/names/FontPaths.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/widgets/GUIProgressBar.h"

using Gui::Units::S;

namespace Gui {
namespace Reputations {
namespace List {

namespace {
// "reputations" and "reputationRanks" fields.
constexpr PropertyBag::Field kReputationId = 0;
constexpr PropertyBag::Field kTitle = 1;
constexpr PropertyBag::Field kReputationIcon = 4;

// An absent field yields the shared empty string, which lives for the whole program, so a
// reference can be returned in that case too.
const std::string& textOf(const PropertyBag& bag, PropertyBag::Field field) {
    static const std::string empty;
    return bag.count(field) ? bag.getString(field) : empty;
}
}  // namespace

GroupItem::GroupItem(int width, int height, const ReputationRange& range)
    : GUIFrame(width, height), m_reputation(range.getReputation()) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(6);
    m_row = GUIFrame::create(getInnerWidth(), getInnerHeight());
    m_row->setLayout(kLayoutHorizontal, S(16.f));
    m_row->setLayoutAlign(6);
    m_row->setPadding(S(20.f), 0, S(20.f), 0);
    m_icon = GUILazySprite::create(m_reputation ? textOf(m_reputation->m_fields, kReputationIcon) : std::string(), 0.f);
    // The listener is registered as a raw pointer to this row, so the destructor has to take it
    // off again.
    m_icon->addListener(GUISprite::kImageChangedEvent, this);
    m_bar = GUIProgressBar::createSmall(static_cast<float>(S(360.f)), cocos2d::ccColor3B{128, 128, 128});
    m_caption = GUILabel::create("", Gui::getNormalFontPath(), 0, 0, false);
    m_caption->setColor(Gui::getStandartTextColor());
    updateProgress(*m_bar, *m_caption, range);

    m_titleBox = GUIFrame::create();
    m_titleBox->setLayout(kLayoutHorizontal, 0);
    m_titleBox->setLayoutAlign(3);
    m_titleBox->setAutoHeight(true);
    auto textColumn = GUIFrame::create();
    textColumn->setLayout(kLayoutVertical, S(4.f));
    textColumn->setLayoutAlign(6);
    textColumn->setAutoHeight(true);
    auto statusColumn = GUIFrame::createAutoSized();
    statusColumn->setLayout(kLayoutVertical, S(8.f));
    statusColumn->setLayoutAlign(6);
    statusColumn->addChild(m_caption, 0, 0);
    statusColumn->addChild(m_bar, 0, 0);
    textColumn->addChild(statusColumn, 0, 0);
    textColumn->addChild(m_titleBox, 0, 0);
    m_row->addChild(m_icon, 0, 0);
    m_row->addChild(textColumn, 0, 0);
    // Sized only after both the icon and the column are in the row, since the free width depends
    // on what else the row holds.
    Gui::fillRemainingWidth(textColumn);
    addChild(m_row, 0, 0);
    updateTitle();
}

// getIcon hands out shared ownership, so the icon can outlive the row; without the removal it
// would still point to a destroyed listener.
GroupItem::~GroupItem() {
    if (m_icon) m_icon->removeListener(GUISprite::kImageChangedEvent, this);
}

// Returns 0 both when there is no reputation and when its record has no id field.
int GroupItem::getReputationId() const {
    return m_reputation && m_reputation->m_fields.count(kReputationId) ? m_reputation->m_fields.getInt(kReputationId)
                                                                       : 0;
}

// With value 150 and next threshold 600 the bar stands at 150 * 100 / 600 = 25 percent and the
// caption reads "150/600 (rank)". Without a next rank the bar is full and the caption is just "150
// (rank)".
void GroupItem::updateProgress(GUIProgressBar& bar, GUILabel& caption, const ReputationRange& range) {
    const ReputationRank* current = range.currentRank();
    const std::string name = current ? textOf(current->m_fields, kTitle) : localize("Нейтральное");
    bar.setFillColor(range.nextOrCurrentBarColor());
    const int value = range.getValue();
    const std::optional<int> threshold = range.hasNextRank() ? range.nextThreshold() : std::nullopt;
    int percent = 100;
    // The product is formed in 64 bits so that a large value times 100 cannot overflow an int. A
    // threshold of 0 gives 0 percent instead of a division by zero, while an absent one keeps the
    // 100 set above.
    if (threshold) percent = *threshold == 0 ? 0 : Utils::clampedInteger<int>(std::int64_t{value} * 100 / *threshold);
    // A negative value or one past the threshold is clamped for the bar only: -50 of 200 draws 0
    // and 300 of 200 draws 100, while the caption keeps the real numbers.
    bar.setPercent(std::max(0, std::min(100, percent)), true);
    std::string text = std::to_string(value);
    if (threshold) text += "/" + std::to_string(*threshold);
    text += " (" + name + ")";
    caption.setText(text);
    caption.setColor(Gui::getStandartTextColor());
}

void GroupItem::updateTitle() {
    m_titleBox->removeAllChildren();
    // The text column takes what the icon leaves (the icon's size is known once it is set).
    if (GUIFrame* column = m_titleBox->getParentFrame()) Gui::fillRemainingWidth(column->getSharedPtr());
    // The box lies inside the text column, so the column must get its width first.
    Gui::fillRemainingWidth(m_titleBox);
    const int width = m_titleBox->getInnerWidth();
    auto label = GUILabel::create("", Gui::getNormalBoldFontPath(), 0, 0, false);
    label->setText(m_reputation ? textOf(m_reputation->m_fields, kTitle) : std::string(), width, 0, false);
    label->setColor(Gui::getNamedColor(isSelected() ? "brown" : "standart"));
    m_titleBox->addChild(label, 0, 0);
}

// The sender is compared with this row's icon, so image events of other sprites don't rebuild the
// title. The base handler runs for every event.
void GroupItem::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == GUISprite::kImageChangedEvent && sender == m_icon.get()) updateTitle();
    GUIFrame::onEvent(eventId, sender, params);
}

}  // namespace List
}  // namespace Reputations
}  // namespace Gui
