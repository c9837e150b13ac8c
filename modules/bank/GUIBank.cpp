/*
 * Assembles the bank window from a money label made once in init() and a sheet of pages rebuilt at
 * each opening and removed at closing. Which pages appear is read from the settings during the
 * rebuild, so a change there shows at the next opening. The pages are all handed the same caption
 * label. Use create() to get a window, as the constructor alone makes no money label.
 */
#include "modules/bank/GUIBank.h"

#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/bank/GUICreditPage.h"
#include "modules/bank/GUIEnPayPage.h"
#include "modules/bank/GUIExchangePage.h"
#include "modules/bank/GUIMobilePayPage.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/money/GUIMoneyLabel.h"
#include "gui/richtext/GUIRichTextView.h"
#include "records/Settings.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kBankMode = 46;
constexpr PropertyBag::Field kBankShowLoanPage = 59;

}  // namespace

GUIBank::GUIBank() : RecordableWindow<GUIWindow2>("GUIBank", "bank", 2, 0) {}

GUIBank::~GUIBank() = default;

std::shared_ptr<GUIBank> GUIBank::create() {
    auto bank = std::make_shared<GUIBank>();
    bank->init();
    return bank;
}

void GUIBank::init() {
    RecordableWindow<GUIWindow2>::init();
    // The size has to be settled before the money label is placed by the window's height.
    fitToScreen(2.0f);
    setSubtitle(localize(std::string("Банк")));
    setHelpVisible(true);
    m_moneyLabel = GUIMoneyLabel::create(true, true);
    // The figures on dark plates: the title bar's face under them is no plate for their colours.
    m_moneyLabel->getView()->setPlatedMoney(true);
    m_moneyLabel->getView()->setText(m_moneyLabel->getView()->getText(), 0, true);
    // The super title panel takes precedence over the plain one; with neither, the label is placed
    // with a title height of 0.
    const auto& titlePanel = getSuperTitlePanel() ? getSuperTitlePanel() : getTitlePanel();
    placeMoneyLabel(m_moneyLabel, getHeight(), getBody(), titlePanel ? titlePanel->getHeight() : 0);
    addChild(m_moneyLabel, 0.f, 0);
}

void GUIBank::onOpen() {
    // Fitted again before the rebuild, because the sheet takes its size from the window's inner
    // width and height.
    fitToScreen(2.0f);
    rebuildPages();
    RecordableWindow<GUIWindow2>::onOpen();
    // Has to come after rebuildPages(), whose call to removePages() stops the label's listening.
    if (m_moneyLabel) m_moneyLabel->listen();
}

void GUIBank::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    removePages();
    if (auto gui = World::getInstance()->getMainGUI()) gui->closeModule("numpad");
}

// Works with no sheet present too, so both the first rebuild and a repeated close can call it.
// Afterwards the sheet and caption pointers are empty and the money label, which stays in the
// window, no longer listens.
void GUIBank::removePages() {
    if (m_sheet) {
        // The shown page lets go of what it holds (its listeners, the number pad).
        m_sheet->hideCurrentPage();
        m_sheet->clear();
        removeChild(std::shared_ptr<GUIWidget>(m_sheet), true);
    }
    m_sheet.reset();
    m_captionLabel.reset();
    if (m_moneyLabel) m_moneyLabel->stopListening();
}

void GUIBank::rebuildPages() {
    removePages();
    m_sheet = GUIPropertySheet::create(
        cocos2d::CCSize(static_cast<float>(getInnerWidth()), static_cast<float>(getInnerHeight())), true, 0,
        0, 0, 0);
    m_sheet->setPosition(getPaddingLeft(), getPaddingBottom(), kAlignLeft | kAlignBottom);
    addChild(m_sheet, 0.f, 0);
    // Without a caption m_captionLabel stays empty, as removePages() left it, and the pages are
    // given that empty pointer.
    if (const auto& caption = m_sheet->getCaption()) {
        caption->setLayout(kLayoutHorizontal, 0);
        caption->setLayoutAlign(kAlignRight | kAlignCenterY);
        m_captionLabel = GUILabel::create(std::string(), "static/data/font/large_bold.fnt", 0, 0, false);
        m_captionLabel->setColor(Gui::getNamedColor("title"));
        // Out of the layout, the label stays centred in the caption whatever the right-aligned
        // layout does with other children.
        m_captionLabel->setLayoutIgnored(true);
        m_captionLabel->setPosition(caption->getWidth() / 2, caption->getHeight() / 2,
                                    kAlignCenterX | kAlignCenterY);
        caption->addChild(m_captionLabel);
    }
    m_sheet->clear();
    const PropertyBag& settings = World::getInstance()->getSettings().m_fields;
    std::shared_ptr<GUIPropertyPage> purchase;
    if (isCardMode(settings.getString(kBankMode)))
        purchase = std::make_shared<GUIEnPayPage>(m_captionLabel);
    else
        purchase = std::make_shared<GUIMobilePayPage>(m_captionLabel);
    // The array order is the order in which pages enter the sheet: purchase, exchange, loan. A
    // disabled loan page is a null entry, which the loop skips.
    std::shared_ptr<GUIPropertyPage> pages[] = {
        purchase, std::make_shared<GUIExchangePage>(m_captionLabel),
        settings.getBool(kBankShowLoanPage) ? std::make_shared<GUICreditPage>(m_captionLabel) : nullptr};
    for (const auto& page : pages) {
        if (!page) continue;
        // Each page is initialised before its title is read and before the sheet receives it.
        page->init();
        m_sheet->addPage(page, 0, page->getTitle(), 0.f);
    }
}
