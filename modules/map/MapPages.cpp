#include "modules/map/MapPages.h"

#include "core/names/FontPaths.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "records/AmfContainers.h"
#include "records/GameEventRecords.h"

#include <boost/any.hpp>

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kEntryId = 0;
constexpr PropertyBag::Field kEntryAreas = 3;

}  // namespace

GUIMapListPage::GUIMapListPage(const std::string& icon, const std::string& title, int width, int height)
    : GUIPropertyPage(icon, title, nullptr) {
    setSize(width, height);
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(width, height);
    addChild(m_list);
}

GUIMapListPage::~GUIMapListPage() = default;

std::shared_ptr<GUIEventFrame> GUIEventFrame::create(GUIWidget* target, const PropertyBag& entry) {
    auto row = std::make_shared<GUIEventFrame>();
    row->init();
    row->m_eventId = entry.getInt(kEntryId);
    // "areas": the event's areas, a list (index keys, area ids as values).
    try {
        for (const auto& area : entry.get<AmfLongMap<int>>(kEntryAreas)) row->m_areaIds.insert(area.second);
    } catch (const boost::bad_any_cast&) {
    }
    row->setTarget(target, 0);
    row->setTag(row->m_eventId);
    row->setIgnoreInput(false);
    row->setSize(S(500.f), S(60.f));
    return row;
}

bool GUIEventFrame::levelFits(const EventGroup& group, int level) {
    if (group.getMinLevel() != 0 && level < group.getMinLevel()) return false;
    if (group.getMaxLevel() != 0 && level > group.getMaxLevel()) return false;
    return true;
}

void GUIEventFrame::setSelected(bool on) {
    GUIFrame::setSelected(on);
}

EventFiltersButton::EventFiltersButton(int width) {
    setSize(width, S(80.f));
    setLayout(kLayoutHorizontal, S(16.f));
    setLayoutAlign(Gui::Units::kCentre);
    m_icon = GUILazySprite::create("", 0.f);
    m_caption = GUILabel::create("", Gui::getNormalBoldFontPath(), 0, 0, false);
    m_caption->setColor(Gui::getNamedColor("standart"));
    addChild(m_icon);
    addChild(m_caption);
}

EventFiltersButton::~EventFiltersButton() = default;

std::shared_ptr<EventFiltersButton> EventFiltersButton::create(int width) {
    auto button = std::make_shared<EventFiltersButton>(width);
    button->init();
    return button;
}

void EventFiltersButton::setIcon(const std::string& path) {
    m_icon->load(path, 0.f);
    updateLayout();
}

void EventFiltersButton::setCaption(const std::string& text) {
    m_caption->setText(text);
    updateLayout();
}
