/*
 * Lays out one rank row: the title first, then a status box over the width the title leaves. The
 * constructor makes the status label and hands it to setStatus, which picks text, colour and tick
 * from the percent. setStatus is static and changes just the label and box it is given, so
 * refilling a box leaves the row's stored percent as it was.
 */
#include "modules/professions/reputations/ReputationItem.h"

#include <string>

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "records/ReputationRanks.h"

using Gui::Units::S;

namespace Gui {
namespace Reputations {
namespace List {

namespace {
constexpr PropertyBag::Field kRankTitle = 1;
const char* const kTick = "static/data/gui/userInfo/userinfo_v.png";
}  // namespace

// The rank is kept as a plain pointer and not owned; a null rank gives a row with an empty title.
Item::Item(const ReputationRank* rank, int width, int height, int percent)
    : GUIFrame(width, height), m_rank(rank), m_percent(percent) {
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(6);
    setPadding(S(28.f), 0, S(28.f), 0);
    const std::string title =
        rank && rank->m_fields.count(kRankTitle) ? rank->m_fields.getString(kRankTitle) : std::string();
    auto titleLabel = GUILabel::create(title, Gui::getNormalBoldFontPath(), 0, 0, false);
    titleLabel->setColor(Gui::getStandartTextColor());
    // The rest after both side paddings and the title: width 400, paddings of 28 and a title of
    // 120 leave 224.
    const int statusWidth = width - getPaddingLeft() - getPaddingRight() - titleLabel->getWidth();
    auto statusBox = GUIFrame::create(statusWidth, 0);
    statusBox->setLayout(kLayoutHorizontal, 0);
    statusBox->setLayoutAlign(10);
    statusBox->setAutoHeight(true);
    auto statusLabel = GUILabel::create("", Gui::getNormalBoldFontPath(), 0, 0, false);
    setStatus(*statusLabel, *statusBox, percent);
    addChild(titleLabel, 0, 0);
    addChild(statusBox, 0, 0);
}

Item::~Item() = default;

void Item::setStatus(GUILabel& label, GUIFrame& statusBox, int percent) {
    statusBox.removeAllChildren();
    std::shared_ptr<GUILabel> shared = std::static_pointer_cast<GUILabel>(label.getSharedPtr());
    // Exactly 0 and exactly 100 have their own texts; other values are printed unclamped, so 37
    // gives "Прогресс: 37%".
    if (percent == 0) {
        label.setText(localize("Не получено"));
        label.setColor(cocos2d::ccColor3B{210, 159, 120});
        statusBox.setLayout(kLayoutHorizontal, 0);
        statusBox.addChild(shared, 0, 0);
    } else if (percent == 100) {
        label.setText(localize("Получено"));
        label.setColor(cocos2d::ccColor3B{108, 110, 48});
        statusBox.setLayout(kLayoutHorizontal, S(16.f));
        statusBox.addChild(shared, 0, 0);
        statusBox.addChild(GUISprite::create(kTick), 0, 0);
    } else {
        label.setText(localize("Прогресс") + ": " + std::to_string(percent) + "%");
        label.setColor(cocos2d::ccColor3B{108, 110, 48});
        statusBox.setLayout(kLayoutHorizontal, 0);
        statusBox.addChild(shared, 0, 0);
    }
}

}  // namespace List
}  // namespace Reputations
}  // namespace Gui
