/*
 * Builds the widgets of a character panel's frame and, apart from them, the records its header
 * line shows. The line starts blank and the toggle holder hidden; a record made by one of the
 * header functions reaches the line through drawHeader. The hero, dragon and mount headers all
 * start from titleHeader, which marks them online. Nothing is stored between calls, and the World
 * is only read.
 */
#include "modules/character/UserInfoPanelParts.h"

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/character/CharacterFields.h"
#include "modules/chat/GUIChatUser.h"
#include "core/names/FontPaths.h"
#include "records/BotTpl.h"
#include "world/World.h"

namespace UserInfoPanel {

namespace {

// Positions inside the field bags of BaseUser and BotTpl; they must agree with the layout of those
// records.
constexpr PropertyBag::Field kHeaderNick = 2;
constexpr PropertyBag::Field kHeaderClan = 11;
constexpr PropertyBag::Field kBotTitle = 1;  // "botTpls" "title"
constexpr PropertyBag::Field kBotLevel = 4;  // "botTpls" "level"
constexpr float kHeaderWidth = 820.f;
// The caption bar's face (the "big_tab_title" frame) under the header line.
const cocos2d::ccColor3B kCaptionFace{200, 170, 120};

}  // namespace

std::shared_ptr<GUIPropertySheet> addPageSheet(GUIFrame& panel, int width, int height) {
    const int innerWidth = width - panel.getPaddingLeft() - panel.getPaddingRight();
    const int innerHeight = height - panel.getPaddingBottom() - panel.getPaddingTop();
    auto sheet = GUIPropertySheet::create(
        cocos2d::CCSize(static_cast<float>(innerWidth), static_cast<float>(innerHeight)), true, 0, 0, 0, 0);
    // Outside the layout the sheet keeps the position set below and takes no room from the panel's
    // other children.
    sheet->setLayoutIgnored(true);
    sheet->setPosition(panel.getPaddingLeft(), panel.getPaddingBottom(),
                       GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
    panel.addChild(sheet, 0.f, 0);
    return sheet;
}

int headerWidth() { return Gui::Units::S(kHeaderWidth); }

std::shared_ptr<GUIChatUser> addHeaderLine(GUIFrame& caption, GUIWidget* target) {
    auto line = GUIChatUser::create(BaseUser(), 0, Gui::getNormalFontPath(), headerWidth(), 0);
    line->setTarget(target, 0);
    caption.addChild(line, 0.f, 0);
    return line;
}

std::shared_ptr<GUIFrame> addStatsHolder(GUIFrame& caption) {
    auto holder = GUIFrame::createAutoSized();
    // Laid out, so that it takes its button's size and the bar makes room for it.
    holder->setLayout(GUIFrame::kLayoutHorizontal, 0);
    holder->setVisible(false);
    caption.addChild(holder, 0.f, 0);
    return holder;
}

void drawHeader(GUIChatUser& line, const BaseUser& header, const std::string& font, int width,
                const GUIPropertySheet* sheet) {
    // setup must run first: the loop reads back the colours the labels hold by then and adjusts
    // them against the bar. Labels the line lacks are skipped.
    GUIChatUser::setup(line, header, 1, font, width, true);
    // The nick, level and class in their faction's or quality's colour, darkened in its hue where
    // the bar's face would swallow it.
    for (const auto& label : {line.getNickLabel(), line.getLevelLabel(), line.getClassLabel()})
        if (label) label->setColor(Gui::readableOn(label->getColor(), kCaptionFace));
    // The line may have changed its width, so the caption is laid out last.
    if (sheet && sheet->getCaption()) sheet->getCaption()->updateLayout();
}

BaseUser heroHeader(const std::string& nick, int rank, int rank2, int level, int kind, int trend,
                    const BaseUser::Clan& clan) {
    BaseUser header = titleHeader(nick);
    header.setRank(rank);
    header.setRank2(rank2);
    header.setLevel(level);
    header.setKind(kind);
    header.setTrend(trend);
    header.m_fields[kHeaderClan] = clan;
    return header;
}

// An empty nick with a template titled "Дракончик" of level 1 and trend 0 gives that title, level
// 1 and trend -1. Without a template the nick stays as given, even empty, and no level is set.
BaseUser dragonHeader(bool hasDragon, const std::string& nick, const BotTpl* tpl, int trend) {
    if (!hasDragon) return titleHeader(localizeCopy("Дракон"));
    std::string name = nick;
    if (name.empty() && tpl) name = CharacterFields::textOf(tpl->m_fields, kBotTitle);
    BaseUser header = titleHeader(name);
    if (tpl) header.setLevel(CharacterFields::intOf(tpl->m_fields, kBotLevel));
    header.setTrend(trend == 0 ? -1 : trend);
    return header;
}

BaseUser titleHeader(const std::string& title) {
    BaseUser header;
    header.m_fields[kHeaderNick] = title;
    header.setOnline(true);
    return header;
}

BaseUser mountHeader(int mountTplId) {
    World* world = World::getInstance();
    const MountTpl* tpl = world ? world->getMountTpl(mountTplId) : nullptr;
    // Covers a missing world as well as an unknown id, so world can be used unchecked below.
    if (!tpl) return titleHeader(localizeCopy("Ездовые животные"));
    BaseUser header = titleHeader(tpl->getTitle());
    // With an unknown quality the title keeps the record's default colour.
    if (const Quality* quality = world->getQuality(tpl->getQuality()))
        header.setChatColor(Utils::colorToHtml(quality->getColor().value));
    return header;
}

void fillStatsToggle(GUIFrame& holder, GUIWidget* target, const std::string& text) {
    // Emptying the holder first makes a repeated call replace the button instead of adding a
    // second one. Its visibility is left as it was.
    holder.removeAllChildren();
    auto button = Gui::Default::createLightYellowTextButton(text);
    button->setTarget(target, 0);
    button->setName("statsToggle");
    holder.addChild(button, 0.f, 0);
    holder.updateLayout();
}

}  // namespace UserInfoPanel
