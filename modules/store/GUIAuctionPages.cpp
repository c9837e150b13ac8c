/*
 * Builds and drives the tabs of the auction window: a search form with its results, and four
 * personal lists. The search page makes its fixed filters in the constructor, but the name filter,
 * category tree and result list wait for layout(), since they are sized from the page's inner
 * area. A click or the name filter's callback leads to search(), which hands all filters to the
 * result list in one call. Personal pages build their children when shown and drop them when
 * hidden; a null member pointer marks a widget as still to be built.
 */
#include "modules/store/GUIAuctionPages.h"

#include "base/PlatformFiles.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/store/GUIAuctionBag.h"
#include "modules/store/GUIAuctionBasePage.h"
#include "modules/store/GUIAuctionButton.h"
#include "modules/store/GUIAuctionLot.h"
#include "modules/store/GUIFilterCatagories.h"
#include "modules/store/GUIFilterLevel.h"
#include "modules/store/GUIFilterName.h"
#include "modules/store/GUIFilterQualities.h"
#include "modules/store/GUIFilterTrends.h"
#include "records/ItemTpl.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kPageHorizontalSeparator = "static/data/gui/separators/horizontal_yellow.png";
const char* const kPageVerticalSeparator = "static/data/gui/separators/vertical_yellow.png";
const char* const kResetNormal = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h44_";
const char* const kSearchNormal = "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h44_";
const char* const kPageButtonSelected = "static/data/gui/tilesets/general/buttons/btn_green_green_pressed_h44_";

/// Every blank of the translated text becomes a line break.
std::string lines(const char* text) { return Utils::replaceAll(localize(text), " ", "\n"); }

// These children are positioned by hand with setPosition(), so each is taken out of the automatic
// layout before it is attached.
template <class W>
void addPlaced(GUIFrame& page, const std::shared_ptr<W>& widget) {
    widget->setLayoutIgnored(true);
    page.addChild(widget);
}

}  // namespace

// ---- the search page ---------------------------------------------------------------------------

GUIFullPreviewPage::GUIFullPreviewPage() : GUIPropertyPage("", lines("Просмотр аукциона"), nullptr) {
    setName("auction_search");
    m_qualityFilter = std::make_shared<GUIFilterQualities>(true, false);
    m_qualityFilter->init();
    addPlaced(*this, m_qualityFilter);
    m_upperSeparator = GUISeparator::create(kPageHorizontalSeparator, 0, false);
    m_middleSeparator = GUISeparator::create(kPageHorizontalSeparator, 0, false);
    addPlaced(*this, m_upperSeparator);
    addPlaced(*this, m_middleSeparator);
    m_levelFilter = std::make_shared<GUIFilterLevel>(nullptr);
    m_levelFilter->init();
    addPlaced(*this, m_levelFilter);
    m_columnSeparator = GUISeparator::create(kPageVerticalSeparator, 0, true);
    addPlaced(*this, m_columnSeparator);
    m_classFilter = std::make_shared<GUIFilterTrends>();
    m_classFilter->init();
    addPlaced(*this, m_classFilter);
    m_resetButton = GUIAuctionButton::createWithLabel(S(220.f), lines("Сбросить параметры"), kResetNormal,
                                                      kPageButtonSelected);
    // Both buttons report with event id 0, so onWidgetEvent() tells them apart by the sender
    // pointer and not by the id.
    m_resetButton->setTarget(this, 0);
    addPlaced(*this, m_resetButton);
    m_searchButton =
        GUIAuctionButton::createWithLabel(S(220.f), localize("Искать"), kSearchNormal, kPageButtonSelected);
    m_searchButton->setName("auction_search_button");
    m_searchButton->setTarget(this, 0);
    addPlaced(*this, m_searchButton);
    m_lowerSeparator = GUISeparator::create(kPageHorizontalSeparator, 0, false);
    addPlaced(*this, m_lowerSeparator);
}

GUIFullPreviewPage::~GUIFullPreviewPage() = default;

// Places everything from the top edge down, with y growing upwards. Widgets that exist are moved,
// missing ones are made on the way. With S() taken as 1:1 and an inner height of 1000, the middle
// and lower separators lie 120 and 240 below the top, which leaves 760 for the two lists.
void GUIFullPreviewPage::layout() {
    const int width = getWidth();
    const int left = getPaddingLeft();
    const int bottom = getPaddingBottom();
    const int innerWidth = getInnerWidth();
    const int innerHeight = getInnerHeight();
    const int top = bottom + innerHeight;

    // Both filters are measured below through getWidth() and getHeight(), so their own layout has
    // to be settled first.
    m_qualityFilter->updateLayout();
    m_classFilter->updateLayout();
    m_qualityFilter->setPosition(left + innerWidth - S(16.f), top - S(16.f), kAlignRight | kAlignTop);
    if (!m_nameFilter) {
        // The width is what the quality filter leaves over: S(48) is a margin of S(16) at each
        // side plus a gap of S(16). The callback keeps a bare pointer to the page, so the filter
        // must not outlive it.
        m_nameFilter = std::make_shared<GUIFilterName>(
            innerWidth - S(48.f) - m_qualityFilter->getWidth(),
            [this](GUIWidget*, int, int, const UiEventPoint&) { search(); });
        m_nameFilter->init();
        addPlaced(*this, m_nameFilter);
    }
    m_nameFilter->setPosition(left + S(16.f), top - S(16.f), kAlignLeft | kAlignTop);

    m_upperSeparator->setLength(width - S(8.f));
    m_upperSeparator->setPosition(S(4.f), top - S(4.f), kAlignLeft | kAlignBottom);
    m_middleSeparator->setLength(width - S(8.f));
    const int middle = top - S(120.f);
    m_middleSeparator->setPosition(S(4.f), middle, kAlignLeft | kAlignBottom);

    m_levelFilter->setPosition(left, middle + S(8.f), kAlignLeft | kAlignTop);
    m_columnSeparator->setLength(m_levelFilter->getHeight());
    m_columnSeparator->setPosition(left + S(440.f), middle, kAlignRight | kAlignTop);

    const int lowerEdge = top - S(240.f);
    // Half the filter's height above the edge, so the class filter rests on it: a height of 80
    // puts the centre 40 higher. Both buttons share this centre line.
    const int classCentre = lowerEdge + m_classFilter->getHeight() / 2;
    m_classFilter->setPosition(m_columnSeparator->getLeft(), classCentre, kAlignLeft | kAlignCenterY);
    m_searchButton->setPosition(left + innerWidth - S(16.f), classCentre, kAlignRight | kAlignCenterY);
    m_resetButton->setPosition(left + innerWidth - S(32.f) - m_searchButton->getWidth(), classCentre,
                               kAlignRight | kAlignCenterY);
    m_lowerSeparator->setLength(width - S(8.f));
    m_lowerSeparator->setPosition(S(2.f), lowerEdge, kAlignLeft | kAlignBottom);

    // Same S(240) as lowerEdge, so the lists end at the lower separator; the two must change
    // together. An inner height of S(200) would give -S(40), which is clamped to 0.
    const int listHeight = std::max(0, innerHeight - S(240.f));
    // Has to exist before the result list, whose width is the inner width less the width of this
    // tree. The size is set at creation; later showings just move it.
    if (!m_categories) {
        m_categories = GUIFilterCatagories::create(S(440.f));
        m_categories->setSize(S(440.f), listHeight);
        addPlaced(*this, m_categories);
    }
    m_categories->setPosition(left, bottom, kAlignLeft | kAlignBottom);
    if (!m_results) {
        m_results = std::make_shared<GUIAuctionBasePage>(
            cocos2d::CCSize(static_cast<float>(innerWidth - m_categories->getWidth()), static_cast<float>(listHeight)),
            std::string());
        m_results->init();
        addPlaced(*this, m_results);
    }
    m_results->setPosition(left + m_categories->getWidth(), bottom, kAlignLeft | kAlignBottom);
}

void GUIFullPreviewPage::onPageShown() { layout(); }

void GUIFullPreviewPage::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender) return;
    if (sender == m_resetButton.get())
        resetFilters();
    else if (sender == m_searchButton.get())
        search();
}

// Needs both lists, which exist from the first showing until releaseResults(). The keyboard is
// detached ahead of that check, so it closes even when no query follows.
void GUIFullPreviewPage::search() {
    if (m_nameFilter) m_nameFilter->getEdit()->detachWithIME();
    if (!m_results || !m_categories) return;
    const std::list<int> trends = m_classFilter->getSelectedTrends();
    // At most one of these two is non-zero: choosing a kind makes getCategoryId() return 0, so a
    // search goes by kind or by whole category.
    const int categoryId = m_categories->getCategoryId();
    const int kindId = m_categories->getKindId();
    const int maxLevel = m_levelFilter->getMaxLevel();
    const int minLevel = m_levelFilter->getMinLevel();
    const std::string title = m_nameFilter ? utf16ToUtf8(m_nameFilter->getEdit()->getWideText()) : std::string();
    // The four numbers are all ints, so the compiler will not notice a swap: minimum level before
    // maximum, kind before category.
    m_results->setFilter(title, minLevel, maxLevel, kindId, categoryId, m_qualityFilter->getSelectedQualities(),
                         trends);
}

void GUIFullPreviewPage::resetFilters() {
    if (m_nameFilter) {
        m_nameFilter->setText("");
        m_nameFilter->getEdit()->detachWithIME();
    }
    m_qualityFilter->clearSelection();
    m_levelFilter->reset(false);
    m_classFilter->clearSelection();
    if (m_categories) m_categories->reset();
}

void GUIFullPreviewPage::searchItemTpl(int itemTplId) {
    World* world = World::getInstance();
    const ItemTpl* tpl = world ? world->getItemTpl(itemTplId) : nullptr;
    // An unknown template returns before the reset, so the filters already set stay as they are.
    if (!tpl) return;
    // Clears first, or a level range or class left from an earlier search would narrow the result.
    // search() then reads the template's values back from the widgets.
    resetFilters();
    if (m_nameFilter) m_nameFilter->setText(tpl->m_fields.getString(ItemTplBase::kTitle));
    m_qualityFilter->setSelectedQualities({tpl->m_fields.getInt(ItemTplBase::kQuality)});
    if (m_categories) m_categories->selectKind(tpl->m_fields.getInt(ItemTplBase::kKindId));
    search();
}

// Clearing the pointers matters as much as removing the children: layout() makes a list only when
// its pointer is null, so a pointer left behind would keep a detached widget in use.
void GUIFullPreviewPage::releaseResults() {
    if (m_results) {
        removeChild(std::shared_ptr<GUIWidget>(m_results), true);
        m_results.reset();
    }
    if (m_categories) {
        removeChild(std::shared_ptr<GUIWidget>(m_categories), true);
        m_categories.reset();
    }
}

// ---- the personal pages ------------------------------------------------------------------------

GUIAuctionHistoryPage::GUIAuctionHistoryPage(const std::string& icon, const std::string& title,
                                             const std::string& mode)
    : GUIPropertyPage(icon, Utils::replaceAll(localizeCopy(title), " ", "\n"), nullptr), m_mode(mode) {
    setName("auction_" + mode);
}

GUIAuctionHistoryPage::~GUIAuctionHistoryPage() = default;

// query() stands outside the creation block, so a second showing without a hide in between reuses
// the list and still asks again.
void GUIAuctionHistoryPage::onPageShown() {
    if (!m_lotsPage) {
        m_lotsPage = std::make_shared<GUIAuctionBasePage>(
            cocos2d::CCSize(static_cast<float>(getInnerWidth()), static_cast<float>(getInnerHeight())), m_mode);
        m_lotsPage->init();
        addPlaced(*this, m_lotsPage);
    }
    m_lotsPage->setPosition(getPaddingLeft(), getPaddingBottom(), kAlignLeft | kAlignBottom);
    m_lotsPage->query();
}

void GUIAuctionHistoryPage::onPageHidden() {
    removeAllChildren(true);
    m_lotsPage.reset();
}

GUIMyLotsPage::GUIMyLotsPage() : GUIAuctionHistoryPage("", "Мои лоты", "myLots") {}

GUIMyLotsPage::~GUIMyLotsPage() = default;

// Does not call the base version, because the list here shares the page with a column of S(640).
// With an inner width of S(1600) the list gets S(960). query() runs once for each list built here.
void GUIMyLotsPage::onPageShown() {
    const int side = S(640.f);
    const int left = getPaddingLeft();
    const int bottom = getPaddingBottom();
    const int height = getInnerHeight();
    if (!m_bag) {
        m_bag = std::make_shared<GUIAuctionBag>(side, height);
        m_bag->init();
        m_bag->setPosition(left, bottom, kAlignLeft | kAlignBottom);
        addPlaced(*this, m_bag);
    }
    if (!m_lotForm) {
        // Takes the same rectangle as the bag, so the two must not be visible together. The form
        // starts hidden; showLotPanel() and showBag() swap them.
        m_lotForm = std::make_shared<GUIAuctionLot>(this, side, height);
        m_lotForm->init();
        m_lotForm->setPosition(left, bottom, kAlignLeft | kAlignBottom);
        m_lotForm->setVisible(false);
        addPlaced(*this, m_lotForm);
    }
    if (!m_separator) {
        m_separator = GUISeparator::create(kPageVerticalSeparator, height, true);
        m_separator->setLength(height);
        m_separator->setPosition(left + side, bottom, kAlignRight | kAlignBottom);
        addPlaced(*this, m_separator);
    }
    if (!m_lotsPage) {
        m_lotsPage = std::make_shared<GUIAuctionBasePage>(
            cocos2d::CCSize(static_cast<float>(getInnerWidth() - side), static_cast<float>(height)), getMode());
        m_lotsPage->init();
        m_lotsPage->setPosition(left + side, bottom, kAlignLeft | kAlignBottom);
        m_lotsPage->query();
        addPlaced(*this, m_lotsPage);
    }
}

// The base call detaches the children; these pointers must then be cleared too, or the null checks
// in onPageShown() would skip the rebuild. m_lotSettings is left alone, so remembered settings
// outlast a hide.
void GUIMyLotsPage::onPageHidden() {
    GUIAuctionHistoryPage::onPageHidden();
    m_separator.reset();
    m_bag.reset();
    m_lotForm.reset();
}

// Recorded before the null checks, so a call on a hidden page is noted too. Item "a1", buyout 500
// and true are recorded as "a1,500,true". The form is filled before it is made visible.
void GUIMyLotsPage::showLotPanel(const std::string& itemId, int buyout, bool showPointer) {
    MainScreen::WindowCallRecorder::record(
        "GUIMyLotsPage", "showLotPanel",
        itemId + "," + std::to_string(buyout) + "," + (showPointer ? "true" : "false"));
    if (m_lotForm) {
        m_lotForm->setItem(itemId, buyout, showPointer);
        m_lotForm->setVisible(true);
    }
    if (m_bag) m_bag->setVisible(false);
}

int GUIMyLotsPage::startLot(const std::string& itemId, int count, int price, int buyout) {
    MainScreen::WindowCallRecorder::record(
        "GUIMyLotsPage", "startLot",
        itemId + "," + std::to_string(count) + "," + std::to_string(price) + "," + std::to_string(buyout));
    if (!m_lotsPage) return -1;
    return m_lotsPage->startLot(itemId, count, price, buyout);
}

void GUIMyLotsPage::showBag() {
    MainScreen::WindowCallRecorder::record("GUIMyLotsPage", "showBag");
    if (m_lotForm) m_lotForm->setVisible(false);
    if (m_bag) {
        m_bag->setVisible(true);
        m_bag->refresh();
    }
}

void GUIMyLotsPage::hideLotPointer() {
    MainScreen::WindowCallRecorder::record("GUIMyLotsPage", "hideLotPointer");
    if (m_lotForm) m_lotForm->hideActionPointer();
}

// The last string is the mode, which names the page ("auction_myBids") and is handed to the lot
// list.
GUIMyBidsPage::GUIMyBidsPage() : GUIAuctionHistoryPage("", "Мои ставки", "myBids") {}

GUIMyBuyingPage::GUIMyBuyingPage() : GUIAuctionHistoryPage("", "Мои покупки", "myBuyings") {}

GUIMySalesPage::GUIMySalesPage() : GUIAuctionHistoryPage("", "Мои продажи", "mySales") {}
