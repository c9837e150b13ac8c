/*
 * Shows what a finished process brought: award rows, damaged items and a ribbon chosen by the
 * outcome. A kProcessResults event carries a PropertyBag to setup(), or parks it while a fight or
 * the dice window is up, until showPendingResult() is called. setup() closes and rebuilds the
 * window, except that repeated farm point gatherings are added to the one already open. Bag events
 * are listened to between onOpen() and onClose(), and onClose() drops the content, so a reopening
 * has to go through setup() again. init() must run before the first event, since it makes the
 * subscription.
 */
#include "modules/professions/GUIProcessResults.h"

#include <algorithm>

#include <boost/optional.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/fight_screen/GUINegativeAwards.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/professions/AwardsFrame.h"
#include "records/AmfContainers.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// "processResults"
constexpr PropertyBag::Field kResultsType = 0;
constexpr PropertyBag::Field kResultsBgTplId = 2;
constexpr PropertyBag::Field kResultsWinner = 3;
constexpr PropertyBag::Field kResultsDamagedItems = 8;
// "bgTpls"
constexpr PropertyBag::Field kResultsBgWinnerIcon = 2;
constexpr PropertyBag::Field kResultsBgDefeatIcon = 3;

// Two results in a row of this type are merged in the open window instead of replacing each other.
const char* const kGatherType = "farmPointGather";
const int kResultsBagEvents[] = {BusEvent::kBagItemsChanged, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped};

// Copies the counts into an ordered map that setup() can keep and merge into later. A result
// without damaged items gives an empty map, and then no damaged frame is made.
std::map<std::string, int> damagedOf(const PropertyBag& data) {
    const auto& counts = data.get<AmfMap<int>>(kResultsDamagedItems);
    return std::map<std::string, int>(counts.begin(), counts.end());
}

// Without a main GUI nothing blocks, so the result is set up at once.
bool resultsBlocked() {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    return gui && (gui->isInFight() || gui->isDiceWindowShown());
}

}  // namespace

GUIProcessResults::GUIProcessResults()
    : RecordableWindow<GUIWindow2>("GUIProcessResults", "processResultWindow", 0, 0) {}

GUIProcessResults::~GUIProcessResults() {
    // The window can be destroyed while still open, so the bag subscription is dropped here as
    // well as in onClose().
    listenToBag(false);
    Model::getInstance()->removeListener(BusEvent::kProcessResults, this);
}

void GUIProcessResults::init() {
    RecordableWindow<GUIWindow2>::init();
    setCloseButtonVisible(false);
    setHelpVisible(false);
    // The height of 0 is left to the automatic height set below. The width is a starting value:
    // setupHeader() replaces it with one taken from the ribbon.
    setSize(static_cast<int>(S(1036.f)), 0);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(3);
    setAutoHeight(true);
    // Centred on the screen, then lower.
    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI())
        setPosition(gui->getWidth() / 2, static_cast<int>(gui->getHeight() / 2 - S(80.f)), 3);
    m_content = GUIFrame::create();
    m_content->setLayout(kLayoutVertical, static_cast<int>(S(20.f)));
    m_content->setLayoutAlign(3);
    m_content->setAutoWidth(true);
    m_content->setAutoHeight(true);
    m_content->setPadding(0, S(20.f), 0, S(40.f));
    addChild(m_content, static_cast<float>(getChildCount()), 0);
    Model::getInstance()->addListener(BusEvent::kProcessResults, this);
}

void GUIProcessResults::listenToBag(bool on) {
    Model* bus = Model::getInstance();
    for (int id : kResultsBagEvents) {
        if (on)
            bus->addListener(id, this);
        else
            bus->removeListener(id, this);
    }
}

void GUIProcessResults::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kProcessResults) {
        const auto it = params.find("data");
        // The pointer form of any_cast gives null for a value of another type instead of throwing,
        // so an event with no "data" or with a different payload is ignored.
        const PropertyBag* data = it == params.end() ? nullptr : boost::any_cast<PropertyBag>(&it->second);
        if (data) {
            if (resultsBlocked()) {
                // There is room for one parked result: a second one arriving while blocked
                // overwrites the first.
                m_pending = true;
                m_pendingData = *data;
            } else {
                setup(*data);
            }
        }
    } else if (eventId == BusEvent::kBagItemChanged || eventId == BusEvent::kBagItemDropped ||
               eventId == BusEvent::kBagItemsChanged) {
        // After a close the award widgets are gone, so a bag change matters to an open window
        // alone.
        if (isOpen()) {
            if (m_awards) m_awards->updateItemCells();
            if (!m_damagedItems.empty() && m_damagedFrame) m_damagedFrame->rebuild();
        }
    }
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

// Shows the parked result, if there is one, and leaves it parked during a fight. Unlike
// resultsBlocked(), this check does not look at the dice window.
void GUIProcessResults::showPendingResult() {
    logCall("showPendingResult");
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!m_pending || (gui && gui->isInFight())) return;
    // setup() takes its argument by reference, so the bag is copied before the member is emptied.
    // The flag is also lowered first, so the same result cannot be shown twice.
    const PropertyBag data = m_pendingData;
    m_pending = false;
    m_pendingData = PropertyBag();
    setup(data);
}

void GUIProcessResults::setup(const PropertyBag& data) {
    if (!m_content) init();
    const std::string& type = data.getString(kResultsType);
    // Must be worked out before m_shownType is overwritten, as it compares the previous type with
    // the new one. The isOpen() test matters because clear() leaves m_shownType as it was: a
    // gathering after a closed gathering starts afresh.
    m_accumulating = isOpen() && m_shownType == kGatherType && type == kGatherType;
    m_shownType = type;
    if (!m_accumulating) {
        close();
        clear();
        // The header sets the window's width: the award rows are sized to the window it leaves.
        setupHeader(data);
    }
    // Read after setupHeader(), which may have changed the window's width.
    const int awardsWidth = static_cast<int>(getInnerWidth() - S(64.f));
    if (m_accumulating) {
        if (m_awards) m_awards->fill(data, true, awardsWidth);
    } else {
        auto button = GUIFrameButton::createWithText(localize(std::string("Закрыть")), "Green");
        button->setTarget(this, 0);
        m_closeButton = button;
        m_content->addChild(m_closeButton, 0.f, 0);
        m_list = GUIListPanel::create(false, false);
        // The real size is set further down, once the heights of the frames inside are known.
        m_list->setSize(0, 0);
        m_list->setSpacing(static_cast<int>(S(8.f)));
        m_content->addChild(m_list, 0.f, 0);
        m_awards = std::make_shared<GUIAwardsFrame>(data, awardsWidth);
        m_awards->init();
        m_list->addItem(m_awards);
    }
    std::map<std::string, int> damaged = damagedOf(data);
    if (!damaged.empty()) {
        if (!m_accumulating || !m_damagedFrame) {
            // A repeated gathering that first brings damaged items gets the frame then.
            if (m_accumulating)
                addAwardCounts(m_damagedItems, damaged);
            else
                m_damagedItems = damaged;
            // The frame receives the merged map, so damage from earlier gatherings stays in it
            // when a later one adds to it.
            m_damagedFrame = GUINegativeDamagedItems::create(static_cast<int>(getWidth() - S(72.f)), m_damagedItems);
            m_list->addItem(m_damagedFrame);
        } else {
            addAwardCounts(m_damagedItems, damaged);
            m_damagedFrame->setDamagedItems(m_damagedItems);
        }
    }
    if (m_list) {
        m_awards->updateLayout();
        if (m_damagedFrame) m_damagedFrame->updateLayout();
        // The list grows with its content up to S(640). At a scale of 1, awards of 500 and a
        // damaged frame of 100 give 608 and fit; with a damaged frame of 200 the sum of 708 is cut
        // to 640.
        const int listHeight = static_cast<int>(S(8.f) + (m_damagedFrame ? m_damagedFrame->getHeight() : 0) +
                                                (m_awards ? m_awards->getHeight() : 0));
        m_list->setSize(getInnerWidth(), std::min(static_cast<int>(S(640.f)), listHeight));
        m_list->relayout();
    }
    updateLayout();
    // The automatic height is settled by updateLayout(), so the ribbon, which the layout skips, is
    // placed again from the final height.
    if (m_ribbon) m_ribbon->setPosition(getWidth() / 2, static_cast<int>(getHeight() + S(120.f)), 17);
    open();
}

void GUIProcessResults::setupHeader(const PropertyBag& data) {
    // The outcome is optional. A "bg" result without it falls to the blue congratulation ribbon
    // like the other types, so a missing value is not read as a defeat.
    const auto& winner = data.get<boost::optional<bool>>(kResultsWinner);
    if (m_shownType == "bg" && winner) {
        const BgTpl* bg = World::getInstance()->getBgTpl(data.getInt(kResultsBgTplId));
        if (*winner)
            setRibbon("static/data/gui/fight/ribbonGreen.png", getLocalePath("gui/youWinText.png"),
                      bg ? bg->m_fields.getString(kResultsBgWinnerIcon) : std::string());
        else
            setRibbon("static/data/gui/fight/ribbonRed.png", getLocalePath("gui/youLoseText.png"),
                      bg ? bg->m_fields.getString(kResultsBgDefeatIcon) : std::string());
    } else {
        setRibbon("static/data/gui/fight/ribbonBlue.png", getLocalePath("gui/congratulationText.png"), "");
    }
    // The window is made S(136) narrower than the ribbon, which therefore sticks out past its
    // sides.
    if (m_ribbon) setSize(static_cast<int>(m_ribbon->getWidth() - S(136.f)), getHeight());
}

// Replaces the ribbon with its caption and picture. An empty caption or picture adds no child,
// which is also how an unknown battleground template ends up without an icon.
void GUIProcessResults::setRibbon(const std::string& ribbon, const std::string& caption, const std::string& picture) {
    if (m_ribbon) removeChild(m_ribbon, true);
    m_ribbon.reset();
    m_ribbonPath = ribbon;
    m_captionPath = caption;
    m_picturePath = picture;
    // The sprite flag follows from the file name: 1 for green and blue, 4 for red, 0 for other
    // paths. A renamed image would fall to 0 unless the names here change too.
    unsigned flag = 0;
    if (ribbon.find("ribbonGreen.png") != std::string::npos || ribbon.find("ribbonBlue.png") != std::string::npos)
        flag = 1;
    else if (ribbon.find("ribbonRed.png") != std::string::npos)
        flag = 4;
    m_ribbon = GUIBatchSprite::create(ribbon, flag);
    m_ribbon->setLayoutIgnored(true);
    m_ribbon->setPosition(getWidth() / 2, static_cast<int>(getHeight() - S(128.f)), 17);
    addChild(m_ribbon, 10.f, 0);
    const int w = m_ribbon->getWidth();
    const int h = m_ribbon->getHeight();
    if (!caption.empty()) {
        auto text = GUISprite::create(caption);
        text->setLayoutIgnored(true);
        // The caption is shifted further, by 32 instead of 20, when a picture shares the ribbon.
        text->setPosition(w / 2, static_cast<int>(h - S(picture.empty() ? 20.f : 32.f)), 17);
        m_ribbon->addChild(text, 1);
    }
    if (!picture.empty()) {
        auto image = GUILazySprite::create(picture, 0.f);
        image->setLayoutIgnored(true);
        image->setPosition(w / 2, static_cast<int>(S(188.f) + h), 17);
        m_ribbon->addChild(image, 2);
    }
}

// Can run before init() and twice in a row: the content frame is tested for null and stays in
// place, and just its children go. The damaged counts must go too, or the next result would start
// from old totals.
void GUIProcessResults::clear() {
    if (m_content) m_content->removeAllChildren(true);
    m_awards.reset();
    m_list.reset();
    m_closeButton.reset();
    m_damagedFrame.reset();
    m_damagedItems.clear();
    if (m_ribbon) removeChild(m_ribbon, true);
    m_ribbon.reset();
}

// The window is dragged by its ribbon, so without one no drag begins.
bool GUIProcessResults::canStartDragAt(const cocos2d::CCPoint& point) {
    return m_ribbon && m_ribbon->isPointInside(point);
}

void GUIProcessResults::onOpen() {
    RecordableWindow<GUIWindow2>::onOpen();
    // Content has to be in place before open(), since this test decides whether the bag is
    // followed.
    if (m_awards || !m_damagedItems.empty()) listenToBag(true);
}

void GUIProcessResults::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    listenToBag(false);
    clear();
}

void GUIProcessResults::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender && m_closeButton && sender == m_closeButton.get()) close();
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}
