/*
 * Shows a durability value as three stacked parts: a text line, a coloured bar, and a row with the
 * title between the two ends of the scale. create() builds the whole tree once, and setValues()
 * then updates the text, the bar and the upper end from one pair of numbers. The lower end stays
 * at "0".
 */
#include "world/widgets/GUIDurabilityWidget.h"

#include <algorithm>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIProgressBar.h"

GUIDurabilityWidget::GUIDurabilityWidget(const std::string& title, const std::string& fontPath)
    : m_caption(localize(std::string("Прочность"))), m_title(title), m_font(fontPath) {}

GUIDurabilityWidget::~GUIDurabilityWidget() = default;

std::shared_ptr<GUIDurabilityWidget> GUIDurabilityWidget::create(const std::string& title, float width,
                                                                 const std::string& fontPath, bool greyed) {
    // build() must come before anything else uses the widget, since it creates the bar and the
    // text that setValues() uses without a check.
    auto widget = std::make_shared<GUIDurabilityWidget>(title, fontPath);
    widget->build(width, greyed);
    widget->init();
    return widget;
}

void GUIDurabilityWidget::build(float width, bool greyed) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignTop | kAlignLeft);
    setWidth(static_cast<int>(width));
    setAutoHeight(true);

    const std::string panel = "static/data/gui/tilesets/progressbars/progressBarPanel";
    auto fill = Tileset::create(0, panel, 8);
    auto background = Tileset::create(0, panel, 8);
    // Either tileset may be null, so each is checked before it is coloured.
    if (fill) fill->setColor(cocos2d::ccColor3B{115, 134, 0});
    if (background) background->setColor(cocos2d::ccColor3B{216, 25, 25});
    if (greyed) {
        if (fill) fill->setShaderProgram(GUISprite::kGreyProgram);
        if (background) background->setShaderProgram(GUISprite::kGreyProgram);
    }

    const int inner = getInnerWidth();
    // The bar is as high as the fill's borders, or has height 0 without a fill.
    const float barHeight = fill ? static_cast<float>(fill->getBordersHeight()) : 0.f;
    m_bar = GUIProgressBar::create(cocos2d::CCSize(static_cast<float>(inner), barHeight));
    m_bar->setFill(fill);
    m_bar->addDecoration(background);
    m_bar->setVisible(true);

    m_text = GUICustomRichTextView::create(static_cast<float>(inner), 0.f);
    RichTextStyle style = m_text->currentStyle();
    style.setBold(false);
    style.m_color = Gui::getNamedColor("standart");
    style.setFont(m_font);
    // The style is a changed copy of the current one and is pushed before the text is set.
    m_text->pushStyle(style);
    m_text->setText(textLine());

    auto rowA = GUIFrame::create(inner, 0);
    rowA->setLayout(kLayoutHorizontal, 0);
    rowA->setAutoHeight(true);
    rowA->addChild(m_text);

    auto rowB = GUIFrame::create(inner, 0);
    rowB->setLayout(kLayoutHorizontal, 0);
    rowB->setLayoutAlign(kAlignTop | kAlignCenterX);
    rowB->setAutoHeight(true);
    m_titleLabel = GUILabel::create(m_title, m_font, 0, 0, false);
    if (m_titleLabel) {
        m_titleLabel->setColor(Gui::getNamedColor("standart"));
        rowB->addChild(m_titleLabel);
    }
    m_minLabel = GUILabel::create("0", m_font, 0, 0, false);
    m_maxLabel = GUILabel::create("0", m_font, 0, 0, false);
    if (m_minLabel) {
        m_minLabel->setColor(Gui::getStandartTextColor());
        // Both end labels are left out of the layout and pinned to the row's corners, so the title
        // is centred on its own, whatever their widths.
        m_minLabel->setLayoutIgnored(true);
        m_minLabel->setPosition(0, 0, kAlignLeft | kAlignBottom);
        rowB->addChild(m_minLabel);
    }
    if (m_maxLabel) {
        m_maxLabel->setColor(Gui::getStandartTextColor());
        m_maxLabel->setLayoutIgnored(true);
        m_maxLabel->setPosition(inner, 0, kAlignRight | kAlignBottom);
        rowB->addChild(m_maxLabel);
    }

    // The order of these calls is the order from top to bottom.
    addChild(rowA);
    addChild(m_bar);
    addChild(rowB);
}

// For 30 of 50 the part after the caption is ": <b>30/50</b>"; the tags are markup for the rich
// text view.
std::string GUIDurabilityWidget::textLine() const {
    return m_caption + ": <b>" + Utils::intToString(m_current) + "/" + Utils::intToString(m_max) + "</b>";
}

void GUIDurabilityWidget::setValues(int current, int max) {
    m_current = current;
    m_max = max;
    if (m_maxLabel) m_maxLabel->setText(Utils::intToString(max));
    // With a maximum of zero or less there is no division and the bar keeps its last percentage,
    // though the texts still change. Otherwise 30 of 50 gives 60, 1 of 3 gives 33, and 70 of 50
    // gives 140, which is cut to 101, so a value beyond the maximum stays distinct from a full
    // 100.
    if (max > 0) {
        // In 64 bits: a large current value must not overflow before the division.
        const long long percent = std::clamp(static_cast<long long>(current) * 100 / max, -1LL, 101LL);
        m_bar->setPercent(static_cast<int>(percent), false);
    }
    m_text->setText(textLine());
}
