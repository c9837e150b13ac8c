/*
 * Turns a map of skill values into a column of rows, with an optional rich text block under them.
 * showSkills drops the old children, looks the keys up in the World, prints the values with
 * formatValue and adds the finished widgets in reverse. Rows follow the map's key order, and a key
 * the World does not know or marks invisible yields no row.
 */
#include "modules/store/GUISkillsFrame.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "records/SkillRecords.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kRowBackground = "static/data/gui/panels/tableBackground.png";

}  // namespace

GUISkillsFrame::GUISkillsFrame(int width) {
    setWidth(width);
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
}

std::shared_ptr<GUISkillsFrame> GUISkillsFrame::create(int width) {
    auto frame = std::make_shared<GUISkillsFrame>(width);
    frame->init();
    return frame;
}

std::string GUISkillsFrame::formatValue(const Skill& skill, double value, int flags) {
    // A factor of zero or below means no scaling.
    const double v = skill.getShowK() > 0 ? value * skill.getShowK() : value;
    std::string text;
    const double r = skill.getShowRange();
    if (r > 0) {
        // The share r spreads the value both ways: v = 20 with r = 0.25 gives "15 - 25". The upper
        // end is rounded up first.
        text = std::to_string(Utils::serverInt(v - r * v)) + " - " + std::to_string(Utils::serverInt(std::ceil(v + r * v)));
    } else {
        // Bounded so that its magnitude (llabs) is a long long too.
        const long long tenths = Utils::serverInteger<long long>(v * 10, -LLONG_MAX);
        // Whole numbers drop the decimal: v = 3 gives 30 tenths and "3", while v = 2.5 gives 25
        // and "2.5".
        if (tenths % 10 == 0) {
            text = std::to_string(tenths / 10);
        } else {
            // The sign is written separately because the whole part can be zero: -0.5 becomes -5
            // tenths, then 0 and 5, and would otherwise read "0.5".
            const long long whole = std::llabs(tenths) / 10;
            const long long digit = std::llabs(tenths) % 10;
            text = std::string(tenths < 0 ? "-" : "") + std::to_string(whole) + "." + std::to_string(digit);
        }
    }
    if (skill.getPercent()) text += "%";
    if (flags & ShowPlus) text = "+" + text;
    return text;
}

bool GUISkillsFrame::showSkills(const std::map<std::string, double>& skills, const std::string& text, int flags,
                                int maxRows) {
    removeAllChildren();
    World* world = World::getInstance();
    const int innerWidth = getWidth() - getPaddingLeft() - getPaddingRight();
    const std::string font = (flags & ShowBold) ? "static/data/font/normal_bold.fnt" : "static/data/font/normal.fnt";
    const std::uint8_t opacity = (flags & ShowDimmed) ? 128 : 255;
    const cocos2d::ccColor3B valueColour = Gui::getNamedColor(
        (flags & ShowRed) ? "red" : (flags & ShowDimmed) ? "standart" : "green");
    const cocos2d::ccColor3B titleColour = Gui::getNamedColor((flags & ShowRed) ? "red" : "standart");
    const int pad = static_cast<int>(S(8.f));
    int rows = 0;
    bool added = false;
    // Rows are added in visual order from the top: a vertical layout stacks its first child lowest,
    // so the children are collected first and added bottom-up.
    std::vector<std::shared_ptr<GUIWidget>> shown;
    for (const auto& entry : skills) {
        // Only rows really shown count towards the limit; skipped skills do not use it up.
        if (maxRows > 0 && rows >= maxRows) break;
        const Skill* skill = world ? world->getSkill(entry.first) : nullptr;
        if (!skill || !skill->getVisibility()) continue;
        auto value = GUILabel::create(formatValue(*skill, entry.second, flags), font, 0, 2, false);
        value->setColor(valueColour);
        value->setOpacity(opacity);
        // The value is created first because the title is given what it leaves over: an inner
        // width of 300, a pad of 8 and a value 40 wide give 300 - 16 - 40 - 4 = 240. At least 1 is
        // kept when the value fills the row.
        const int titleWidth = std::max(1, innerWidth - 2 * pad - value->getWidth() - 4);
        const std::string& titleText = skill->getTitle();
        auto title = GUILabel::create(titleText, font, titleWidth, 0, false);
        title->setColor(titleColour);
        title->setOpacity(opacity);
        auto row = std::make_shared<GUIFrame>();
        row->init();
        const int height = std::max(title->getHeight(), value->getHeight());
        row->setSize(innerWidth, height);
        // Both labels are placed by hand at the row's two ends, so the row's layout must leave
        // them alone.
        title->setLayoutIgnored(true);
        value->setLayoutIgnored(true);
        row->addChild(title);
        row->addChild(value);
        title->setPosition(pad, 0, kAlignLeft | kAlignBottom);
        value->setPosition(innerWidth - pad, 0, kAlignRight | kAlignBottom);
        // Every other shown row gets a background, starting with the first; since rows counts only
        // shown skills, the stripes stay regular when some are skipped.
        if (rows % 2 == 0) {
            if (auto background = Tileset::createSingle(kRowBackgroundKey, kRowBackground, 8)) {
                background->setOpacity(opacity, false);
                if (flags & ShowTintedRows) background->setColor(cocos2d::ccColor3B{242, 221, 198});
                if (flags & ShowGreyRows) background->setShaderProgram("blackandwhite");
                row->addDecoration(background);
            }
        }
        shown.push_back(row);
        ++rows;
        added = true;
    }
    // The text is independent of maxRows and comes last in shown, hence at the bottom.
    if (!text.empty()) {
        auto block = std::make_shared<GUIFrame>();
        block->init();
        block->setWidth(innerWidth);
        block->setAutoHeight(true);
        block->setLayout(kLayoutVertical, 0);
        const int textPad = static_cast<int>(S(4.f));
        block->setPadding(textPad, 0, textPad, 0);
        auto view = GUICustomRichTextView::create(static_cast<float>(innerWidth - 2 * textPad), 0.f);
        RichTextStyle style = view->currentStyle();
        style.m_color = Gui::getNamedColor("title");
        view->pushStyle(style);
        view->setText(text);
        block->addChild(view);
        shown.push_back(block);
        added = true;
    }
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) addChild(*it);
    updateLayout();
    return added;
}
