/*
 * Lays out one clickable payment block around its background picture and reports clicks on it. The
 * picture and the buy button both target the block, so a click on either ends in onWidgetEvent(),
 * which posts the block's key on the Model bus. The block knows nothing of the payment address
 * itself; the key has to be turned into one by the listener.
 */
#include "modules/bank/GUIEnPayItem.h"

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"

using Gui::Units::S;

namespace {

const char* const kPayItemFolder = "static/data/gui/bank/";
const char* const kPayItemBackground = "static/data/gui/bank/blockBg.png";

}  // namespace

GUIEnPayItem::GUIEnPayItem(std::string key, const std::string& smallIcon, const std::string& bigIcon,
                           const std::string& text)
    : m_key(std::move(key)) {
    m_buyButton = GUIFrameButton::createWithText(localize(std::string("Купить")), "Green");
    m_buyButton->setTarget(this, 0);
    addChild(m_buyButton);
    m_background = GUISpriteButton::create(kPayItemBackground);
    m_background->setTarget(this, 0);
    addChild(m_background);
    const int width = static_cast<int>(static_cast<float>(m_background->getWidth()) + scaleToScreen(8.f) +
                                       scaleToScreen(8.f));
    // The button stands at 0 and the picture hangs from the top, so the 4 units are the gap
    // between them. With a scale of 1, a 200 by 300 picture and a button 50 high, the block is 216
    // by 354.
    const int height = static_cast<int>(static_cast<float>(m_background->getHeight()) + scaleToScreen(4.f) +
                                        static_cast<float>(m_buyButton->getHeight()));
    setSize(width, height);
    m_buyButton->setPosition(width / 2, 0, kAlignCenterX);
    m_background->setPosition(width / 2, height, kAlignCenterX | kAlignTop);
    auto small = GUISprite::create(kPayItemFolder + smallIcon);
    small->setPosition(S(32.f), height - S(64.f), kAlignLeft | kAlignCenterY);
    addChild(small);
    auto big = GUISprite::create(kPayItemFolder + bigIcon);
    // Reads the picture's bottom, so the picture must be positioned before this. With its bottom
    // at 54 and a height of 300 the icon is centred at 54 + 150 - 56 = 148.
    big->setPosition(width / 2, m_background->getBottom() + m_background->getHeight() / 2 - S(56.f),
                     kAlignCenterX | kAlignCenterY);
    addChild(big);

    const std::u16string wide = utf8ToUtf16(text);
    const std::size_t bar = wide.find(u'|');
    // The labels are made only past this point, so m_title and m_text stay null for a text without
    // a bar.
    if (bar == std::u16string::npos) return;
    std::u16string second = wide.substr(bar + 1);
    const std::size_t nextBar = second.find(u'|');
    // Anything from a second bar on is dropped: "A|B|C" gives the title "A" and the text "B".
    if (nextBar != std::u16string::npos) second.resize(nextBar);
    m_title = GUILabel::create(utf16ToUtf8(wide.substr(0, bar)), Gui::getLargeFontPath(), 0, 0, false);
    m_title->setColor(Gui::getNamedColor("title"));
    m_title->setPosition(width / 2 - S(40.f), height - S(16.f), kAlignLeft | kAlignTop);
    addChild(m_title);
    m_text = GUILabel::create(utf16ToUtf8(second), Gui::getSmallFontPath(), 0, 0, false);
    m_text->setLineSpacing(-4);
    m_text->setColor(Gui::getNamedColor("title"));
    m_text->setPosition(width / 2 - S(40.f), height - S(52.f), kAlignLeft | kAlignTop);
    addChild(m_text);
}

GUIEnPayItem::~GUIEnPayItem() = default;

void GUIEnPayItem::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                 const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender) return;
    // Only the two widgets that stand for the purchase count; the icons and labels have no target
    // set here.
    if (sender != m_buyButton.get() && sender != m_background.get()) return;
    // The parameter is named "url" but carries the key, which GUIEnPayPage::paymentUrl()
    // translates.
    Model::getInstance()->post(BusEvent::kPaymentBlockClicked, {{"url", m_key}});
}
