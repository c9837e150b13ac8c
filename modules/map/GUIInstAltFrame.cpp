/*
 * Lays out, entirely in the constructor, one block per instance id from world records: the
 * matching area's picture next to a column of three texts. Nothing is refreshed afterwards, so new
 * data needs a new frame. The constructor reads templates, areas and bots from the World
 * singleton, and the anonymous-namespace helpers supply the shared frame setup and the boss text.
 * create() is the route that also runs init() on the finished object.
 */
#include "modules/map/GUIInstAltFrame.h"

#include <algorithm>
#include <string>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/map/MapRecordFields.h"
#include "records/AmfContainers.h"
#include "records/BotTpl.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Positions inside the records' property bags. The numbers are relative to the kind of record they
// are read from: area, instance or bot.
constexpr PropertyBag::Field kInstAreaPicture = 6;
constexpr PropertyBag::Field kInstanceMinLevel = 2;
constexpr PropertyBag::Field kInstanceBoss = 8;
constexpr PropertyBag::Field kInstanceTitle = 9;
constexpr PropertyBag::Field kBotTitle = 1;
constexpr PropertyBag::Field kBotLevel = 4;
constexpr std::uint32_t kInstAlign = 20;

// Rows and columns differ in the layout mode alone; gap and alignment are common to both.
std::shared_ptr<GUIFrame> instFrame(GUIFrame::LayoutMode mode) {
    auto frame = GUIFrame::createAutoSized();
    frame->setLayout(mode, S(10.f));
    frame->setLayoutAlign(kInstAlign);
    return frame;
}

/// "title [level]" of every boss with a template, ascending bot id, joined with ", ".
std::string instBossList(const World& world, const PropertyBag& instance) {
    std::string list;
    // A boss without a template is skipped entirely. With templates for the second and third of
    // three bosses, the text could read "Wolf [5], Bear [7]".
    for (const auto& boss : instance.getIntMap<AmfLongMap<int>>(kInstanceBoss)) {
        const BotTpl* bot = world.getBotTpl(static_cast<int>(boss.first));
        if (!bot) continue;
        // The test looks at the text built so far, not at the loop position, so a skipped first
        // boss leaves no leading comma.
        if (!list.empty()) list += ", ";
        // The title is data, not a pattern.
        list += formatString("%s [%d]", bot->m_fields.getString(kBotTitle), bot->m_fields.getInt(kBotLevel));
    }
    return list;
}

}  // namespace

GUIInstAltFrame::GUIInstAltFrame(const std::list<int>& ids) : m_ids(ids) {
    setLayout(kLayoutVertical, S(10.f));
    setLayoutAlign(kInstAlign);
    const int padding = S(20.f);
    setPadding(padding, padding, padding, padding);
    setAutoWidth(true);
    setAutoHeight(true);

    World* world = World::getInstance();
    // Without a world the frame keeps its ids and padding but gets no rows.
    if (!world) return;
    RichTextStyle style;
    style.m_fontPath = "static/data/font/normal.fnt";
    style.m_color = Gui::getNamedColor("standart");

    for (int id : ids) {
        const auto* instance = world->getInstanceTpl(id);
        if (!instance) break;
        const PropertyBag& fields = instance->m_fields;
        auto row = instFrame(kLayoutHorizontal);
        auto column = instFrame(kLayoutVertical);

        std::shared_ptr<GUILazySprite> picture;
        // The first area that refers to this instance supplies the picture. When none does, the
        // pointer stays null and the row consists of the column alone.
        for (const auto& area : world->getAreas())
            if (area.second.m_fields.getInt(MapFields::kAreaInstanceTplId) == id) {
                picture = GUILazySprite::create(area.second.m_fields.getString(kInstAreaPicture), 0.f);
                picture->setSize(S(400.f), S(180.f));
                break;
            }

        auto title = GUILabel::create(fields.getString(kInstanceTitle), "static/data/font/normal_bold.fnt", 0, 0, false);
        title->setColor(Gui::getNamedColor("standart"));
        column->addChild(title, 0.f, column->getChildCount());

        // The title is already in the column here, so a long title can widen this text beyond the
        // minimum of 340 units.
        auto level = GUICustomRichTextView::create(
            static_cast<float>(std::max(S(340.f), column->getInnerWidth())), 0.f);
        level->pushStyle(style);
        level->setText(localize("Минимальный уровень") + ": <b>" + Utils::intToString(fields.getInt(kInstanceMinLevel)) +
                       "</b>");
        level->setLayoutAlign(kInstAlign);
        level->setAutoWidth(true);
        level->setAutoHeight(true);
        column->addChild(level, 0.f, 1);

        // Takes its width from the column once title and level are in it. Unlike the level text it
        // has no automatic width, so a long boss list grows in height.
        auto bosses = GUICustomRichTextView::create(static_cast<float>(column->getInnerWidth()), 0.f);
        bosses->pushStyle(style);
        bosses->setText("<b>" + localize("Здесь обитают") + ": </b>" + instBossList(*world, fields));
        bosses->setLayoutAlign(kInstAlign);
        bosses->setAutoHeight(true);
        column->addChild(bosses, 0.f, 2);

        if (picture) row->addChild(picture, 0.f, 0);
        row->addChild(column, 0.f, 0);
        addChild(row, 0.f, 0);
    }
}

std::shared_ptr<GUIInstAltFrame> GUIInstAltFrame::create(const std::list<int>& ids) {
    auto frame = std::make_shared<GUIInstAltFrame>(ids);
    frame->init();
    return frame;
}
