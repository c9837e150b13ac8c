#include "gui/GUITimer.h"

#include "core/utils/ServerNumbers.h"
#include "gui/GuiUnits.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "core/utils/Format.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"

namespace {

using Gui::Units::kCentre;
using Gui::Units::kLeftMiddle;
using Gui::Units::kPi;
constexpr std::uint32_t kRightMiddle = GUIWidget::kAlignRight | GUIWidget::kAlignCenterY;

std::shared_ptr<GUILabel> makeTimerLabel(const std::string& text, const std::string& font) {
    return GUILabel::create(text, font, 0, 0, false);
}

/// "%i" or "0%i" for a two-digit part.
const char* part(int value) {
    return value > 9 ? "%i" : "0%i";
}

/// The enchant gems' colours the game handed over, by item quality id.
std::map<int, std::uint32_t>& gemColours() {
    static std::map<int, std::uint32_t> colours;
    return colours;
}

}  // namespace

// ---- timer ------------------------------------------------------------------------------------

GUITimer::GUITimer(const std::string& prefix, const std::string& fontPath)
    : m_prefix(prefix), m_font(fontPath) {
    m_label = makeTimerLabel(prefix, fontPath);
    cocos2d::CCNode::addChild(m_label, 0.f);
    redraw();
}

GUITimer::~GUITimer() = default;

std::shared_ptr<GUITimer> GUITimer::create(const std::string& prefix, const std::string& fontPath) {
    auto timer = std::make_shared<GUITimer>(prefix, fontPath);
    timer->init();
    return timer;
}

void GUITimer::update(float dt) {
    if (m_running) {
        if (m_countdown) {
            m_seconds -= dt;
            if (m_seconds <= 0.0) {
                m_seconds = 0.0;
                m_running = false;
            }
        } else {
            m_seconds += dt;
        }
        redraw();
    }
    GUIWidget::update(dt);
}

void GUITimer::start(bool countdown) {
    m_running = true;
    m_countdown = countdown;
}

void GUITimer::setTime(double seconds) {
    m_seconds = seconds;
    redraw();
}

void GUITimer::setMode(int mode) {
    m_mode = mode;
    redraw();
}

void GUITimer::setTextColor(const cocos2d::ccColor3B& colour) {
    m_label->setColor(colour);
}

void GUITimer::setTextOpacity(std::uint8_t opacity) {
    m_label->setOpacity(opacity);
}

void GUITimer::redraw() {
    const int s = Utils::serverInt(m_seconds);
    const int sec = s % 60, min = (s / 60) % 60, hour = (s / 3600) % 24, day = s / 86400;
    std::string text;
    switch (m_mode) {
        case 0:
            if (day > 0)
                text = formatString("%s%id, %ih", m_prefix, day, hour);
            else if (hour < 1)
                text = formatString("%s%im, %is", m_prefix, min, sec);
            else
                text = formatString("%s%ih, %im", m_prefix, hour, min);
            break;
        case 1:
            text = formatString(std::string("%s") + part(sec), m_prefix, sec);
            break;
        case 2:
            text = formatString(std::string("%s") + part(min) + ":" + part(sec), m_prefix, min, sec);
            break;
        case 3:
            text = formatString(std::string("%s") + part(hour) + ":" + part(min) + ":" + part(sec), m_prefix,
                                hour, min, sec);
            break;
        case 4:
            text = formatString(std::string("%s") + (hour >= 10 ? "%i" : "0%i") + ":" + part(min), m_prefix,
                                hour, min);
            break;
        default:
            break;
    }
    m_label->setText(text);
    setSize(m_label->getWidth(), m_label->getHeight());
    m_label->setPosition(0, 0, kAlignDefault);
}

// ---- period -----------------------------------------------------------------------------------

GUITimePeriod::GUITimePeriod(int seconds, const RichTextStyle& style) : m_style(style) {
    setPeriod(seconds);
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, 0);
}

GUITimePeriod::~GUITimePeriod() = default;

std::shared_ptr<GUITimePeriod> GUITimePeriod::create(int seconds, const RichTextStyle& style) {
    auto period = std::make_shared<GUITimePeriod>(seconds, style);
    period->init();
    return period;
}

std::string GUITimePeriod::formatPeriod(int seconds) {
    struct Unit {
        int size;
        const char* name;
    };
    static const Unit kUnits[] = {{31104000, "г. "}, {2592000, "мес. "}, {604800, "н. "}, {86400, "д. "},
                                  {3600, "ч. "},     {60, "м. "},        {1, "с. "}};
    if (seconds == 0) return Utils::intToString(0) + localize(std::string(kUnits[6].name));
    std::string text;
    int remaining = seconds;
    for (const Unit& unit : kUnits) {
        const int n = remaining / unit.size;
        if (n != 0) text += Utils::intToString(n) + localize(std::string(unit.name));
        remaining %= unit.size;
    }
    return text;
}

void GUITimePeriod::setPeriod(int seconds) {
    const std::string text = formatPeriod(seconds);
    if (m_label) {
        m_label->setText(text);
        return;
    }
    m_label = makeTimerLabel(text, m_style.m_fontPath);
    m_label->setColor(m_style.m_color);
    addChild(m_label);
}

// ---- round gauge ------------------------------------------------------------------------------

GUICircleProgressBar::GUICircleProgressBar(const std::string& picture, const std::string& overlay,
                                           const std::string& knob, const cocos2d::ccColor3B& fillColour)
    : m_fillColour(fillColour) {
    auto background = GUISprite::create(picture);
    setSize(background->getWidth(), background->getHeight());
    background->setPosition(getWidth() / 2, getHeight() / 2, kCentre);
    addChild(background, 1.f);
    if (!overlay.empty()) {
        auto cover = GUISprite::create(overlay);
        cover->setPosition(getWidth() / 2, getHeight() / 2, kCentre);
        addChild(cover, 2.f);
    }
    if (!knob.empty()) {
        m_knob = GUISprite::create(knob);
        addChild(m_knob, 3.f);
        setProgress(m_progress, m_clockwise);
    }
}

GUICircleProgressBar::~GUICircleProgressBar() = default;

std::shared_ptr<GUICircleProgressBar> GUICircleProgressBar::create(const std::string& picture,
                                                                   const std::string& overlay,
                                                                   const std::string& knob,
                                                                   const cocos2d::ccColor3B& fillColour) {
    auto bar = std::make_shared<GUICircleProgressBar>(picture, overlay, knob, fillColour);
    bar->init();
    return bar;
}

void GUICircleProgressBar::draw() {
    const int cx = getWidth() / 2, cy = getHeight() / 2;
    const int sum = static_cast<int>(static_cast<float>(getWidth()) - scaleToScreen(4.f)) +
                    static_cast<int>(static_cast<float>(getHeight()) - scaleToScreen(4.f));
    const float radius =
        static_cast<float>(static_cast<int>(static_cast<float>(sum / 4) - scaleToScreen(2.f)));
    cocos2d::setDrawColor4F(0.f, 0.f, 0.f, 1.f);
    cocos2d::drawSolidArc(static_cast<float>(cx), static_cast<float>(cy), radius, m_segments, 0.f, 2.f * kPi);
    cocos2d::setDrawColor4B(m_fillColour.r, m_fillColour.g, m_fillColour.b, 255);
    const float sweep = 2.f * kPi * m_progress;
    cocos2d::drawSolidArc(static_cast<float>(cx), static_cast<float>(cy), radius, m_segments, kPi / 2.f,
                          m_clockwise ? kPi / 2.f - sweep : kPi / 2.f + sweep);
}

void GUICircleProgressBar::setProgress(float progress, bool clockwise) {
    m_progress = progress;
    m_clockwise = clockwise;
    if (!m_knob) return;
    const float sweep = 2.f * kPi * progress;
    const float angle = clockwise ? kPi / 2.f - sweep : kPi / 2.f + sweep;
    const float rk =
        static_cast<float>((static_cast<int>(static_cast<float>(getWidth()) - scaleToScreen(4.f)) +
                            static_cast<int>(static_cast<float>(getHeight()) - scaleToScreen(4.f))) /
                           4) -
        scaleToScreen(8.f);
    m_knob->setPosition(static_cast<int>(static_cast<float>(getWidth() / 2) + std::cos(angle) * rk),
                        static_cast<int>(static_cast<float>(getHeight() / 2) + std::sin(angle) * rk),
                        kCentre);
    m_knob->setRotation(-(angle * 57.29578f));
}

// ---- belt gauge -------------------------------------------------------------------------------

GUIBeltProgress::GUIBeltProgress() : m_minBarWidth(scaleToScreen(80.f)) {
    if (auto back = Tileset::create(0, "static/data/gui/tilesets/bottom/weight_back_", 8)) {
        addDecoration(back);
        setSize(back->getBordersWidth(), back->getBordersHeight());
    }
    const std::string font = "static/data/font/small.fnt";
    m_caption = makeTimerLabel(" " + localize(std::string("занято")) + " ", font);
    m_caption->setColor(Gui::getNamedColor("white"));
    m_caption->setPosition(0, getHeight() / 2, kLeftMiddle);
    m_caption->setLayoutIgnored(true);
    addChild(m_caption, 2.f);
    m_countLabel = makeTimerLabel(" 00:00 ", font);
    m_countLabel->setColor(Gui::getNamedColor("white"));
    m_countLabel->setPosition(getWidth() - static_cast<int>(scaleToScreen(4.f)), getHeight() / 2,
                              kRightMiddle);
    m_countLabel->setLayoutIgnored(true);
    addChild(m_countLabel, 2.f);
    m_bar = GUIProgressBar::createWithTilesets(
        static_cast<float>(getWidth() - getPaddingLeft() - getPaddingRight()),
        "static/data/gui/tilesets/bottom/weight_empty_", "static/data/gui/tilesets/bottom/weight_full_", "");
    m_bar->setPercent(50, false);
    m_bar->setFillColor(Gui::getNamedColor("yellow"));
    m_bar->setPosition(m_caption->getWidth(), getHeight() / 2, kLeftMiddle);
    addChild(m_bar);
}

GUIBeltProgress::~GUIBeltProgress() = default;

std::shared_ptr<GUIBeltProgress> GUIBeltProgress::create() {
    auto belt = std::make_shared<GUIBeltProgress>();
    belt->init();
    return belt;
}

void GUIBeltProgress::setProgress(int used, int total) {
    if (total == 0) return;
    m_bar->setPercent(Utils::clampedInteger<int>(std::int64_t{used} * 100 / total), false);
    m_countLabel->setText(formatString(" %i:%i ", used, total));
    relayout(static_cast<float>(getWidth()));
}

void GUIBeltProgress::relayout(float width) {
    setWidth(static_cast<int>(width));
    const float gap = scaleToScreen(4.f);
    const float captionW = static_cast<float>(m_caption->getWidth());
    const float countW = static_cast<float>(m_countLabel->getWidth());
    int barX = m_caption->getWidth();
    int barW = static_cast<int>(width - captionW - countW - gap);
    if (m_minBarWidth > static_cast<float>(barW)) {
        m_countLabel->setVisible(false);
        barW = static_cast<int>(countW - gap + static_cast<float>(barW));
        if (m_minBarWidth > static_cast<float>(barW)) {
            m_caption->setVisible(false);
            barW = static_cast<int>(captionW - gap + static_cast<float>(barW));
            barX = static_cast<int>(gap);
        } else {
            m_caption->setVisible(true);
        }
    } else {
        m_caption->setVisible(true);
        m_countLabel->setVisible(true);
    }
    m_bar->setPosition(barX, getHeight() / 2, kLeftMiddle);
    m_bar->setSize(barW, m_bar->getHeight());
    m_countLabel->setPosition(getWidth() - static_cast<int>(gap), getHeight() / 2, kRightMiddle);
}

// ---- enchant slot -----------------------------------------------------------------------------

GUIEnchantSlot::GUIEnchantSlot(const std::string& key, float scale) : m_key(key) {
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    m_socket = GUISprite::create("static/data/gui/iteminfo/meta_slot.png");
    m_socket->setScale(scale);
    addChild(m_socket);
    m_gem = GUISprite::create("static/data/gui/iteminfo/meta.png");
    m_gem->setLayoutIgnored(true);
    m_gem->setScale(scale);
    m_gem->setPosition(m_socket->getWidth() / 2, m_socket->getHeight() / 2, kCentre);
    m_gem->setVisible(false);
    addChild(m_gem, 1.f);
}

GUIEnchantSlot::~GUIEnchantSlot() = default;

std::shared_ptr<GUIEnchantSlot> GUIEnchantSlot::create(const std::string& key, float scale) {
    auto slot = std::make_shared<GUIEnchantSlot>(key, scale);
    slot->init();
    return slot;
}

void GUIEnchantSlot::setItem(int itemTplId) {
    m_itemTplId = itemTplId;
    m_gem->setVisible(itemTplId != 0);
    const ItemTpl* tpl = records::lookupItemTpl(itemTplId);
    if (!tpl) return;
    const auto& colours = gemColours();
    const auto colour = colours.find(tpl->m_fields.getInt(ItemTplBase::kQuality));
    if (colour == colours.end()) return;
    m_gem->setColor(Utils::colorFromInt(colour->second));
}

void GUIEnchantSlot::setGemColours(std::map<int, std::uint32_t> colours) {
    gemColours() = std::move(colours);
}
