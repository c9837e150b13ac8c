/*
 * Draws two fills that grow from the outer edges of a bar towards its middle, in proportion to two
 * scores and a shared target. The constructor creates all the pieces once, and layoutFills later
 * only resizes the fills and moves their borders. The value setters merely store numbers, so
 * layoutFills has to be called after them for the bar to change. The number labels start at "0"
 * and are not touched by layoutFills, so their text has to be set separately through the getters.
 */
#include "modules/clans/GUIWarProgressBar.h"

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"

using Gui::Units::S;

namespace {

const char* const kWarBarBackground = "static/data/gui/kindsProgressBar/kindsProgressBarBg.png";
const char* const kWarBarFillPattern = "static/data/gui/kindsProgressBar/kindsProgressBarFill%s.png";
const char* const kWarBarBorder = "static/data/gui/kindsProgressBar/kindsProgressBarFillBorder.png";
const char* const kWarBarCentreCut = "static/data/gui/kindsProgressBar/kindsProgressBarCenterCut.png";
// The flags combine a horizontal edge with the bottom edge: 4 + 32, 8 + 32 and 1 + 32.
constexpr std::uint32_t kWarBarLeftBottom = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;      // 36
constexpr std::uint32_t kWarBarRightBottom = GUIWidget::kAlignRight | GUIWidget::kAlignBottom;    // 40
constexpr std::uint32_t kWarBarCentreBottom = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom; // 33
// About a quarter of the full 255, so the border shows only faintly over the fill.
constexpr std::uint8_t kWarBarBorderOpacity = 64;

// Callers accept a null strip: the piece then gets height 0 and no decoration.
std::shared_ptr<Tileset> warBarStrip(const std::string& centre) {
    return Tileset::createHorizontal(0, "", centre, "", 8);
}

}  // namespace

// The word goes into the file name unchanged, so its spelling and case must match the image:
// "Valor" gives kindsProgressBarFillValor.png.
std::string GUIWarProgressBar::fillImage(const std::string& word) { return formatString(kWarBarFillPattern, word); }

// The comparison is case-sensitive, so even "valor" in lower case yields "sadar".
std::string GUIWarProgressBar::colourName(const std::string& word) { return word == "Valor" ? "valor" : "sadar"; }

GUIWarProgressBar::GUIWarProgressBar(int width, const std::string& leftWord, const std::string& rightWord)
    : m_barWidth(width) {
    setLayout(kLayoutVertical, S(10.f));
    setLayoutAlign(kAlignTop | kAlignLeft);
    setWidth(width);
    setAutoHeight(true);

    m_bar = GUIFrame::create();
    auto background = warBarStrip(kWarBarBackground);
    m_bar->setSize(width, background ? background->getBordersHeight() : 0);
    if (background) m_bar->addDecoration(background);

    // A fill starts with width 0 and takes its height from its strip; layoutFills supplies the
    // real width. It is added to the bar before the borders and the centre cut.
    auto makeFill = [this](const std::string& word, int x, std::uint32_t flags) {
        auto fill = GUIWidget::create();
        auto strip = warBarStrip(fillImage(word));
        fill->setSize(0, strip ? strip->getBordersHeight() : 0);
        if (strip) fill->addDecoration(strip);
        fill->setPosition(x, S(4.f), flags);
        m_bar->addChild(fill);
        return fill;
    };
    m_leftFill = makeFill(leftWord, 0, kWarBarLeftBottom);
    m_rightFill = makeFill(rightWord, width, kWarBarRightBottom);

    m_leftBorder = GUISprite::create(kWarBarBorder);
    m_leftBorder->setPosition(0, S(6.f), kWarBarLeftBottom);
    m_leftBorder->setOpacity(kWarBarBorderOpacity);
    m_bar->addChild(m_leftBorder);
    m_rightBorder = GUISprite::create(kWarBarBorder);
    m_rightBorder->setPosition(width, S(6.f), kWarBarRightBottom);
    m_rightBorder->setOpacity(kWarBarBorderOpacity);
    m_bar->addChild(m_rightBorder);

    m_centreCut = GUISprite::create(kWarBarCentreCut);
    m_centreCut->setPosition(width / 2, -S(4.f), kWarBarCentreBottom);
    m_bar->addChild(m_centreCut);

    auto numbers = GUIFrame::create();
    numbers->setWidth(width);
    auto number = [](const std::string& colour) {
        auto label = GUILabel::create("0", Gui::getHugeFontPath(), 0, 0, false);
        label->setColor(Gui::getNamedColor(colour));
        return label;
    };
    m_leftNumber = number(colourName(leftWord));
    m_leftNumber->setPosition(0, 0, kWarBarLeftBottom);
    m_rightNumber = number(colourName(rightWord));
    m_rightNumber->setPosition(numbers->getWidth(), 0, kWarBarRightBottom);
    m_centreNumber = number("standart");
    m_centreNumber->setPosition(numbers->getWidth() / 2, 0, kWarBarCentreBottom);
    // All three labels share one font and the same starting text, so the left one's height serves
    // for the whole strip.
    numbers->setHeight(m_leftNumber->getHeight());
    numbers->addChild(m_leftNumber);
    numbers->addChild(m_rightNumber);
    numbers->addChild(m_centreNumber);

    addChild(numbers);
    addChild(m_bar);
    // The target is still 0 at this point, so both halves start out full until the owner sets the
    // values and lays out again.
    layoutFills();
}

GUIWarProgressBar::~GUIWarProgressBar() = default;

// Each side is value / target of half the bar, and a value at or above the target takes the whole
// half. With width 600, target 200 and scores 50 and 100, the fills are 75 and 150 wide and the
// borders stand at 75 and 450.
void GUIWarProgressBar::layoutFills() {
    // The halving is done on integers: a width of 601 gives 300 per side and leaves one pixel
    // between two full fills.
    const float half = static_cast<float>(m_barWidth / 2);
    // The comparison also protects the division: with values of 0 or more, a target of 0 never
    // reaches it. The casts matter too, as 50 / 200 in integers would be 0.
    const int left = m_leftValue < m_target
                         ? Utils::serverInt(static_cast<float>(m_leftValue) / static_cast<float>(m_target) * half)
                         : static_cast<int>(half);
    const int right = m_rightValue < m_target
                          ? Utils::serverInt(half * static_cast<float>(m_rightValue) / static_cast<float>(m_target))
                          : static_cast<int>(half);
    m_leftFill->setWidth(left);
    m_leftFill->setPosition(0, S(4.f), kWarBarLeftBottom);
    m_rightFill->setWidth(right);
    m_rightFill->setPosition(m_barWidth, S(4.f), kWarBarRightBottom);
    m_leftBorder->setPosition(left, S(6.f), kWarBarLeftBottom);
    // The right border is measured from the left edge here, unlike in the constructor, so its
    // place is the bar width less the fill width.
    m_rightBorder->setPosition(m_barWidth - right, S(6.f), kWarBarLeftBottom);
    updateLayout();
}
