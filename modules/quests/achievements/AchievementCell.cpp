#include "modules/quests/achievements/AchievementCell.h"

#include "core/names/FontPaths.h"
#include "data/AchievementToItemRecords.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUISimpleCell.h"

namespace {
const char* const kAchievementCellFrame = "static/data/gui/cellFrameBig.png";
constexpr PropertyBag::Field kAchievementTitle = 1;
constexpr PropertyBag::Field kAchievementPicture = 2;
}  // namespace

std::shared_ptr<GUISimpleCell> createAchievementCell(const Achievement* record, int width, int height) {
    if (!record) return nullptr;
    const PropertyBag& fields = record->m_fields;
    const std::string picture = fields.count(kAchievementPicture) ? fields.getString(kAchievementPicture) : "";
    const std::string title = fields.count(kAchievementTitle) ? fields.getString(kAchievementTitle) : "";
    auto cell = GUISimpleCell::create(kAchievementCellFrame, 1, 2, "");
    if (width > 0 && height > 0) cell->setSize(width, height);
    cell->setIcon(picture);
    GUISimpleCell::CustomData data;
    data["icon"] = picture;
    data["title"] = title;
    cell->setCustomData(data);
    return cell;
}

GUIPointsCounter::GUIPointsCounter() {
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, 0);
    m_label = GUILabel::create("0", Gui::getNormalBoldFontPath(), 0, 0, false);
    m_label->setColor(Gui::getNamedColor("title"));
    addChild(m_label, 0.f, 0);
}

std::shared_ptr<GUIPointsCounter> GUIPointsCounter::create() {
    auto counter = std::make_shared<GUIPointsCounter>();
    counter->init();
    return counter;
}

void GUIPointsCounter::setValue(int points) {
    m_value = points;
    m_label->setText(std::to_string(points));
    updateLayout();
}
