/*
 * Presents the state of a farm point as a stack of sections and carries out the action that state
 * allows. setup is the centre: it clears the old sections, reads the point, its farm and the
 * player's record by id, picks texts, icon and action, and builds the sections again. showFor runs
 * the action at once when there is one and otherwise opens the window; point events run setup
 * again while the window listens. The button ends in the same runAction, or opens the net or seed
 * window for a free point. fillContainer reuses the class for lists, without buttons, and adds a
 * summary for points that get no tooltip of their own.
 */
#include "modules/professions/farm/ProfAlt.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/location/FarmActions.h"
#include "modules/location/FarmPointKinds.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemTpl.h"
#include "user/UserFarmPointVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// "farmPoints"
constexpr std::uint8_t kAltPointId = 0;
// These numbers index property bags of different tables, so the same number means different things
// in different groups; a constant must be used with the record of its own group.
constexpr std::uint8_t kAltPointFarmId = 2;
constexpr std::uint8_t kAltPointTypeId = 3;
constexpr std::uint8_t kAltPointResourceId = 7;
// "farms"
constexpr std::uint8_t kAltFarmProfId = 1;
constexpr std::uint8_t kAltFarmBadIcon = 5;
constexpr std::uint8_t kAltFarmCode = 7;
constexpr std::uint8_t kAltFarmBots = 16;
constexpr std::uint8_t kAltFarmNeedNet = 22;
constexpr std::uint8_t kAltFarmWatering = 23;
constexpr std::uint8_t kAltSeedCaption = 31;
constexpr std::uint8_t kAltSeedAction = 32;
constexpr std::uint8_t kAltNetCaption = 33;
constexpr std::uint8_t kAltNetAction = 34;
constexpr std::uint8_t kAltGrowCaption = 35;
constexpr std::uint8_t kAltSeedName = 36;
constexpr std::uint8_t kAltReadyCaption = 37;
constexpr std::uint8_t kAltReadyAction = 38;
constexpr std::uint8_t kAltReadyItemsCaption = 39;
constexpr std::uint8_t kAltDeadCaption = 40;
constexpr std::uint8_t kAltDeadAction = 41;
constexpr std::uint8_t kAltDeadDescription = 42;
constexpr std::uint8_t kAltSeedItemsCaption = 44;
constexpr std::uint8_t kAltCurrentImproveTitle = 52;
// "farmPointTypes"
constexpr std::uint8_t kAltTypeTitle = 1;
constexpr std::uint8_t kAltTypeIcon = 2;
// "farmResources", "farmSeeds", "farmImproves"
constexpr std::uint8_t kAltRecordItemTplId = 2;
constexpr std::uint8_t kAltSeedResourceTplId = 6;
// "farmBots"
constexpr std::uint8_t kAltBotTplId = 2;
constexpr std::uint8_t kAltBotQuality = 3;
// "botTpls"
constexpr std::uint8_t kAltBotId = 0;
constexpr std::uint8_t kAltBotTitle = 1;
constexpr std::uint8_t kAltBotLevel = 4;
constexpr std::uint8_t kAltBotAvatar = 12;
// "itemTpls"
constexpr std::uint8_t kAltItemPicture = 21;
// "profs"
constexpr std::uint8_t kAltProfTitle = 1;

// In design units; it goes through S before use, here and for the column widths in fillContainer.
constexpr int kAltWidth = 560;
const char* const kAltSectionTiles = "static/data/gui/panels/ListFrame";
const char* const kAltCircle = "static/data/gui/toppanel/avatarCircle.png";
const char* const kAltMask = "static/data/gui/toppanel/avatarMaskSmall.png";
const char* const kAltButtonTiles = "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h34_";
const cocos2d::ccColor3B kAltWarning = {128, 0, 0};

// listen adds and removes exactly this set. The watering reply is kept apart because it has to be
// received after the window has closed.
const int kAltPointEvents[] = {BusEvent::kAreaFarmPointChanged, BusEvent::kFarmPointChanged};

/// The quality's colour as "#RRGGBB"; empty when the quality is unknown.
std::string altQualityColour(int quality) {
    const Quality* record = World::getInstance()->getQuality(quality);
    return record ? Utils::colorToString(record->getColor().value, 2) : std::string();
}

// Wraps the text in the rich text's colour tag: "Net" with "#00FF00" becomes "{sys Net, #00FF00}".
std::string altSys(const std::string& text, const std::string& colour) {
    return "{sys " + text + ", " + colour + "}";
}

std::string altWithDuration(const std::string& text, int secondsLeft) {
    // A time already past is shown as zero, not as a negative duration.
    return text + " " + Utils::formatDuration(std::max(secondsLeft, 0), false, 2);
}

int altSecondsLeft(int endTime) {
    // Rounded up, so a started second still counts: an end at 100 with the server clock at 97.2
    // leaves 2.8, shown as 3. A past end gives zero or less, which the callers clamp.
    return Utils::serverInt(std::ceil(endTime - getServerTime()));
}

const ItemTpl* altResourceItem(const FarmPoint* point) {
    // The point names a resource record and that record names the item. A missing link gives null;
    // the point itself must not be null.
    World* world = World::getInstance();
    const FarmResource* resource = world->getFarmResource(point->m_fields.getInt(kAltPointResourceId));
    return resource ? world->getItemTpl(resource->m_fields.getInt(kAltRecordItemTplId)) : nullptr;
}

/// The resources of the point: its farm bots, or what it yields (seed results left out).
void altListResources(const FarmPoint* point, const Farm* farm, GUIProfAlt::ResourceList& out) {
    // A missing farm is treated as one without bots. The list is handed on without being cleared,
    // since setupSummary passes the same one for several points.
    if (farm && farm->m_fields.getBool(kAltFarmBots))
        listFarmPointBots(point, out);
    else
        listFarmPointProducts(point, out, false);
}

/// The point's farm asks for a net.
bool altNeedsNet(const FarmPoint& point) {
    const Farm* farm = World::getInstance()->getFarm(point.m_fields.getInt(kAltPointFarmId));
    return farm && farm->m_fields.getBool(kAltFarmNeedNet);
}

}  // namespace

GUIProfAlt::GUIProfAlt() : RecordableWindow<GUIWindow2>("GUIProfAlt", "profAlt", 0, 0) {}

GUIProfAlt::~GUIProfAlt() {
    // Both removals are needed: listen does not cover the watering reply, which may still be
    // awaited when the window is destroyed.
    listen(false);
    Model::getInstance()->removeListener(BusEvent::kWaterFarmPointReply, this);
}

void GUIProfAlt::init() {
    // setup, showFor and setupSummary take a null m_icon as the sign that this has not run yet, so
    // the icon must be created here.
    RecordableWindow<GUIWindow2>::init();
    m_waterSeq = -1;
    setSize(static_cast<int>(S(static_cast<float>(kAltWidth))), 0);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(0x24);
    setAutoHeight(true);
    setCloseButtonVisible(false);
    m_icon = GUILazySprite::create("", 0.f);
    m_icon->setVisible(false);
    // The icon and the circle are kept out of the vertical layout and laid over the header by
    // placeIcon. Their depths, 3 and 2, put the picture above its circle and both above the
    // sections at 0.
    m_icon->setLayoutIgnored(true);
    // The picture may arrive later than the load call; this event is what leads to maskIcon, which
    // makes it visible.
    m_icon->addListener(GUISprite::kImageChangedEvent, this);
    addChild(m_icon, 3.f, 0);
    m_circle = GUISprite::create(kAltCircle);
    m_circle->setLayoutIgnored(true);
    addChild(m_circle, 2.f, 0);
}

void GUIProfAlt::listen(bool on) {
    Model* bus = Model::getInstance();
    for (int id : kAltPointEvents) {
        if (on)
            bus->addListener(id, this);
        else
            bus->removeListener(id, this);
    }
}

// ---- sections -----------------------------------------------------------------------------------

std::shared_ptr<GUIFrame> GUIProfAlt::makeSection() {
    // The section joins the window at once, so the order of the set calls in setup is the order of
    // the sections. Its height follows the content added afterwards.
    auto section = GUIFrame::create(getInnerWidth(), 0);
    section->setAutoHeight(true);
    // Without the tiles the section is still made, just without a background.
    if (auto tiles = Tileset::create(0, kAltSectionTiles, 8)) section->addDecoration(tiles);
    const int pad = S(16.f);
    section->setPadding(pad, pad, pad, pad);
    section->setLayout(kLayoutVertical, 0);
    addChild(section, 0.f, 0);
    return section;
}

void GUIProfAlt::dropSection(std::shared_ptr<GUIFrame>& section) {
    // The member itself is passed by reference and emptied, so a second drop does nothing. Labels
    // inside the section have their own members and are released in clearSections.
    if (section) removeChild(section, true);
    section.reset();
}

std::shared_ptr<GUICustomRichTextView> GUIProfAlt::makeText(GUIFrame& section, const std::string& text) {
    auto view = GUICustomRichTextView::create(static_cast<float>(section.getInnerWidth()), 0.f);
    // Starts from the view's current style and changes the colour alone, so the font stays as the
    // view has it. The style is pushed before the text is set.
    RichTextStyle style = view->currentStyle();
    style.m_color = Gui::getStandartTextColor();
    view->pushStyle(style);
    view->setText(text);
    section.addChild(view, 0.f, 0);
    return view;
}

void GUIProfAlt::setHeader(const std::string& icon, const std::string& title, const std::string& caption,
                           int endTime) {
    dropSection(m_header);
    m_header = makeSection();
    m_header->setLayoutAlign(3);
    const int pad = S(16.f);
    // The wide left padding leaves room for the round icon, which the layout ignores.
    m_header->setPadding(S(90.f), pad, pad, pad);
    // Stored before the load, because maskIcon reads it when the image event arrives.
    m_iconPath = icon;
    if (m_icon) {
        // Undoes the flip that maskIcon leaves behind, so that a new picture starts upright.
        m_icon->setFlipY(false);
        // Hidden here, the icon becomes visible again in maskIcon once there is a picture and a
        // path.
        if (!m_icon->load(icon, 0.f) || icon.empty()) m_icon->setVisible(false);
    }
    const int width = m_header->getInnerWidth();
    m_captionLabel = GUILabel::create(caption, Gui::getNormalFontPath(), width, 0, false);
    m_captionLabel->setColor(Gui::getStandartTextColor());
    m_captionLabel->setOpacity(204);
    m_header->addChild(m_captionLabel, 0.f, 0);
    m_titleLabel = GUILabel::create(title, Gui::getNormalBoldFontPath(), width, 0, false);
    m_titleLabel->setColor(Gui::getStandartTextColor());
    m_header->addChild(m_titleLabel, 0.f, 0);
    // An end time of 0 means a fixed caption. Otherwise the caption is copied into the callback
    // and written again with the time left at each tick.
    if (endTime > 0) {
        auto show = [this, caption](int seconds) {
            // The label may have been released by clearSections; the check makes a late tick
            // harmless.
            if (m_captionLabel) m_captionLabel->setText(altWithDuration(caption, seconds));
        };
        m_headerCountdown.setOnTick(show);
        m_headerCountdown.setOnFinished([show] { show(0); });
        m_headerCountdown.start(endTime);
        // Written once right away, so the time is there before the first tick.
        show(altSecondsLeft(endTime));
    }
}

void GUIProfAlt::setNote(const std::string& text) {
    dropSection(m_note);
    m_note = makeSection();
    m_noteText = makeText(*m_note, text);
}

void GUIProfAlt::setQuantity(const std::string& text) {
    dropSection(m_quantity);
    m_quantity = makeSection();
    m_quantityText = makeText(*m_quantity, text);
}

void GUIProfAlt::setImprovement(const std::string& text, int endTime) {
    dropSection(m_improvement);
    m_improvement = makeSection();
    m_improvement->setLayoutAlign(6);
    m_improvementText = makeText(*m_improvement, "");
    if (endTime == 0) return;
    // The time stands in brackets behind the text. The whole rich text is set again at each tick,
    // since the view has no separate part for the time.
    auto show = [this, text](int seconds) {
        if (m_improvementText)
            m_improvementText->setText(text + " (" + Utils::formatDuration(std::max(seconds, 0), false, 2) + ")");
    };
    m_improvementCountdown.setOnTick(show);
    m_improvementCountdown.setOnFinished([show] { show(0); });
    m_improvementCountdown.start(endTime);
    show(altSecondsLeft(endTime));
}

void GUIProfAlt::setStatus(const std::string& text, bool highlighted, const cocos2d::ccColor3B& colour,
                           int endTime) {
    dropSection(m_status);
    m_status = makeSection();
    // Highlighting changes both the alignment and the font; the colour comes separately from the
    // caller.
    m_status->setLayoutAlign(highlighted ? 3 : 6);
    m_statusLabel = GUILabel::create(text, highlighted ? Gui::getNormalBoldFontPath() : Gui::getNormalFontPath(),
                                     m_status->getInnerWidth(), 0, false);
    m_statusLabel->setColor(colour);
    m_status->addChild(m_statusLabel, 0.f, 0);
    // An end time of 0 leaves the text as it is. Of the statuses set in setup, the wait for the
    // next watering is the one that passes a time.
    if (endTime == 0) return;
    auto show = [this, text](int seconds) {
        if (m_statusLabel) m_statusLabel->setText(altWithDuration(text, seconds));
    };
    m_statusCountdown.setOnTick(show);
    m_statusCountdown.setOnFinished([show] { show(0); });
    m_statusCountdown.start(endTime);
    show(altSecondsLeft(endTime));
}

void GUIProfAlt::setResources(const std::string& caption, const ResourceList& resources, const BotTpl* bot) {
    dropSection(m_resources);
    m_resources = makeSection();
    std::string text = formatString("<b>%s:</b> ", caption);
    World* world = World::getInstance();
    // With a bot the given list is not read: the names come from the farm bot rows of that
    // template, coloured by their quality. In setup the list still decides whether this section is
    // made at all.
    if (bot) {
        const int botId = bot->m_fields.getInt(kAltBotId);
        for (const auto& entry : world->getFarmBots()) {
            const PropertyBag& row = entry.second.m_fields;
            if (row.getInt(kAltBotTplId) != botId) continue;
            const std::string colour = altQualityColour(row.getInt(kAltBotQuality));
            // A row whose quality is unknown has no colour to put into the tag, so it is left out.
            if (colour.empty()) continue;
            // A bot titled "Wolf" of level 5 gives "{sys Wolf [5], #RRGGBB}", with the colour of
            // the row's quality.
            text += formatString("{sys %s [%ld], %s}", bot->m_fields.getString(kAltBotTitle),
                                 static_cast<long>(bot->m_fields.getInt(kAltBotLevel)), colour);
        }
    } else {
        std::string joined;
        for (const auto& [quality, name] : resources) {
            const std::string colour = altQualityColour(quality);
            if (colour.empty()) continue;
            // The comma depends on the text joined so far, not on the position in the list, so
            // skipped entries leave no stray commas: A, an unknown quality and B give "A, B".
            if (!joined.empty()) joined += ", ";
            joined += altSys(name, colour);
        }
        text += joined;
    }
    m_resourcesText = makeText(*m_resources, text);
}

void GUIProfAlt::setActionButton(const std::string& caption) {
    dropSection(m_button);
    auto row = GUIFrame::create(0, 0);
    row->setLayout(kLayoutHorizontal, S(6.f));
    row->setLayoutAlign(3);
    row->setAutoWidth(true);
    row->setAutoHeight(true);
    m_buttonLabel = GUILabel::create(caption, Gui::getNormalFontPath(), 0, 0, false);
    m_buttonLabel->setColor(Gui::getStandartTextColor());
    row->addChild(m_buttonLabel, 0.f, 0);
    auto button = GUIFrameButton::create(kAltButtonTiles, row);
    // A click comes back to onWidgetEvent under this id, where the state found by the last setup
    // decides what it does.
    button->setTarget(this, kActionButtonId);
    m_button = button;
    addChild(m_button, 0.f, 0);
}

void GUIProfAlt::clearSections() {
    for (auto* section : {&m_button, &m_status, &m_improvement, &m_header, &m_resources, &m_note, &m_quantity})
        dropSection(*section);
    // The countdown callbacks test these pointers before writing; a label kept here would live on
    // outside the window and still be written to.
    m_captionLabel.reset();
    m_titleLabel.reset();
    m_statusLabel.reset();
    m_buttonLabel.reset();
    m_resourcesText.reset();
    m_noteText.reset();
    m_quantityText.reset();
    m_improvementText.reset();
    // Emptied before the blank load, so an image event caused by that load finds no path and
    // maskIcon hides the icon.
    m_iconPath.clear();
    if (m_icon) m_icon->load("", 0.f);
    // A countdown of the old content would write its text over the new sections.
    m_headerCountdown.stop();
    m_statusCountdown.stop();
    m_improvementCountdown.stop();
}

// ---- content ------------------------------------------------------------------------------------

bool GUIProfAlt::setup() {
    // Returns false when there is nothing to show: the point is not in the table, or it is an idle
    // miner point in a compact list. The old sections are gone by then, so a caller must not open
    // the window; showFor stays closed, onEvent closes a window outside a list, and fillContainer
    // asks for a summary.
    if (!m_icon) init();
    clearSections();
    // A tooltip in a list gets no button. The flag is also turned off further down when the player
    // may not take the point.
    bool showButton = !m_inList;
    // Reset before the first early return: with an empty state name runAction does nothing, so a
    // failed setup cannot leave the previous point's action behind.
    m_canWater = false;
    m_stateName.clear();
    World* world = World::getInstance();
    // Read by id at each setup and each click: the tooltip lives over frames in which the
    // tables may be stored again.
    const FarmPoint* farmPoint = world->getFarmPoint(m_pointId);
    if (!farmPoint) return false;
    const Farm* farmRecord = world->getFarm(farmPoint->m_fields.getInt(kAltPointFarmId));
    // The farm may be missing. The two helpers below then give an empty text and false, and empty
    // texts simply leave their sections out.
    const PropertyBag* farm = farmRecord ? &farmRecord->m_fields : nullptr;
    auto farmText = [farm](std::uint8_t field) { return farm ? farm->getString(field) : std::string(); };
    auto farmFlag = [farm](std::uint8_t field) { return farm && farm->getBool(field); };
    const int farmCode = farm ? farm->getInt(kAltFarmCode) : 0;

    // These points take their state from the two clan lookups further down; the player's own
    // record is ignored for them.
    const bool special = isClanWarFarmPoint(farmPoint) || isSidiansFarmPoint(farmPoint) ||
                         isLighthouseFarmPoint(farmPoint);
    const bool miner = farm && world->getEnumName("farm", farmCode) == "miner";
    UserVO* user = world->getUserVO();
    std::shared_ptr<UserFarmPointVO> own = user ? user->findFarmPoint(m_pointId) : nullptr;
    // In a long list, miner points without a record or with state 0 are left to the summary.
    if (!special && m_compact && miner && (!own || own->getState() == 0)) return false;

    std::string status, note, quantity, improvement;
    cocos2d::ccColor3B statusColour = Gui::getNamedColor("standart");
    bool highlighted = false;
    int statusEnd = 0, improvementEnd = 0, headerEnd = 0;
    // A member, not a local, because the click handler uses it to choose between the net window
    // and the seed window.
    m_netItemId.clear();
    std::shared_ptr<UserFarmPointVO> record;
    int state = 0;
    const BotTpl* bot = nullptr;
    const FarmSeed* seed = nullptr;
    const ItemTpl* product = nullptr;

    // Without a record the state stays 0, which stands for a free point in the rest of the method.
    if (!special && own) {
        record = own;
        state = own->getState();
        m_netItemId = own->getNetItemId();
        if (own->getBotTplId() != 0) bot = world->getBotTpl(own->getBotTplId());
        if (own->getSeedId() != 0) {
            seed = world->getFarmSeed(own->getSeedId());
            if (seed) product = world->getItemTpl(seed->m_fields.getInt(kAltSeedResourceTplId));
        }
        const FarmImprove* improve = own->getImproveId() != 0 ? world->getFarmImprove(own->getImproveId()) : nullptr;
        if (improve) {
            improvementEnd = Utils::serverInt(own->getImproveTime());
            const ItemTpl* item = world->getItemTpl(improve->m_fields.getInt(kAltRecordItemTplId));
            std::string name = item ? item->m_fields.getString(ItemTplBase::kTitle) : std::string();
            const std::string label = name.empty() ? std::string() : farmText(kAltCurrentImproveTitle);
            // The label is empty whenever the name is, so an improvement whose item has no title
            // is left out.
            if (!label.empty() || !name.empty()) {
                const std::string colour = item ? altQualityColour(item->m_fields.getInt(ItemTplBase::kQuality)) : "";
                if (!colour.empty()) name = altSys(name, colour);
                improvement = formatString("<b>%s:</b> %s", label, name);
            }
        }
    }
    if (special) {
        product = altResourceItem(farmPoint);
        std::shared_ptr<UserFarmPointVO> first = user ? user->findClanFarmPoint(m_pointId) : nullptr;
        std::shared_ptr<UserFarmPointVO> second = user ? user->findClanAreaFarmPoint(m_pointId) : nullptr;
        // The first record's state counts unless it is 0, then the second's does. With 0 in the
        // first and 2 in the second the state is 2. The remaining details are read from the second
        // record if it exists, and from the first otherwise.
        state = first && first->getState() != 0 ? first->getState() : (second ? second->getState() : 0);
        record = second ? second : first;
    }
    if (miner) {
        // For a miner the point's own resource replaces the product found through the seed, as
        // long as that item exists.
        if (const ItemTpl* resource = altResourceItem(farmPoint)) product = resource;
        // The seed found here feeds the note about what is being mined, for a point where the
        // player's own record gave none.
        if (!seed && user)
            if (auto area = user->findAreaFarmPoint(farmPoint->m_fields.getInt(kAltPointId)))
                seed = world->getFarmSeed(area->getSeedId());
    }
    // Depends on whether the record carries a quantity, not on its size, so a known 0 is shown
    // too.
    if (record && record->getQuantity())
        quantity = formatString("%s: %ld", localize(std::string("Количество ресурса на точке")),
                                static_cast<long>(*record->getQuantity()));

    // The player's mastery and free slots, for a free point that is not fought over.
    if (user && farmCode != world->getEnumValue("farm", "clanWar") && state == 0 && m_netItemId.empty()) {
        // Missing mastery is reported before missing slots. With a shortfall of 20 and no free
        // slot the player reads about the 20 points; the slot message needs a shortfall below 1.
        const int shortfall = user->getFarmPointReputationShortfall(farmPoint);
        bool blocked = false;
        if (shortfall < 1 && !user->canAddActiveFarmPoint()) {
            status = localize(std::string("Достигнуто максимальное количество мест добычи ресурсов"));
            blocked = true;
        } else if (shortfall >= 1) {
            const Prof* prof = farm ? world->getProf(farm->getInt(kAltFarmProfId)) : nullptr;
            status = formatString(localize(std::string("Не хватает %ld мастерства\nпрофессии ")) + "\"%s\"",
                                  static_cast<long>(shortfall),
                                  prof ? prof->m_fields.getString(kAltProfTitle) : std::string());
            blocked = true;
        }
        if (blocked) {
            highlighted = true;
            statusColour = kAltWarning;
            // The window still opens and explains the obstacle, but offers nothing to click.
            showButton = false;
        }
    }

    std::string resourcesCaption = farmText(kAltSeedItemsCaption);
    ResourceList resources;
    std::string title, icon;
    // A known product gives the title and the picture, and the resource list stays empty unless
    // the ready state fills it. Otherwise the point's type gives both and the possible resources
    // are listed.
    if (product) {
        title = product->m_fields.getString(ItemTplBase::kTitle);
        icon = product->m_fields.getString(kAltItemPicture);
    } else {
        if (const FarmPointType* type = world->getFarmPointType(farmPoint->m_fields.getInt(kAltPointTypeId))) {
            title = type->m_fields.getString(kAltTypeTitle);
            icon = type->m_fields.getString(kAltTypeIcon);
        }
        altListResources(farmPoint, farmRecord, resources);
    }
    // Later choices override earlier ones: the net's picture replaces the product's or type's, and
    // a bot's avatar replaces the net's. A net no longer in the bag changes nothing.
    if (!m_netItemId.empty() && user)
        if (const ItemData* net = user->getBag().findItem(m_netItemId))
            if (const ItemTpl* tpl = world->getItemTpl(net->getItemTplId()))
                icon = tpl->m_fields.getString(kAltItemPicture);
    if (bot) icon = bot->m_fields.getString(kAltBotAvatar);

    std::string caption, action;
    // The state name stays empty for state 0. onWidgetEvent relies on that to open a window for
    // the point instead of running an action.
    if (state == 0) {
        caption = farmText(kAltSeedCaption);
        action = farmText(kAltSeedAction);
        // Until a net is set, the farm's net texts replace the seed texts; once it is set, the
        // same state asks for the seed.
        if (farmFlag(kAltFarmNeedNet) && m_netItemId.empty()) {
            caption = farmText(kAltNetCaption);
            action = farmText(kAltNetAction);
        }
    } else {
        m_stateName = world->getEnumName("farmPointState", state);
        // A fight takes precedence over the state's own texts. No action is set on this path, so
        // there is no button.
        if (record && !record->getFightId().empty()) {
            caption = localize(std::string("Идет бой за ресурсы!"));
        } else if (m_stateName == "occupied") {
            caption = farmText(kAltSeedCaption);
        } else if (m_stateName == "grow") {
            if (record && record->getProcessTime() != 0) {
                // The caption ends with "Осталось:" because setHeader adds the remaining time
                // behind it.
                caption = farmText(kAltGrowCaption) + "\n" + localize(std::string("Осталось")) + ":";
                headerEnd = record->getProcessTime();
            } else if (special) {
                caption = farmText(kAltSeedCaption);
            }
            if (!m_netItemId.empty() || miner) {
                // Names the seed in use, in the colour of its quality. The farm supplies the word
                // for the kind of seed and the item supplies the title; without the item there is
                // no note.
                const ItemTpl* item = seed ? world->getItemTpl(seed->m_fields.getInt(kAltRecordItemTplId)) : nullptr;
                if (item) {
                    const std::string colour = altQualityColour(item->m_fields.getInt(ItemTplBase::kQuality));
                    const std::string name = altSys(item->m_fields.getString(ItemTplBase::kTitle), colour);
                    note = formatString(
                        "<b>" + localize(std::string(miner ? "Добывает %s" : "Использована %s")) + "</b>: %s",
                        farmText(kAltSeedName), name);
                }
            }
            if (farmFlag(kAltFarmWatering) && record) {
                if (record->isWatered()) {
                    status = localize(std::string("Растение уже полито"));
                    highlighted = true;
                    statusColour = Gui::getNamedColor("green");
                    statusEnd = 0;
                } else {
                    // Set during the wait as well, so it does not mean that watering is due;
                    // runAction checks the time itself.
                    m_canWater = true;
                    // With a watering time of 500 and the server clock at 480, 20 seconds are
                    // left: the status counts them down and no button appears. From 500 on, the
                    // action is offered.
                    if (record->getWateringTime() - getServerTime() <= 0) {
                        status = localize(std::string("Растение можно полить"));
                        highlighted = true;
                        statusEnd = 0;
                        action = localize(std::string("Полить"));
                    } else {
                        status = localize(std::string("Растение можно полить через"));
                        highlighted = false;
                        statusEnd = record->getWateringTime();
                    }
                }
            }
        } else if (m_stateName == "ready") {
            caption = farmText(kAltReadyCaption);
            action = farmText(kAltReadyAction);
            resourcesCaption = farmText(kAltReadyItemsCaption);
            if (!bot && record) {
                // What the point could yield gives way to what it has actually yielded for the
                // player.
                resources.clear();
                record->getProductLines(resources);
                // The first product also lends its picture. With a bot this block is skipped, so
                // the avatar stays.
                const auto& products = record->getProducts();
                if (!products.empty())
                    if (const ItemTpl* first = world->getItemTpl(static_cast<int>(products.begin()->first)))
                        icon = first->m_fields.getString(kAltItemPicture);
            }
        } else if (m_stateName == "dead") {
            caption = farmText(kAltDeadCaption);
            action = farmText(kAltDeadAction);
            // The farm's picture for a dead point replaces even a bot's avatar, if the farm has
            // one.
            if (!farmText(kAltFarmBadIcon).empty()) icon = farmText(kAltFarmBadIcon);
            note = farmText(kAltDeadDescription);
        }
    }

    // Bottom first: the window reads header, resources, improvement, status, quantity, note, button.
    if (showButton && !action.empty()) setActionButton(action);
    if (!note.empty()) setNote(note);
    if (!quantity.empty()) setQuantity(quantity);
    if (!status.empty()) setStatus(status, highlighted, statusColour, statusEnd);
    if (!improvement.empty()) setImprovement(improvement, improvementEnd);
    if (!resources.empty()) setResources(resourcesCaption, resources, bot);
    setHeader(icon, title, caption, headerEnd);
    // Has to follow the sections, since the icon's place is measured from the window's final
    // height.
    placeIcon();
    return true;
}

void GUIProfAlt::placeIcon() {
    // The height is read below, so the layout must be brought up to date first.
    updateLayout();
    const float x = S(32.f);
    // Measured from the top edge: in a window 300 high with S(32) equal to 32, the centre lies at
    // 268. Circle and icon share this centre.
    const float y = static_cast<float>(getHeight()) - S(32.f);
    if (m_circle) m_circle->setPosition(static_cast<int>(x), static_cast<int>(y), kAlignCenterX | kAlignCenterY);
    if (m_icon) m_icon->setPosition(static_cast<int>(x), static_cast<int>(y), kAlignCenterX | kAlignCenterY);
}

void GUIProfAlt::maskIcon() {
    if (!m_icon) return;
    m_icon->setVisible(!m_iconPath.empty());
    // Also keeps zero widths out of the scaling below.
    if (m_iconPath.empty() || m_icon->getImageWidth() <= 0) return;
    auto mask = GUISprite::create(kAltMask);
    if (!mask || mask->getImageWidth() <= 0) return;
    // A previous pass left the icon scaled to the circle; the merge starts again from the natural
    // size.
    m_icon->setScale(1.f);
    mask->setScale(1.f);
    // Makes the mask as wide as the picture: a picture of 128 and a mask of 64 give a scale of 2.
    mask->setScale(static_cast<float>(m_icon->getImageWidth()) / static_cast<float>(mask->getImageWidth()));
    // This blend multiplies the picture by the alpha already drawn and drops the old colour, so
    // the picture is cut to the mask's shape. If the merge fails, the picture stays unmasked.
    if (auto merged = mergeSprites(mask, m_icon, GL_DST_ALPHA, GL_ZERO)) m_icon->setTexture(merged, true);
    // Fits the result to the circle: a circle 60 wide and a picture 120 wide give a scale of 0.5.
    if (m_circle && m_icon->getWidth() > 0)
        m_icon->setScale(static_cast<float>(m_circle->getWidth()) / static_cast<float>(m_icon->getWidth()));
    m_icon->setFlipY(true);
    placeIcon();
}

void GUIProfAlt::update(float dt) {
    // A closed or hidden window does not tick. The countdowns were started with absolute end
    // times, not with durations.
    if (isOpen() && !isHidden()) {
        m_headerCountdown.update();
        m_statusCountdown.update();
        m_improvementCountdown.update();
    }
    RecordableWindow<GUIWindow2>::update(dt);
}

// ---- actions ------------------------------------------------------------------------------------

bool GUIProfAlt::runAction() {
    // Returns true when a request was made, which tells the caller to close the window or not to
    // open it. It relies on the state left by the last setup; free, occupied and unripe points
    // give false.
    if (m_stateName == "ready") {
        requestGatherFarmPoint(m_pointId, false);
        return true;
    }
    if (m_stateName == "dead") {
        ScriptClient::gatherFarmPoint(m_pointId, true);
        return true;
    }
    if (m_stateName == "grow" && m_canWater) {
        UserVO* user = World::getInstance()->getUserVO();
        std::shared_ptr<UserFarmPointVO> record = user ? user->findFarmPoint(m_pointId) : nullptr;
        // The record is read again here, since setup may have run while the wait was still on.
        // False makes showFor open the tooltip with the countdown.
        if (!record || record->getWateringTime() - getServerTime() > 0) return false;
        // The listener and the expected number are in place before the command goes out. The
        // number is that of the next command, so no other command may be sent between these lines.
        Model::getInstance()->addListener(BusEvent::kWaterFarmPointReply, this);
        m_waterSeq = getNextCommandSeq();
        ScriptClient::waterFarmPoint(m_pointId);
        return true;
    }
    return false;
}

void GUIProfAlt::showFor(int farmPointId, const cocos2d::CCPoint& point) {
    logCall("showFor", arg(farmPointId));
    m_inList = false;
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    if (!m_icon) init();
    // The click arrives in world coordinates, while the comparison with the middle and the
    // window's position use those of the main window.
    const cocos2d::CCPoint p = gui->worldToNode(point);
    setAutoHeight(true);
    m_waterSeq = -1;
    m_pointId = farmPointId;
    listen(true);
    // The middle of the area inside the padding: a left padding of 10 and an inner width of 1000
    // give 510.
    const float middleX = gui->getPaddingLeft() + gui->getInnerWidth() / 2.f;
    const float middleY = gui->getPaddingTop() + gui->getInnerHeight() / 2.f;
    // A point right of the middle holds the window by its right side, and one below the middle by
    // its bottom, so the window extends towards the centre of the screen.
    const std::uint32_t horizontal = p.x > middleX ? kAlignRight : kAlignLeft;
    const std::uint32_t vertical = middleY > p.y ? kAlignBottom : kAlignTop;
    // setup must come first, because runAction works from the state name and the watering flag it
    // sets. A point that is ready or dead is therefore handled by the click itself, without a
    // window.
    if (setup() && !runAction()) {
        setPosition(static_cast<int>(p.x), static_cast<int>(p.y), horizontal | vertical);
        open();
    }
}

void GUIProfAlt::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && eventId == kActionButtonId) {
        if (!m_stateName.empty() && m_stateName != "empty") {
            // Stays open when nothing was sent, for example when watering is not due. Closing does
            // not lose the watering reply, as onClose leaves its listener in place.
            if (runAction()) close();
        } else if (const FarmPoint* farmPoint = World::getInstance()->getFarmPoint(m_pointId);
                   farmPoint && altNeedsNet(*farmPoint)) {
            if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI()) {
                // Copied out of the table, so the window being opened is not handed a reference
                // into it.
                const FarmPoint point = *farmPoint;
                if (!m_netItemId.empty())
                    gui->openFarmSeedWindow(point);
                else
                    gui->openNetWindow(point);
            }
            close();
        }
        return;
    }
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}

void GUIProfAlt::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    listen(true);
    auto intParam = [&params](const char* name) -> const int* {
        const auto it = params.find(name);
        // The pointer form of any_cast gives null for a value of another type instead of throwing,
        // so a malformed event is ignored like one without the parameter.
        return it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
    };
    if (eventId == BusEvent::kFarmPointChanged || eventId == BusEvent::kAreaFarmPointChanged) {
        const int* id = intParam("id");
        // A summary has point id 0 and so does not react to changes of single points.
        if (id && *id == m_pointId && m_pointId != 0) {
            // A tooltip in a list stays in its container even when the point can no longer be
            // shown.
            if (!setup() && !m_inList) close();
        }
    } else if (eventId == BusEvent::kWaterFarmPointReply) {
        const int* seq = intParam("seq");
        // The number ties the reply to this window's own request; -1 means that none is awaited.
        // The listener is dropped after the match, so the reply is handled once.
        if (seq && m_waterSeq >= 0 && *seq == m_waterSeq) {
            Model::getInstance()->removeListener(BusEvent::kWaterFarmPointReply, this);
            m_waterSeq = -1;
            const auto status = params.find("status");
            const bool* ok = status == params.end() ? nullptr : boost::any_cast<bool>(&status->second);
            UserVO* user = World::getInstance()->getUserVO();
            std::shared_ptr<UserFarmPointVO> record = user ? user->findFarmPoint(m_pointId) : nullptr;
            // A refused watering leaves the plant as it was.
            if (record && ok && *ok) {
                record->setWatered(true);
                record->updateState();
                // Posted after the record has been changed, so that listeners, this window among
                // them, read the watered state.
                Model::getInstance()->post(BusEvent::kFarmPointChanged, {{"id", m_pointId}});
            }
        }
    } else if (eventId == GUISprite::kImageChangedEvent && m_icon && sender == m_icon.get()) {
        // The sender is compared because other sprites can raise the same event.
        maskIcon();
    }
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void GUIProfAlt::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    // Turned off before the sections go, so the height does not follow the emptying window.
    // showFor, setupSummary and fillContainer turn it on again.
    setAutoHeight(false);
    clearSections();
    m_headerCountdown.stop();
    m_statusCountdown.stop();
    m_improvementCountdown.stop();
    // The watering listener and the awaited number stay, so a reply arriving after the close still
    // marks the plant as watered.
    listen(false);
}

// ---- lists --------------------------------------------------------------------------------------

bool GUIProfAlt::setupSummary(const std::list<int>& ids) {
    // Merges several points into one tooltip without state, status or button. Unknown ids are
    // skipped; if none is known, it returns false and does not open.
    if (!m_icon) init();
    m_inList = true;
    m_canWater = false;
    clearSections();
    std::string title, icon, caption, resourcesCaption;
    ResourceList resources;
    bool any = false;
    World* world = World::getInstance();
    for (int id : ids) {
        const FarmPoint* point = world->getFarmPoint(id);
        if (!point) continue;
        any = true;
        // Title and picture are replaced as a pair: if the first type has a title but no picture,
        // the next point's type supplies both.
        if (title.empty() || icon.empty())
            if (const FarmPointType* type = world->getFarmPointType(point->m_fields.getInt(kAltPointTypeId))) {
                title = type->m_fields.getString(kAltTypeTitle);
                icon = type->m_fields.getString(kAltTypeIcon);
            }
        if (const Farm* farm = world->getFarm(point->m_fields.getInt(kAltPointFarmId))) {
            // The first non-empty caption wins, while the resources of all the known points go
            // into one list.
            if (caption.empty()) caption = farm->m_fields.getString(kAltSeedCaption);
            if (resourcesCaption.empty()) resourcesCaption = farm->m_fields.getString(kAltSeedItemsCaption);
            altListResources(point, farm, resources);
        }
    }
    if (!resources.empty()) setResources(resourcesCaption, resources, nullptr);
    setHeader(icon, title, caption, 0);
    setAutoHeight(true);
    m_waterSeq = -1;
    // Id 0 detaches the summary from the point events, which compare against this id.
    m_pointId = 0;
    setPopAnimation(false);
    if (any) {
        placeIcon();
        open();
    }
    return any;
}

void GUIProfAlt::fillContainer(GUIFrame* container, const std::list<int>& ids) {
    if (!container) return;
    bool failed = false;
    std::list<std::shared_ptr<GUIProfAlt>> tooltips;
    // From 11 ids on, idle miner points get no tooltip of their own.
    const bool compact = ids.size() > 10;
    for (int id : ids) {
        auto tooltip = std::make_shared<GUIProfAlt>();
        tooltip->init();
        tooltip->setRaiseOnActivate(false);
        // An id of 0 is no point; it just makes sure that the summary is added.
        if (id == 0) {
            failed = true;
            continue;
        }
        // Must precede setup, which reads both flags for the button and for the idle miner points.
        tooltip->setInList(true, compact);
        tooltip->setAutoHeight(true);
        tooltip->m_waterSeq = -1;
        tooltip->m_pointId = id;
        tooltip->listen(true);
        tooltip->setPopAnimation(false);
        if (tooltip->setup()) {
            tooltip->open();
            tooltips.push_back(tooltip);
        } else {
            failed = true;
        }
    }
    if (failed) {
        auto summary = std::make_shared<GUIProfAlt>();
        summary->init();
        summary->setRaiseOnActivate(false);
        // The summary covers the whole list, not just the points that failed, and goes in front.
        // With 12 ids of which 4 are idle miners, the container gets the summary and 8 tooltips.
        if (summary->setupSummary(ids)) tooltips.push_front(summary);
    }
    const std::size_t count = tooltips.size();
    const int width = static_cast<int>(S(static_cast<float>(kAltWidth)));
    container->setAutoHeight(true);
    const bool grid = count >= 3;
    // The count includes the summary. Seven or more go into a grid three tooltips wide, three to
    // six into one two wide, and one or two are stacked in a column that sets its own width.
    if (count >= 7) {
        container->setAutoWidth(false);
        container->setSize(3 * width, container->getHeight());
        container->setLayout(GUIFrame::kLayoutGrid, 0);
    } else if (grid) {
        container->setAutoWidth(false);
        container->setSize(2 * width, container->getHeight());
        container->setLayout(GUIFrame::kLayoutGrid, 0);
    } else {
        container->setAutoWidth(true);
        container->setLayout(GUIFrame::kLayoutVertical, 0);
    }
    float z = 0.f;
    for (const auto& tooltip : tooltips) {
        container->addChild(tooltip, z, grid ? 0 : container->getChildCount());
        // Rising depths give the tooltips a definite drawing order, later ones above earlier ones.
        z += 0.1f;
    }
    // Done once, after the last tooltip is in, since the container's height depends on them.
    container->updateLayout();
}
