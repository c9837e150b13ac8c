/*
 * Builds the collections window's filter popup, fills it, and stores what the player picks for one
 * collection type. The choice lives in two places: the level range with the window, the qualities
 * and two check marks in the user's settings under the type's number. m_filter holds the popup's
 * widgets from toggleFilterPopup until closeFilterPopup, and several handlers return early without
 * it. Save and reset both end in a posted task that closes the popup and marks the pages dirty.
 */
#include "modules/spellbook/collections/CollectionsFilter.h"

#include <list>
#include <string>
#include <vector>

#include "core/thread/MainThreadQueue.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrame.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIFlyPanel.h"
#include "modules/spellbook/collections/CollectionsPage.h"
#include "modules/store/GUIFilterLevel.h"
#include "modules/store/GUIQualityFilters.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace Modules {
namespace Collections {

namespace {

/// The popup: hands the quality list's changes to the quality button at once.
class FilterPopupFrame : public GUIFrame {
public:
    // Both links stay empty until toggleFilterPopup sets them; until then onWidgetEvent ignores
    // its events.
    std::weak_ptr<GUIQualityFiltersFrame> qualityFrame;
    std::weak_ptr<GUIQualityFiltersButton> qualityButton;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& /*point*/) override {
        auto frame = qualityFrame.lock();
        auto button = qualityButton.lock();
        if (!frame || !button || sender != frame.get()) return;
        // The change id is accepted in either argument, so an event is dropped only when neither
        // one carries it.
        if (eventId != GUIQualityFiltersFrame::kChangedId && code != GUIQualityFiltersFrame::kChangedId) return;
        // saveFilterSettings reads the button, not the list, so without this copy a choice made in
        // the list would not be stored.
        button->setQualities(frame->copyQualities());
    }
};

// The result may be null, for which callers test.
UserVO* filterUser() { return World::getInstance()->getUserVO(); }

/// The point 20 below the middle of the widget's bottom edge, in the space of `into`.
cocos2d::CCPoint filterPointBelow(GUIWidget& widget, GUIWidget& into) {
    // World space is the common ground, since the two widgets need not be parent and child. Y is 0
    // at the bottom edge, and the halved width is a whole number: 101 gives 50.
    const cocos2d::CCPoint world =
        widget.nodeToWorld(cocos2d::CCPoint(static_cast<float>(widget.getWidth() / 2), 0.f));
    const cocos2d::CCPoint local = into.worldToNode(world);
    return cocos2d::CCPoint(local.x, local.y - S(20.f));
}

}  // namespace

// Creates the panel on first use and returns the same one afterwards. It starts closed, so the
// first toggleFilterPopup opens it, and it is kept out of the window's layout because its position
// is set by hand under the gear.
std::shared_ptr<GUIFlyPanel> Window::getFilterPanel() {
    if (m_filterPanel) return m_filterPanel;
    m_filterPanel = std::make_shared<GUIFlyPanel>();
    m_filterPanel->init();
    m_filterPanel->close();
    m_filterPanel->setLayoutIgnored(true);
    addChild(m_filterPanel);
    return m_filterPanel;
}

// Dropping m_filter first turns later load, save and quality toggles into no-ops, even if no panel
// was ever made. The panel itself is kept for the next opening.
void Window::closeFilterPopup() {
    m_filter.reset();
    if (!m_filterPanel) return;
    m_filterPanel->setContent(nullptr);
    m_filterPanel->close();
}

// An open panel is only closed, whatever the type: if it was opened for type 3, a call for type 5
// closes it, and a second call is needed to open it for 5.
void Window::toggleFilterPopup(int typeId, const std::weak_ptr<GUIWidget>& gear) {
    auto panel = getFilterPanel();
    if (panel->isOpen()) {
        closeFilterPopup();
        return;
    }
    auto widgets = std::make_shared<FilterWidgets>();
    auto popup = std::make_shared<FilterPopupFrame>();
    popup->init();
    popup->setLayout(kLayoutVertical, S(10.f));
    popup->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    popup->setAutoWidth(true);
    popup->setAutoHeight(true);
    popup->setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    widgets->popup = popup;

    auto qualityButton = std::make_shared<Gui::Button::ActionAdapter::Widget<GUIQualityFiltersButton>>(std::function<void()>());
    qualityButton->init();
    qualityButton->setAction([this] { toggleQualityFrame(); });
    widgets->qualityButton = qualityButton;
    widgets->qualityFrame = std::make_shared<GUIQualityFiltersFrame>(popup.get(), false, 0);
    widgets->qualityFrame->init();
    // Starts closed and outside the layout, because toggleQualityFrame places it under the button
    // at each opening.
    widgets->qualityFrame->close();
    widgets->qualityFrame->setLayoutIgnored(true);
    popup->qualityFrame = widgets->qualityFrame;
    popup->qualityButton = widgets->qualityButton;
    widgets->level = std::make_shared<GUIFilterLevel>(nullptr);
    widgets->level->init();
    widgets->level->reset(true);
    widgets->notCollected = Gui::Default::createYellowCheckBox(localize("Не собранные"));
    widgets->available = Gui::Default::createYellowCheckBox(localize("Доступные для сборки"));

    auto buttons = GUIFrame::create();
    buttons->setLayout(kLayoutHorizontal, S(10.f));
    buttons->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    buttons->setAutoWidth(true);
    buttons->setAutoHeight(true);
    // The type is captured by value, as FilterWidgets does not record which type the popup was
    // opened for.
    widgets->saveButton =
        Gui::Default::createLightGreenTextButton(localize("Сохранить"), [this, typeId] { saveFilterSettings(typeId); });
    // Closing is posted rather than done at once: closeFilterPopup lets go of the widgets, this
    // button among them, while its own handler would still be running. Nothing is stored on this
    // path.
    widgets->cancelButton = Gui::Default::createLightYellowTextButton(localize("Отмена"), [this] {
        MainThreadQueue::getInstance()->post([window = weakWindow()] {
            if (auto self = window.lock()) self->closeFilterPopup();
        });
    });
    widgets->resetButton =
        Gui::Default::createLightRedTextButton(localize("Сбросить"), [this, typeId] { resetFilterSettings(typeId); });
    buttons->addChild(widgets->saveButton, 0.f, 0);
    buttons->addChild(widgets->cancelButton, 0.f, 0);
    buttons->addChild(widgets->resetButton, 0.f, 0);

    popup->addChild(buttons, 0.f, 0);
    popup->addChild(widgets->available, 0.f, 0);
    popup->addChild(widgets->notCollected, 0.f, 0);
    popup->addChild(widgets->level, 0.f, 0);
    popup->addChild(widgets->qualityButton, 0.f, 0);
    popup->addChild(widgets->qualityFrame, 0.f, 0);
    // Has to be set before loadFilterSettings below, which does nothing while m_filter is empty.
    m_filter = widgets;

    panel->setContent(popup);
    // If the gear is already gone the panel stays closed, and the next call builds a fresh popup.
    if (auto button = gear.lock()) {
        const cocos2d::CCPoint at = filterPointBelow(*button, *this);
        panel->setPosition(static_cast<int>(at.x), static_cast<int>(at.y), kAlignCenterX | kAlignTop);
        panel->open();
    }
    loadFilterSettings(typeId);
}

// The range is set first because it does not depend on the user's settings. With no user or no
// entry for the type, the qualities and check marks stay as the new widgets have them.
void Window::loadFilterSettings(int typeId) {
    if (!m_filter) return;
    const LevelRange range = getLevelRange(typeId);
    m_filter->level->setMinLevel(range.min);
    m_filter->level->setMaxLevel(range.max);
    UserVO* user = filterUser();
    if (!user) return;
    const core::Amf& entry = user->getCollectionsFilterSettings().get(std::to_string(typeId));
    if (entry.isUndefined() || entry.isNull()) return;
    const std::list<int> qualities = Page::readQualities(entry.get("quality"));
    // Button and list are set together so they start out equal: the player edits the list, while
    // saving reads the button.
    m_filter->qualityButton->setQualities(qualities);
    m_filter->qualityFrame->setQualities(qualities);
    m_filter->notCollected->setChecked(entry.get("notCollectedIsChecked").toBool());
    m_filter->available->setChecked(entry.get("availableForCollectIsChecked").toBool());
}

// For posted tasks, which may outlive the window. The window must be owned by a shared_ptr.
std::weak_ptr<Window> Window::weakWindow() { return std::static_pointer_cast<Window>(getSharedPtr()); }

// Puts a changed filter into effect. In a closed window m_pending just stays set; an open one
// applies it at once.
void Window::postFilterRefresh() {
    // The task runs on a later frame: the registry may have destroyed the window by then.
    MainThreadQueue::getInstance()->post([window = weakWindow()] {
        auto self = window.lock();
        if (!self) return;
        self->closeFilterPopup();
        self->setPagesDirty(true);
        self->m_pending = true;
        if (self->isOpen()) self->applyPending();
    });
}

// A range with min above max, such as 10 to 5, or a missing user stores nothing, yet the popup
// still closes.
void Window::saveFilterSettings(int typeId) {
    if (!m_filter) return;
    const std::list<int> qualities = m_filter->qualityButton->getQualities();
    const int min = m_filter->level->getMinLevel();
    const int max = m_filter->level->getMaxLevel();
    UserVO* user = filterUser();
    if (user && min <= max) {
        // Works on a copy and hands the whole of it back, so entries of other types survive. A
        // value that is not an array yet is replaced by an empty one.
        core::Amf settings = user->getCollectionsFilterSettings();
        if (!settings.isArray()) settings = core::Amf(core::AmfKind::Array);
        const std::string key = std::to_string(typeId);
        // Erasing first means no field of the old entry is carried into the new one.
        settings.erase(key);
        core::Amf& entry = settings[key];
        entry.setKind(core::AmfKind::Array);
        entry["collectionTypeId"] = typeId;
        std::vector<core::Amf> list;
        for (int q : qualities) list.emplace_back(q);
        // With nothing chosen the list is empty, which Page::passesFilter takes as any quality.
        entry["quality"] = core::Amf(list);
        // The range goes to the window and not into the entry, which is why loadFilterSettings
        // reads it separately.
        setLevelRange(typeId, LevelRange{min, max});
        entry["notCollectedIsChecked"] = m_filter->notCollected->isChecked();
        entry["availableForCollectIsChecked"] = m_filter->available->isChecked();
        user->setCollectionsFilterSettings(settings);
    }
    postFilterRefresh();
}

// Unlike saving, this also works without an open popup: the stored choice is erased before
// m_filter is looked at.
void Window::resetFilterSettings(int typeId) {
    if (UserVO* user = filterUser()) {
        core::Amf settings = user->getCollectionsFilterSettings();
        if (settings.isArray()) {
            settings.erase(std::to_string(typeId));
            user->setCollectionsFilterSettings(settings);
        }
    }
    // Must precede getLevelRange below, or the widgets would be given the range being dropped.
    m_levelRanges.erase(typeId);
    if (m_filter) {
        const LevelRange range = getLevelRange(typeId);
        m_filter->level->setMinLevel(range.min);
        m_filter->level->setMaxLevel(range.max);
        m_filter->qualityButton->setQualities({});
        m_filter->qualityFrame->setQualities({});
        m_filter->notCollected->setChecked(false);
        m_filter->available->setChecked(false);
    }
    postFilterRefresh();
}

// The button's selected state follows the list's open state. The position is worked out anew in
// the popup's space, because the list is the popup's child.
void Window::toggleQualityFrame() {
    if (!m_filter) return;
    auto& frame = m_filter->qualityFrame;
    auto& button = m_filter->qualityButton;
    if (frame->isOpen()) {
        button->setSelected(false);
        frame->close();
        return;
    }
    button->setSelected(true);
    const cocos2d::CCPoint at = filterPointBelow(*button, *m_filter->popup);
    frame->setPosition(static_cast<int>(at.x), static_cast<int>(at.y), kAlignCenterX | kAlignTop);
    frame->open();
}

}  // namespace Collections
}  // namespace Modules
