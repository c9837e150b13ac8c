/*
 * Builds a profile page from the public data last fetched for the user each time the page is
 * shown, and drops the widgets when it is hidden. Showing begins with the same cleanup as hiding,
 * then stacks a card, a clan row if there is a clan, and the status rows in a list panel. Missing
 * records leave out or blank their own part and do not stop the build. A click on the clan row
 * comes back to the page, which reads the clan again from the profile and opens its web page.
 */
#include "modules/character/GUIUserAddPage.h"

#include "core/utils/ServerNumbers.h"
#include "modules/character/CharacterFields.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/ResultUrl.h"
#include "modules/main_screen/hud/GUIAvatarCircle.h"
#include "records/BotTpl.h"
#include "records/UserRecords.h"
#include "user/UserLooks.h"
#include "user/UserVO.h"
#include "world/World.h"

using CharacterFields::flagOf;
using CharacterFields::intOf;
using CharacterFields::textOf;
using CharacterFields::timeOf;
using Gui::Units::S;

namespace {

const char* const kAddGeneralInfoIcon = "static/data/gui/icons/tabGeneralInfo.png";
// Ends in an underscore because it is a name prefix for the tileset, not the path of one picture.
const char* const kAddPanelTileset = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
const char* const kAddAvatarBackground = "static/data/gui/toppanel/avatarCircle.png";
constexpr PropertyBag::Field kAddSettingsClanInfoUri = 45;

// Profile fields.
constexpr PropertyBag::Field kAddPubNick = 2;
constexpr PropertyBag::Field kAddPubLevel = 4;
constexpr PropertyBag::Field kAddPubRank = 5;
constexpr PropertyBag::Field kAddPubRank2 = 6;
constexpr PropertyBag::Field kAddPubGender = 7;
constexpr PropertyBag::Field kAddPubKind = 8;
constexpr PropertyBag::Field kAddPubClan = 11;
constexpr PropertyBag::Field kAddPubOnline = 16;
constexpr PropertyBag::Field kAddPubAreaId = 18;
// "clan" fields.
constexpr PropertyBag::Field kAddClanKind = 1;
// Field numbers belong to a record type: 2 is the level in a clan but the nick in a profile, so a
// constant must only be used with its own kind of bag.
constexpr PropertyBag::Field kAddClanLevel = 2;
constexpr PropertyBag::Field kAddClanTitle = 3;
constexpr PropertyBag::Field kAddClanEmblemId = 6;
// Static fields.
constexpr PropertyBag::Field kAddRankTitle = 3;
constexpr PropertyBag::Field kAddKindEmpireTitle = 2;
constexpr PropertyBag::Field kAddAreaTitle = 25;
constexpr PropertyBag::Field kAddBotAvatar = 12;
constexpr PropertyBag::Field kAddEmblemPicture = 4;


// Null both before the world exists and while it has no user; callers must check.
UserVO* addPageUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

// Gives null when the field is absent, holds another type, or holds a clan with an empty title, so
// a nameless clan counts as no clan. The result points into the bag and must not outlive it or a
// change to it.
const BaseUser::Clan* clanOf(const PropertyBag& pub) {
    const auto it = pub.find(kAddPubClan);
    if (it == pub.end()) return nullptr;
    const auto* clan = it->second.template target<BaseUser::Clan>();
    return clan && !textOf(clan->m_fields, kAddClanTitle).empty() ? clan : nullptr;
}

// Returns a named colour's key, not a colour. Every kind other than "sadar", and a missing world,
// gives "valor".
std::string factionColor(int kind) {
    World* world = World::getInstance();
    return world && kind == world->getEnumValue("kind", "sadar") ? "sadar" : "valor";
}

std::string durationSince(double now, double then) {
    // A moment that lies ahead of the server's time counts as zero: now 100 and then 130 gives 0,
    // not -30.
    return Utils::formatDuration(Utils::serverInt(std::max(0.0, now - then)), false, 2);
}

// UserLooks is constructed from an Amf value, so the outward data is repacked under the keys
// "looks", "hairColor" and "skinTint".
UserLooks looksOfOutward(const OutwardLooks& outward) {
    std::vector<core::Amf> ids;
    for (int id : outward.getLookIds()) ids.emplace_back(id);
    core::Amf source(core::AmfKind::Array);
    source["looks"] = core::Amf(ids);
    source["hairColor"] = core::Amf(outward.getHairColor());
    source["skinTint"] = core::Amf(outward.getSkinTint());
    return UserLooks(source);
}

/// A vertical frame places its first child lowest: the widgets go in from the bottom up.
void addTopDown(GUIFrame& column, const std::vector<std::shared_ptr<GUIWidget>>& widgets) {
    // Callers list widgets in reading order: {caption, title, level} is added as level, title,
    // caption, which puts the caption on top.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) column.addChild(*it, 0.f, 0);
    column.updateLayout();
}

std::shared_ptr<GUIFrame> rowFrame(int width) {
    auto row = GUIFrame::create(width, 0);
    row->setAutoHeight(true);
    return row;
}

}  // namespace

void addPanelBackground(GUIWidget* page, const std::shared_ptr<GUIFrame>& row) {
    (void)page;
    if (!row) return;
    // The panel goes in as a decoration and not as a child, so it is not one of the row's laid out
    // columns. If no tileset can be made, the row simply has no background.
    if (auto background = Tileset::create(0, kAddPanelTileset, 8)) row->addDecoration(background);
}

GUIUserAddPage::GUIUserAddPage(std::shared_ptr<GUILabel> caption)
    : GUIPropertyPage(kAddGeneralInfoIcon, "", nullptr), m_caption(std::move(caption)) {
    // The page starts closed and invisible, and has no content until onPageShown runs.
    clearFlags(kFlagOpen);
    setVisible(false);
}

// Page texts should be made through this method, as it also records them in m_labels. The recorded
// order is the order of creation, not the order on screen, where columns are filled from the
// bottom.
std::shared_ptr<GUILabel> GUIUserAddPage::label(const std::string& text, const std::string& font,
                                                const std::string& color, int width) {
    // The last argument is true only for a label with a positive width; a width of 0 passes false.
    auto made = GUILabel::create(text, font, width, 0, width > 0);
    made->setColor(Gui::getNamedColor(color));
    m_labels.push_back(made);
    return made;
}

// The members share ownership with the widget tree, so they are reset as well, or the old widgets
// would survive the removal. The caption label was handed in from outside and is kept.
void GUIUserAddPage::onPageHidden() {
    removeAllChildren();
    m_list.reset();
    m_avatar.reset();
    m_clanRow.reset();
    m_labels.clear();
}

void GUIUserAddPage::onPageShown() {
    // Showing the page twice in a row must not stack a second set of rows, so the old one goes
    // first. If there is no user, the page then stays empty.
    onPageHidden();
    UserVO* user = addPageUser();
    if (!user) return;
    World* world = World::getInstance();
    const UserFullPubData& profile = user->getPubData();
    const PropertyBag& pub = profile.m_fields;
    const std::string& bold = Gui::getNormalBoldFontPath();
    const std::string& huge = Gui::getHugeBoldFontPath();

    m_list = GUIListPanel::create(false, false);
    m_list->setSize(getInnerWidth(), getInnerHeight());
    m_list->setPosition(getPaddingLeft(), getPaddingBottom(), kAlignLeft | kAlignBottom);
    m_list->setPadding(S(20.f), S(8.f), S(20.f), S(8.f));
    m_list->setSpacing(S(20.f));
    // Read after the size and padding are set, because the rows below are made to this width.
    const int itemWidth = m_list->getItemWidth();

    // The card: avatar, nick, ranks, faction.
    auto card = rowFrame(itemWidth);
    card->setPadding(S(20.f), S(8.f), S(8.f), S(20.f));
    card->setLayout(kLayoutHorizontal, S(8.f));
    card->setLayoutAlign(6);
    addPanelBackground(this, card);
    m_avatar = GUIAvatarCircle::create(GUISprite::create(kAddAvatarBackground), GUIAvatarCircle::kModeInfo);
    const int level = intOf(pub, kAddPubLevel);
    const int rank = intOf(pub, kAddPubRank);
    // A non-zero template id marks a bot, whose avatar is the template's picture instead of one
    // drawn from looks. If the template is unknown, the avatar gets no image but the card is still
    // built.
    if (profile.getBotTplId() != 0) {
        if (const BotTpl* tpl = world ? world->getBotTpl(profile.getBotTplId()) : nullptr)
            m_avatar->setImage(textOf(tpl->m_fields, kAddBotAvatar), level, rank,
                               looksOfOutward(profile.getOutward()).getRebornRingIndex(), false);
    } else {
        m_avatar->setLooks(looksOfOutward(profile.getOutward()), level, rank, intOf(pub, kAddPubGender),
                           intOf(pub, kAddPubKind));
    }
    card->addChild(m_avatar, 0.f, 0);
    auto column = GUIFrame::createAutoSized();
    column->setPadding(S(40.f), 0, 0, 0);
    column->setLayout(kLayoutVertical, S(8.f));
    column->setLayoutAlign(6);
    // Collected in reading order: nick, the two ranks, faction. A line whose record is missing is
    // left out, so the column closes up without a gap.
    std::vector<std::shared_ptr<GUIWidget>> lines;
    lines.push_back(label(textOf(pub, kAddPubNick), huge, "title", 0));
    if (const Rank* r = world ? world->getRank(rank) : nullptr)
        lines.push_back(label(textOf(r->m_fields, kAddRankTitle), bold, "title", 0));
    // Both rank tables keep their title under the same field number, so one constant serves for
    // both.
    if (const Rank2* r2 = world ? world->getRank2(intOf(pub, kAddPubRank2)) : nullptr)
        lines.push_back(label(textOf(r2->m_fields, kAddRankTitle), bold, "title", 0));
    const int kind = intOf(pub, kAddPubKind);
    if (const Template::Kind* k = world ? world->getKind(kind) : nullptr)
        lines.push_back(label(textOf(k->m_fields, kAddKindEmpireTitle), bold, factionColor(kind), 0));
    // The column is laid out before it joins the card, and the card before it joins the list, so
    // each parent gets a child of final size.
    addTopDown(*column, lines);
    card->addChild(column, 0.f, 0);
    card->updateLayout();
    m_list->addItem(card);

    // The clan row.
    if (const BaseUser::Clan* clan = clanOf(pub)) {
        const PropertyBag& c = clan->m_fields;
        m_clanRow = rowFrame(itemWidth);
        m_clanRow->setPadding(S(20.f), S(8.f), S(8.f), S(8.f));
        m_clanRow->setLayout(kLayoutHorizontal, S(8.f));
        m_clanRow->setLayoutAlign(6);
        // Ties the row to onWidgetEvent, which reacts to this id only.
        m_clanRow->setTarget(this, kClanRowId);
        addPanelBackground(this, m_clanRow);
        if (const ClanEmblem* emblem = world ? world->getClanEmblem(intOf(c, kAddClanEmblemId)) : nullptr)
            m_clanRow->addChild(GUILazySprite::create(textOf(emblem->m_fields, kAddEmblemPicture), 0.f), 0.f, 0);
        auto clanColumn = GUIFrame::createAutoSized();
        clanColumn->setLayout(kLayoutVertical, S(8.f));
        clanColumn->setLayoutAlign(6);
        auto caption = label(localizeCopy("Клан") + ":", bold, "title", 0);
        caption->setOpacity(192);
        // Coloured by the clan's own kind, not by the player's.
        auto clanTitle = label(textOf(c, kAddClanTitle), huge, factionColor(intOf(c, kAddClanKind)), 0);
        auto levelLine = label(localizeCopy("Уровень") + ": " + std::to_string(intOf(c, kAddClanLevel)), bold, "title", 0);
        levelLine->setOpacity(192);
        addTopDown(*clanColumn, {caption, clanTitle, levelLine});
        m_clanRow->addChild(clanColumn, 0.f, 0);
        m_clanRow->updateLayout();
        m_list->addItem(m_clanRow);
    }

    // The status rows.
    auto status = rowFrame(itemWidth);
    status->setPadding(S(20.f), S(8.f), S(8.f), S(8.f));
    status->setLayout(kLayoutHorizontal, 0);
    status->setLayoutAlign(6);
    addPanelBackground(this, status);
    const int inner = status->getInnerWidth();
    // The shift of 40 units moves the border without changing the sum: with an inner width of 500
    // and a scale of 1 the columns get 210 and 290. An odd width loses one pixel to the division.
    auto captions = GUIFrame::create(inner / 2 - S(40.f), 0);
    auto values = GUIFrame::create(inner / 2 + S(40.f), 0);
    for (const auto& col : {captions, values}) {
        col->setAutoHeight(true);
        col->setLayout(kLayoutVertical, S(4.f));
        col->setLayoutAlign(36);
    }
    const int valueWidth = values->getInnerWidth();
    const double now = Utils::serverTime();
    // A profile without the field counts as offline; the presence check comes before the read.
    const bool online = pub.count(kAddPubOnline) && pub.getBool(kAddPubOnline);
    std::string areaTitle;
    if (const Area* area = world ? world->getArea(intOf(pub, kAddPubAreaId)) : nullptr)
        areaTitle = textOf(area->m_fields, kAddAreaTitle);
    // Covers a last login that is absent or older than the registration: registered at 500 with a
    // last login of 0 gives 500, not a span reaching back to zero.
    const double lastSeen = std::max(profile.getRegisterTime(), profile.getLastLoginTime());
    // Captions and values stand in separate columns and match only by position, so every caption
    // needs exactly one value. This is why an unknown area still adds an empty label.
    std::vector<std::shared_ptr<GUIWidget>> captionLines, valueLines;
    captionLines.push_back(label(localizeCopy("Текущий статус") + ":", bold, "title", 0));
    valueLines.push_back(label(localizeCopy(online ? "В игре" : "Вне игры"), bold, online ? "green" : "red", 0));
    captionLines.push_back(label(localizeCopy("Местоположение") + ":", bold, "title", 0));
    valueLines.push_back(label(areaTitle, bold, "title", valueWidth));
    captionLines.push_back(label(localizeCopy("Последний вход") + ":", bold, "title", 0));
    valueLines.push_back(label(durationSince(now, lastSeen) + " " + localizeCopy("назад"), bold, "title", valueWidth));
    captionLines.push_back(label(localizeCopy("В игре") + ":", bold, "title", 0));
    // Measures the time since registration, not the length of the current session, although the
    // caption reads like the online status above.
    valueLines.push_back(label(durationSince(now, profile.getRegisterTime()), bold, "title", 0));
    addTopDown(*captions, captionLines);
    addTopDown(*values, valueLines);
    status->addChild(captions, 0.f, 0);
    status->addChild(values, 0.f, 0);
    status->updateLayout();
    m_list->addItem(status);

    addChild(m_list, 0.f, 0);
    // The caption belongs to the surrounding window and is shared, so the page writes its title
    // each time it is shown.
    if (m_caption) m_caption->setText(localizeCopy("Информация"));
}

void GUIUserAddPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    (void)sender;
    (void)point;
    if (code != kUiClicked || eventId != kClanRowId) return;
    UserVO* user = addPageUser();
    if (!user) return;
    // Read again instead of being remembered from the build, since the profile may have been
    // replaced since then; with no clan left the click does nothing.
    const BaseUser::Clan* clan = clanOf(user->getPubData().m_fields);
    if (!clan) return;
    // The title is another player's text: the placement function encodes it (or refuses it).
    const std::string url = linkResultUrl(kAddSettingsClanInfoUri, textOf(clan->m_fields, kAddClanTitle));
    // An empty result means there is no address to open, so the click ends here.
    if (url.empty()) return;
    World* world = World::getInstance();
    MainGUI::openUrl(world ? world->getMainGUI() : nullptr, localizeCopy("Клан"), url, false, true);
}
