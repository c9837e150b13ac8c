#include "modules/store/GUIAuctionPages.h"

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/store/GUIAuctionBag.h"
#include "modules/store/GUIAuctionBasePage.h"
#include "modules/store/GUIAuctionLot.h"
#include "modules/store/GUIAuctionButton.h"
#include "modules/store/GUIFilterCatagories.h"
#include "records/ItemTpl.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr int kSearchButtonId = 1;
const char* const kTitleFieldTileset = "static/data/gui/tilesets/general/edit_fields/edit_big_normal_";

}  // namespace

// ---- the search page ---------------------------------------------------------------------------

GUIFullPreviewPage::GUIFullPreviewPage() : GUIPropertyPage("", localize("Просмотр аукциона"), nullptr) {
    setName("auction_search");
}

GUIFullPreviewPage::~GUIFullPreviewPage() = default;

void GUIFullPreviewPage::makeContent() {
    const int filterWidth = S(440.f);
    m_filters = GUIFrame::create(filterWidth, getInnerHeight());
    m_filters->setLayout(kLayoutVertical, S(16.f));
    m_filters->setLayoutAlign(kAlignCenterX | kAlignTop);
    m_filters->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    m_filters->setLayoutIgnored(true);
    m_filters->setPosition(0, 0, kAlignLeft | kAlignBottom);

    auto caption = GUILabel::create(localize("Название предмета") + ":", Gui::getNormalBoldFontPath(), 0, 0, false);
    caption->setColor(Gui::getNamedColor("standart"));
    RichTextStyle style;
    style.setFont(Gui::getNormalFontPath());
    style.m_color = Gui::getNamedColor("standart");
    auto fieldFace = Tileset::create(0, kTitleFieldTileset, 8);
    const int fieldHeight = fieldFace ? fieldFace->getBordersHeight() : S(44.f);
    m_titleField = GUIRichTextEdit::create(
        cocos2d::CCSize(static_cast<float>(filterWidth - S(32.f)), static_cast<float>(fieldHeight)), true, style,
        true);
    if (fieldFace) m_titleField->setBackground(fieldFace);
    m_titleField->setName("auction_title");
    m_searchButton = GUIAuctionButton::createWithText(localize("Искать"), filterWidth - S(32.f),
                                                      Gui::getNormalBoldFontPath());
    m_searchButton->setName("auction_search_button");
    m_searchButton->setTarget(this, kSearchButtonId);
    // The vertical layout places its first child lowest.
    m_filters->addChild(m_searchButton);
    m_filters->addChild(m_titleField);
    m_filters->addChild(caption);
    addChild(m_filters);
}

void GUIFullPreviewPage::onPageShown() {
    if (!m_filters) makeContent();
    if (m_lotsPage) return;
    const int filterWidth = S(440.f);
    if (!m_categories) {
        // Under the title search, down to the page's bottom.
        int top = S(16.f) * 2;
        for (const auto& child : m_filters->getChildren()) top += child->getHeight() + S(16.f);
        m_categories = GUIFilterCatagories::create(filterWidth);
        m_categories->setSize(filterWidth, std::max(0, getInnerHeight() - top));
        m_categories->setLayoutIgnored(true);
        m_categories->setPosition(0, 0, kAlignLeft | kAlignBottom);
        addChild(m_categories);
    }
    m_lotsPage = std::make_shared<GUIAuctionBasePage>(
        cocos2d::CCSize(static_cast<float>(getInnerWidth() - filterWidth), static_cast<float>(getInnerHeight())),
        std::string());
    m_lotsPage->init();
    m_lotsPage->setLayoutIgnored(true);
    m_lotsPage->setPosition(filterWidth, 0, kAlignLeft | kAlignBottom);
    addChild(m_lotsPage);
}

void GUIFullPreviewPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender == m_searchButton.get() && eventId == kSearchButtonId && code == kUiClicked) {
        search();
        return;
    }
    GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
}

void GUIFullPreviewPage::search() {
    if (!m_lotsPage) onPageShown();
    std::string title = m_titleField ? m_titleField->getText() : std::string();
    const int kindId = m_categories ? m_categories->getKindId() : 0;
    const int categoryId = m_categories ? m_categories->getCategoryId() : 0;
    m_lotsPage->setFilter(Utils::trim(title), 0, 0, kindId, categoryId, {}, {});
}

void GUIFullPreviewPage::searchItemTpl(int itemTplId) {
    const ItemTpl* tpl = World::getInstance()->getItemTpl(itemTplId);
    if (!tpl) return;
    if (!m_lotsPage) onPageShown();
    const std::string title = tpl->m_fields.getString(ItemTplBase::kTitle);
    if (m_titleField) m_titleField->setText(title);
    if (m_categories) m_categories->selectKind(tpl->m_fields.getInt(ItemTplBase::kKindId));
    const int kindId = m_categories ? m_categories->getKindId() : 0;
    const int categoryId = m_categories ? m_categories->getCategoryId() : 0;
    m_lotsPage->setFilter(title, 0, 0, kindId, categoryId, {tpl->m_fields.getInt(ItemTplBase::kQuality)}, {});
}

void GUIFullPreviewPage::releaseResults() {
    if (m_lotsPage) {
        removeChild(std::shared_ptr<GUIWidget>(m_lotsPage), true);
        m_lotsPage.reset();
    }
    if (m_titleField) m_titleField->setText("");
    if (m_categories) {
        removeChild(std::shared_ptr<GUIWidget>(m_categories), true);
        m_categories.reset();
    }
}

// ---- the history pages -------------------------------------------------------------------------

GUIAuctionHistoryPage::GUIAuctionHistoryPage(const std::string& icon, const std::string& title,
                                             const std::string& mode)
    : GUIPropertyPage(icon, title, nullptr), m_mode(mode) {
    setName("auction_" + mode);
}

GUIAuctionHistoryPage::~GUIAuctionHistoryPage() = default;

void GUIAuctionHistoryPage::onPageShown() {
    if (!m_lotsPage) {
        m_lotsPage = std::make_shared<GUIAuctionBasePage>(
            cocos2d::CCSize(static_cast<float>(getInnerWidth() - m_listLeft), static_cast<float>(getInnerHeight())),
            m_mode);
        m_lotsPage->init();
        m_lotsPage->setLayoutIgnored(true);
        m_lotsPage->setPosition(getPaddingLeft() + m_listLeft, getPaddingBottom(), kAlignLeft | kAlignBottom);
        addChild(m_lotsPage);
    }
    m_lotsPage->query();
}

GUIMyLotsPage::GUIMyLotsPage() : GUIAuctionHistoryPage("", localize("Мои лоты"), "myLots") {}

GUIMyLotsPage::~GUIMyLotsPage() = default;

void GUIMyLotsPage::makeLeftPane() {
    if (m_bag) return;
    const int width = S(640.f);
    const int height = getInnerHeight();
    m_listLeft = width;
    m_bag = std::make_shared<GUIAuctionBag>(width, height);
    m_bag->init();
    m_bag->setLayoutIgnored(true);
    m_bag->setPosition(getPaddingLeft(), getPaddingBottom(), kAlignLeft | kAlignBottom);
    addChild(m_bag);
    m_lotForm = std::make_shared<GUIAuctionLot>(this, width, height);
    m_lotForm->init();
    m_lotForm->setLayoutIgnored(true);
    m_lotForm->setPosition(getPaddingLeft(), getPaddingBottom(), kAlignLeft | kAlignBottom);
    m_lotForm->setVisible(false);
    addChild(m_lotForm);
}

void GUIMyLotsPage::onPageShown() {
    makeLeftPane();
    GUIAuctionHistoryPage::onPageShown();
}

void GUIMyLotsPage::showLotPanel(const std::string& itemId, int buyout, bool showPointer) {
    m_calls.push_back("showLotPanel " + itemId + "," + std::to_string(buyout) + "," + (showPointer ? "true" : "false"));
    makeLeftPane();
    m_lotForm->setItem(itemId, buyout, showPointer);
    m_lotForm->setVisible(true);
    m_bag->setVisible(false);
}

int GUIMyLotsPage::startLot(const std::string& itemId, int count, int price, int buyout) {
    m_calls.push_back("startLot " + itemId + "," + std::to_string(count) + "," + std::to_string(price) + "," +
                      std::to_string(buyout));
    if (!m_lotsPage) return -1;
    return m_lotsPage->startLot(itemId, count, price, buyout);
}

void GUIMyLotsPage::showBag() {
    m_calls.push_back("showBag");
    makeLeftPane();
    m_lotForm->setVisible(false);
    m_bag->setVisible(true);
    m_bag->refresh();
}

void GUIMyLotsPage::hideLotPointer() {
    m_calls.push_back("hideLotPointer");
    if (m_lotForm) m_lotForm->hideActionPointer();
}

GUIMyBidsPage::GUIMyBidsPage() : GUIAuctionHistoryPage("", localize("Мои ставки"), "myBids") {}

GUIMyBuyingPage::GUIMyBuyingPage() : GUIAuctionHistoryPage("", localize("Мои покупки"), "myBuyings") {}

GUIMySalesPage::GUIMySalesPage() : GUIAuctionHistoryPage("", localize("Мои продажи"), "mySales") {}
