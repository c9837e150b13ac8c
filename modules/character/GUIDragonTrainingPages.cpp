/*
 * Builds the dragon's two training pages: a list of talent branches, each with its next talent and
 * cost, and the level upgrade with its mastery bar, requirements and resulting stats. Both pages
 * discard their widgets and build them again from the world's records and the user when a bus
 * event they listen to arrives. The task target outlives a rebuild, and the follow pointer is put
 * back from it. What is worked out while building, such as m_canLearn, m_missingMastery and the
 * loaded template bags, is used again by the click handlers, which call ScriptClient or raise an
 * alert.
 */
#include "modules/character/GUIDragonTrainingPages.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/character/StatsViews.h"
#include "modules/fight/model/FightModel.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "modules/item_cells/GUIGameCell.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kDtUpgradeIcon = "static/data/gui/icons/tabUpgrade.png";
const char* const kDtCellBig = "static/data/gui/userInfo/cellBig.png";
const char* const kDtBigPlus = "static/data/gui/userInfo/bigPlus.png";
const char* const kDtBigArrow = "static/data/gui/userInfo/bigArrowRight.png";
const char* const kDtPointerIcon = "static/data/gui/follow/mouseActionIcon.png";
const char* const kDtNormalFont = "static/data/font/normal.fnt";
const char* const kDtNormalBoldFont = "static/data/font/normal_bold.fnt";
const char* const kDtLargeFont = "static/data/font/large.fnt";
const char* const kDtLargeBoldFont = "static/data/font/large_bold.fnt";
/// The character window's page ground, which the training page's texts stand on.
const cocos2d::ccColor3B kDtPageFace{210, 190, 150};

// Given to the learn button as its target id, it comes back as eventId in onWidgetEvent(). It must
// stay different from 0, the id the reset button and the talent cells use.
constexpr int kDtLearnButtonId = -179;
constexpr int kDtResetConfirmTag = -178;
// The bank button of the shortage alert has no callback of its own and carries just this tag.
constexpr int kDtBankTag = MainGUI::kOpenBankTag;

// "dragonTalentGroups"
constexpr PropertyBag::Field kDtGroupTitle = 0, kDtGroupOrder = 1, kDtGroupDmgType = 2;
// "dragonTalents"
constexpr PropertyBag::Field kDtTalentGroupId = 0, kDtTalentRank = 1, kDtTalentItemTplId = 2, kDtTalentCond = 3,
                             kDtTalentCost = 4;
// "dragonSettings"
constexpr PropertyBag::Field kDtSetTalentItemTplId = 9, kDtSetUpSkillItemId = 10;
// "botTpls"
constexpr PropertyBag::Field kDtBotId = 0, kDtBotLevel = 4, kDtBotSkills = 19, kDtBotDmgType = 20;
// "dragonRanks"
constexpr PropertyBag::Field kDtRankEssences = 0, kDtRankExp = 2, kDtRankItemTplId = 3, kDtRankLevel = 4;
// "dmgTypes"
constexpr PropertyBag::Field kDtDmgSubstance = 6;
// "levels"
constexpr PropertyBag::Field kDtLevelLevel = 2;
// "settings"
constexpr PropertyBag::Field kDtSettingsGlobalStoreNpc = 8;

// An absent field reads as 0, so a missing id, level or cost acts as "none". An empty bag
// therefore answers 0 for each field, which lets the upgrade page run its sums without a next
// template or rank.
int dtInt(const PropertyBag& bag, PropertyBag::Field field) { return bag.count(field) ? bag.getInt(field) : 0; }

// Needs a live World: unlike dtUser() and dtGui(), it does not test for one.
const PropertyBag& dtSettings() { return World::getInstance()->getDragonSettings().m_fields; }

UserVO* dtUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

std::shared_ptr<MainGUI> dtGui() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

/// The "bag" count of the first item of the template (0 without one).
int dtCountInBag(int itemTplId) {
    UserVO* u = dtUser();
    return u && itemTplId > 0 ? u->getBagItemCount(itemTplId, "bag") : 0;
}

/// The dragon's template record, or null.
const BotTpl* dtDragonTemplate() {
    UserVO* u = dtUser();
    if (!u || !u->hasDragon()) return nullptr;
    return u->getDragon().getTemplate();
}

std::shared_ptr<GUILabel> dtLabel(const std::string& text, const std::string& font, int width, int align,
                                const char* colour) {
    auto l = GUILabel::create(text, font, width, align, false);
    l->setColor(Gui::getNamedColor(colour));
    return l;
}

// The pointer sits at the button's right edge, halfway up, so the button must have its size by
// now. It is left out of the layout so that it does not push the button's own content aside. The
// caller keeps the result in order to remove it later.
std::shared_ptr<ActionPointer> dtPointer(const std::shared_ptr<GUIFrameButton>& button) {
    auto pointer = ActionPointer::create(3, S(2.f));
    pointer->setLayoutIgnored(true);
    pointer->setIcon(kDtPointerIcon);
    pointer->startAnimation();
    pointer->setPosition(button->getWidth(), button->getHeight() / 2, GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    button->addChild(pointer, 9999.f);
    return pointer;
}

// Walks the tree depth first, a node before its children. Text held by widgets that are not a
// GUILabel is not collected.
void dtCollectTexts(const cocos2d::CCNode* node, std::vector<std::string>& out) {
    if (!node) return;
    if (const auto* l = dynamic_cast<const GUILabel*>(node)) out.push_back(l->getText());
    for (const auto& child : node->getChildren()) dtCollectTexts(child.get(), out);
}

}  // namespace

// ---- GUIUpgradeLine ----------------------------------------------------------------------------

GUIUpgradeLine::GUIUpgradeLine(int groupId, int width) : m_groupId(groupId) { setSize(width, 0); }

GUIUpgradeLine::~GUIUpgradeLine() = default;

std::shared_ptr<GUIUpgradeLine> GUIUpgradeLine::create(int groupId, int width) {
    auto line = std::make_shared<GUIUpgradeLine>(groupId, width);
    line->init();
    line->build();
    return line;
}

// A positive result is the id of the talent to learn next. 0 means that nothing is learned and the
// branch has no rank 1; -1 means that the learned talent has no record or no following rank. With
// ranks 1, 2 and 3 held by ids 10, 11 and 12, nothing learned gives 10, a learned 11 gives 12, and
// a learned 12 looks for rank 4 and gives -1.
int GUIUpgradeLine::getNextTalentId() const {
    World* world = World::getInstance();
    std::map<int, int> byRank;
    for (const auto& entry : world->getDragonTalents()) {
        const PropertyBag& f = entry.second.m_fields;
        // Two talents of one branch with the same rank share a slot, and the one iterated later
        // keeps it.
        if (dtInt(f, kDtTalentGroupId) == m_groupId) byRank[dtInt(f, kDtTalentRank)] = static_cast<int>(entry.first);
    }
    UserVO* u = dtUser();
    const int learned = u ? u->getDragon().getTalent(m_groupId) : 0;
    if (learned != 0) {
        const DragonTalent* talent = world->getDragonTalent(learned);
        if (!talent) return -1;
        // A rank at the top of int has no next one.
        const int rank = dtInt(talent->m_fields, kDtTalentRank);
        const auto next = rank < std::numeric_limits<int>::max() ? byRank.find(rank + 1) : byRank.end();
        return next == byRank.end() ? -1 : next->second;
    }
    const auto first = byRank.find(1);
    return first == byRank.end() ? 0 : first->second;
}

// The line is the cell's target, so a click arrives in onWidgetEvent() with the cell as sender and
// opens the item's info.
std::shared_ptr<GUIWidget> GUIUpgradeLine::createTalentCell(int itemTplId) {
    auto cell = GUIGameCell::create(kDtCellBig, "", Gui::getItemInfoOverlayPath());
    cell->setTarget(this, 0);
    cell->setItemId(itemTplId, 0.f);
    return cell;
}

// Steps append to the same row from left to right, so their order is the order on screen: the
// learned talent, then the unmet condition's message or the costs, then the next talent.
// m_canLearn is final only after buildLearnSection(), and the learn row is made after that.
void GUIUpgradeLine::build() {
    World* world = World::getInstance();
    UserVO* u = dtUser();
    const int learned = u ? u->getDragon().getTalent(m_groupId) : 0;
    const DragonTalent* learnedTalent = learned > 0 ? world->getDragonTalent(learned) : nullptr;

    setAutoHeight(true);
    setLayout(kLayoutVertical, S(8.f));
    setLayoutAlign(3);
    m_bodyFrame = GUIFrame::create(getWidth(), 0);
    m_bodyFrame->setAutoHeight(true);
    m_bodyFrame->setLayout(kLayoutVertical, S(8.f));
    m_bodyFrame->setLayoutAlign(3);
    m_bodyFrame->setPadding(S(20.f), 0, S(20.f), 0);
    const int inner = m_bodyFrame->getInnerWidth();

    // Header: the branch's title, "Забыть таланты" on the right with a learned talent.
    auto header = GUIFrame::create(inner, 0);
    header->setAutoHeight(true);
    header->setLayout(kLayoutHorizontal, 0);
    header->setLayoutAlign(6);
    header->setPadding(0, 0, S(20.f), S(12.f));
    // Made before the title because the title's width is what the button leaves over: with 600
    // inside the header and a button of 150, the title gets 450 and the filler 150. Without a
    // button the title takes the full width.
    if (learned > 0) {
        m_resetButton = GUIFrameButton::createWithText(localize("Забыть таланты"), "Red");
        m_resetButton->setTarget(this, 0);
    }
    const DragonTalentGroup* group = world->getDragonTalentGroup(m_groupId);
    const std::string title = group && group->m_fields.count(kDtGroupTitle) ? group->m_fields.getString(kDtGroupTitle) : "";
    const int titleWidth = std::max(0, header->getInnerWidth() - (m_resetButton ? m_resetButton->getWidth() : 0));
    header->addChild(dtLabel(title, kDtLargeFont, titleWidth, 0, "title"), 0.f);
    auto filler = GUIFrame::create(std::max(0, header->getInnerWidth() - titleWidth), 0);
    filler->setAutoHeight(true);
    filler->setLayout(kLayoutHorizontal, 0);
    filler->setLayoutAlign(10);
    if (m_resetButton) filler->addChild(m_resetButton, 0.f);
    filler->updateLayout();
    header->addChild(filler, 0.f);
    header->updateLayout();

    // Row: the learned talent (or the empty branch's text), the costs, the next talent.
    m_rowFrame = GUIFrame::create(inner, 0);
    m_rowFrame->setAutoHeight(true);
    m_rowFrame->setLayout(kLayoutHorizontal, S(12.f));
    m_rowFrame->setLayoutAlign(3);
    auto current = GUIFrame::create(S(200.f), 0);
    current->setAutoHeight(true);
    current->setLayout(kLayoutHorizontal, 0);
    current->setLayoutAlign(6);
    // This tests the record, while the reset button tests the id. A learned id without a record
    // thus shows the empty branch's text and can still be reset.
    if (learnedTalent)
        current->addChild(createTalentCell(dtInt(learnedTalent->m_fields, kDtTalentItemTplId)), 0.f);
    else
        current->addChild(dtLabel(localize("Отсутствуют таланты данной ветви"), kDtNormalFont, current->getInnerWidth(), 1,
                                "standart"),
                          0.f);
    current->updateLayout();
    m_rowFrame->addChild(current, 0.f);

    // The local result covers the condition alone. A short cost later clears m_canLearn but not
    // this flag, so the next talent's cell stays active while the learn row says that resources
    // are missing.
    const bool learnable = checkNextTalent();
    std::shared_ptr<GUIFrame> learnRow;
    if (learnable) {
        buildLearnSection();
    }
    // Null when the next id is below 1 or has no record. A talent held back by its condition is
    // still set here, and its cell is shown inactive.
    if (m_nextTalent) {
        std::shared_ptr<GUIWidget> next = createTalentCell(dtInt(m_nextTalent->m_fields, kDtTalentItemTplId));
        if (!learnable) std::static_pointer_cast<GUICell>(next)->setActive(false);
        m_rowFrame->addChild(next, 0.f);
    } else {
        m_rowFrame->addChild(dtLabel(localize("Ветвь талантов развита до максимума!"), kDtNormalBoldFont, S(652.f), 1, "red"),
                             0.f);
    }
    m_rowFrame->updateLayout();

    // Top to bottom: header, row, learn row.
    int rank = 0;
    m_bodyFrame->addChild(header, 0.f, rank++);
    m_bodyFrame->addChild(m_rowFrame, 0.f, rank++);
    // The button exists only when the condition passed. It is placed by hand, outside the layout,
    // so the row has a fixed height to centre it in, and the status text gives up the button's
    // width and a margin to avoid running under it.
    if (m_learnButton) {
        learnRow = GUIFrame::create(inner, S(120.f));
        learnRow->setLayout(kLayoutHorizontal, S(12.f));
        learnRow->setLayoutAlign(6);
        const int statusWidth = std::max(0, learnRow->getWidth() - m_learnButton->getWidth() - S(20.f));
        learnRow->addChild(m_canLearn ? dtLabel(localize("Достаточно ресурсов"), kDtNormalFont, statusWidth, 1, "green")
                                      : dtLabel(localize("Недостаточно ресурсов"), kDtNormalFont, statusWidth, 1, "red"),
                           0.f);
        m_learnButton->setInteractive(m_canLearn);
        m_learnButton->setFrameOpacity(m_canLearn ? 255 : 128);
        m_learnButton->setTarget(this, kDtLearnButtonId);
        m_learnButton->setLayoutIgnored(true);
        m_learnButton->setPosition(learnRow->getWidth() - S(20.f), learnRow->getHeight() / 2,
                                   kAlignRight | kAlignCenterY);
        learnRow->addChild(m_learnButton, 0.f);
        learnRow->updateLayout();
        m_bodyFrame->addChild(learnRow, 0.f, rank++);
    }
    m_bodyFrame->updateLayout();

    auto separator = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", 0, false);
    separator->setLength(getWidth());
    addChild(m_bodyFrame, 0.f, 0);
    addChild(separator, 0.f, 1);
    updateLayout();
}

// Sets m_nextTalent and the first value of m_canLearn, so it must run before the cost cells, which
// can only lower that value. It also needs m_rowFrame to exist, as a failed condition writes its
// message into the row.
bool GUIUpgradeLine::checkNextTalent() {
    const int id = getNextTalentId();
    bool result = false;
    if (id < 1) {
        m_nextTalent = nullptr;
    } else {
        m_nextTalent = World::getInstance()->getDragonTalent(id);
        result = m_nextTalent != nullptr;
        // The condition is optional: a missing field or an expression of KindNone lets the talent
        // through. A result of 0 refuses it, and the message is read from the context after
        // evaluate() has run on it.
        if (m_nextTalent && m_nextTalent->m_fields.count(kDtTalentCond)) {
            const ExpressionTree& cond = m_nextTalent->m_fields.getExpression(kDtTalentCond);
            if (cond.kind != ExpressionTree::KindNone) {
                UserVO* u = dtUser();
                ExpressionContext context(u, u, 0);
                if (cond.evaluate(context) == 0.0) {
                    m_rowFrame->addChild(
                        dtLabel(context.getMessage(), kDtNormalFont, m_rowFrame->getWidth() / 2, 1, "standart"), 0.f);
                    result = false;
                }
            }
        }
    }
    m_canLearn = result;
    return result;
}

// Besides making the cell it settles whether the cost can be met: 3 items in the bag against a
// count of 5 clear m_canLearn, 5 against 5 leave it as it is. Nothing here sets the flag back to
// true, so one short cost is enough to block learning, whatever the other cost says.
std::shared_ptr<GUIFrame> GUIUpgradeLine::createCostCell(int itemTplId, int count) {
    auto frame = GUIFrame::create();
    frame->setLayout(kLayoutVertical, S(8.f));
    frame->setLayoutAlign(17);
    frame->setAutoHeight(true);
    frame->setAutoWidth(true);
    auto cell = GUICellForCollections::create(itemTplId, count, 0.f, "collections", kDtCellBig, false);
    cell->setShadeEnabled(true);
    frame->addChild(cell, 0.f);
    frame->updateLayout();
    if (dtCountInBag(itemTplId) < count) m_canLearn = false;
    return frame;
}

// Requires a non-null m_nextTalent, which build() ensures by calling it only after
// checkNextTalent() returned true.
void GUIUpgradeLine::buildLearnSection() {
    m_followPointer.reset();
    // The talent item's cost first; one entry gives one cell; entries beyond two are left out.
    const auto& cost = m_nextTalent->m_fields.getIntMap<AmfLongMap<int>>(kDtTalentCost);
    std::vector<std::pair<int, int>> entries;
    for (const auto& entry : cost) {
        if (entries.size() == 2) break;
        entries.emplace_back(static_cast<int>(entry.first), entry.second);
    }
    // With the talent item 50 and a cost of item 20 and item 50, the first entry is 20, so the two
    // change places and 50 leads. A single entry is left alone, and then no plus sign is drawn
    // either.
    if (entries.size() == 2 && entries[0].first != dtInt(dtSettings(), kDtSetTalentItemTplId))
        std::swap(entries[0], entries[1]);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i == 1) m_rowFrame->addChild(GUILazySprite::create(kDtBigPlus, 0.f), 0.f);
        m_rowFrame->addChild(createCostCell(entries[i].first, entries[i].second), 0.f);
    }
    auto arrow = GUIFrame::create();
    arrow->setLayout(kLayoutVertical, 0);
    arrow->setLayoutAlign(17);
    arrow->setAutoHeight(true);
    arrow->setAutoWidth(true);
    arrow->addChild(GUILazySprite::create(kDtBigArrow, 0.f), 0.f);
    arrow->updateLayout();
    m_rowFrame->addChild(arrow, 0.f);
    m_learnButton = GUIFrameButton::createWithText(localize("Изучить"), "Green");
}

// Clicks are matched from the most specific sender to the least: reset button, learn button, then
// any cell. Whatever is left over, and every event that is not a click, goes to the base class.
void GUIUpgradeLine::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !sender) {
        GUIFrame::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    if (m_resetButton && sender == m_resetButton.get()) {
        FightModel* fight = FightModel::getInstance();
        // During a fight in progress the click is swallowed and no question is asked.
        if (fight && fight->isInProgress()) return;
        const std::shared_ptr<MainGUI> gui = dtGui();
        if (!gui) return;
        // The group by value: every bus event rebuilds the lines, so the line may be gone at "Да".
        const int groupId = m_groupId;
        gui->showAlert(localize("Внимание"),
                       localize("Вы действительно хотите сбросить весь прогресс по этому таланту? Учтите, что вы не "
                                "вернете себе потраченные ресурсы."),
                       {GUIAlertButtonWithTag([groupId] { ScriptClient::dragonResetTalentGroup(groupId); },
                                              localize("Да"), "Green", kDtResetConfirmTag),
                        GUIAlertButtonWithTag(nullptr, localize("Нет"), "Red", 0)},
                       false, true, nullptr);
        return;
    }
    if (eventId == kDtLearnButtonId || (m_learnButton && sender == m_learnButton.get())) {
        // The id is worked out again at the click, while m_canLearn dates from the last build. The
        // page rebuilds its lines on dragon and bag changes, which keeps the flag in step with the
        // bag.
        const int id = getNextTalentId();
        if (id > 0 && m_canLearn) ScriptClient::dragonLearnTalent(id);
        return;
    }
    if (auto* cell = dynamic_cast<GUICell*>(sender)) {
        const std::shared_ptr<MainGUI> gui = dtGui();
        if (!gui) return;
        World* world = World::getInstance();
        EventParams params{{"itemTplId", cell->getItemId()}};
        // The offer is looked up at the configured store NPC and added only if one is found;
        // without it the info window still opens with the item id alone.
        const int storeNpc = dtInt(world->getSettings().m_fields, kDtSettingsGlobalStoreNpc);
        if (const NpcItem* offer = world->findRealMoneyNpcItem(storeNpc, cell->getItemId())) params["npcItem"] = *offer;
        gui->showItemInfo(params);
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// Can be called repeatedly: an existing pointer is not added twice, and a target of another
// subtype takes it off again. A line without a learn button has nothing to point at and stays as
// it is.
void GUIUpgradeLine::updateFollowPointer(const TargetObjectVO& target) {
    if (target.getSubType() == "dragonTalents") {
        if (m_followPointer || !m_learnButton) return;
        m_followPointer = dtPointer(m_learnButton);
        return;
    }
    if (m_followPointer && m_learnButton) {
        m_learnButton->removeChild(m_followPointer, true);
        m_followPointer.reset();
    }
}

std::vector<std::string> GUIUpgradeLine::getTexts() const {
    std::vector<std::string> out;
    dtCollectTexts(this, out);
    return out;
}

// ---- GUIDragonTalentsPage ----------------------------------------------------------------------

GUIDragonTalentsPage::GUIDragonTalentsPage() : GUIPropertyPage(kDtUpgradeIcon, localize("Таланты"), nullptr) {
    open();
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(17);
}

// Unsubscribes only if the page was destroyed while shown; onPageHidden() has otherwise done so
// and cleared the flag.
GUIDragonTalentsPage::~GUIDragonTalentsPage() {
    if (m_listening)
        for (int id : {BusEvent::kDragonChanged, BusEvent::kBagItemChanged})
            Model::getInstance()->removeListener(id, this);
}

std::shared_ptr<GUIDragonTalentsPage> GUIDragonTalentsPage::create() {
    auto page = std::make_shared<GUIDragonTalentsPage>();
    page->init();
    return page;
}

// The flag keeps a second call without a hide in between from subscribing twice. The rebuild is
// unconditional because changes made while the page was hidden were not heard.
void GUIDragonTalentsPage::onPageShown() {
    if (!m_listening) {
        for (int id : {BusEvent::kDragonChanged, BusEvent::kBagItemChanged}) Model::getInstance()->addListener(id, this);
        m_listening = true;
    }
    rebuild();
}

void GUIDragonTalentsPage::onPageHidden() {
    if (!m_listening) return;
    for (int id : {BusEvent::kDragonChanged, BusEvent::kBagItemChanged}) Model::getInstance()->removeListener(id, this);
    m_listening = false;
}

void GUIDragonTalentsPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kDragonChanged || eventId == BusEvent::kBagItemChanged) rebuild();
    GUIPropertyPage::onEvent(eventId, sender, params);
}

// Drops the old lines first, then collects the branches that suit the dragon into a map keyed by
// their order, whose sorting gives the sequence on screen. The new lines carry no pointers, so
// these are set again at the end.
void GUIDragonTalentsPage::rebuild() {
    removeAllChildren(true);
    m_list.reset();
    m_lines.clear();
    const BotTpl* tpl = dtDragonTemplate();
    // Without a dragon or its template this is 0, and the filter below then keeps just the groups
    // of damage type 0.
    const int element = tpl ? dtInt(tpl->m_fields, kDtBotDmgType) : 0;
    m_groupsByOrder.clear();
    for (const auto& entry : World::getInstance()->getDragonTalentGroups()) {
        const PropertyBag& f = entry.second.m_fields;
        const int dmgType = dtInt(f, kDtGroupDmgType);
        // A group of type 0 suits every dragon. For a dragon of type 3, groups of types 3 and 0
        // stay and one of type 2 is left out.
        if (dmgType != element && dmgType != 0) continue;
        // Keeps the low 16 bits as a signed number: 65537 becomes 1, and 65535 becomes -1 and
        // sorts before 0. Groups that end up with the same order share one slot, and the later one
        // takes it.
        const auto order = static_cast<std::int16_t>(static_cast<std::uint32_t>(dtInt(f, kDtGroupOrder)) & 0xFFFF);
        m_groupsByOrder[order] = static_cast<int>(entry.first);
    }
    // Set before the list is made, because the inner size and the position below are computed from
    // the padding.
    setPadding(0, S(40.f), 0, 0);
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(getInnerWidth(), getInnerHeight());
    m_list->setPosition(getPaddingLeft(), getHeight() - getPaddingTop(), kAlignLeft | kAlignTop);
    addChild(m_list, 0.f);
    for (const auto& [order, groupId] : m_groupsByOrder) {
        auto line = GUIUpgradeLine::create(groupId, getInnerWidth());
        m_lines.push_back(line);
        m_list->addItem(line);
    }
    refreshFollowPointers();
}

std::vector<std::shared_ptr<GUIUpgradeLine>> GUIDragonTalentsPage::getLines() const { return m_lines; }

void GUIDragonTalentsPage::setTaskTarget(const TargetObjectVO& target) {
    m_taskTarget = target;
    refreshFollowPointers();
}

void GUIDragonTalentsPage::clearTaskTarget() {
    m_taskTarget = TargetObjectVO();
    refreshFollowPointers();
}

// A target set before the page is first built is only remembered; rebuild() calls this again once
// the lines exist.
void GUIDragonTalentsPage::refreshFollowPointers() {
    if (!m_list) return;
    for (const auto& line : m_lines) line->updateFollowPointer(m_taskTarget);
}

// ---- GUIDragonUpgradePage ----------------------------------------------------------------------

namespace {
// One list for subscribing, unsubscribing and the test in onEvent(), so that an id added here
// takes effect in all three.
const int kDtUpgradeEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped,
                              BusEvent::kDragonChanged, BusEvent::kAttrsChanged};
}  // namespace

// Subscribes for the page's whole lifetime rather than from show to hide, as the talents page
// does. The destructor is the only place that unsubscribes.
GUIDragonUpgradePage::GUIDragonUpgradePage() : GUIPropertyPage(kDtUpgradeIcon, localize("Тренировка"), nullptr) {
    open();
    for (int id : kDtUpgradeEvents) Model::getInstance()->addListener(id, this);
}

GUIDragonUpgradePage::~GUIDragonUpgradePage() {
    for (int id : kDtUpgradeEvents) Model::getInstance()->removeListener(id, this);
}

std::shared_ptr<GUIDragonUpgradePage> GUIDragonUpgradePage::create() {
    auto page = std::make_shared<GUIDragonUpgradePage>();
    page->init();
    return page;
}

void GUIDragonUpgradePage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    for (int id : kDtUpgradeEvents)
        if (id == eventId) {
            rebuild();
            break;
        }
    GUIPropertyPage::onEvent(eventId, sender, params);
}

void GUIDragonUpgradePage::onPageShown() { rebuild(); }

void GUIDragonUpgradePage::onPageHidden() { clearPage(); }

void GUIDragonUpgradePage::clearPage() {
    removeAllChildren(true);
    m_list.reset();
    m_upgradeButton.reset();
}

// Fills the bags that the rest of the page computes from, and m_state: 0 without a current
// template, 1 with a current template but no next one, 2 with both. The bags are copies, so
// nothing here keeps a pointer into the world's records. In state 0 all of them are emptied, so
// that values of an earlier dragon do not linger.
void GUIDragonUpgradePage::loadTemplates() {
    World* world = World::getInstance();
    const BotTpl* tpl = dtDragonTemplate();
    const BotTpl* current = tpl ? world->getBotTpl(dtInt(tpl->m_fields, kDtBotId)) : nullptr;
    if (!current) {
        m_state = 0;
        m_currentTpl = m_nextTpl = m_currentRank = m_nextRank = m_dmgType = PropertyBag();
        m_substanceItemTplId = 0;
        return;
    }
    m_currentTpl = current->m_fields;
    UserVO* u = dtUser();
    const BotTpl* next = u ? world->getBotTpl(u->getDragon().getNextTplId()) : nullptr;
    m_nextTpl = next ? next->m_fields : PropertyBag();
    m_state = next ? 2 : 1;
    // The substance item is not stored with the rank: it comes from the dragon's damage type,
    // while the amount of it comes from the next rank.
    const DmgType* dmg = world->getDmgType(dtInt(m_currentTpl, kDtBotDmgType));
    m_dmgType = dmg ? dmg->m_fields : PropertyBag();
    m_substanceItemTplId = dtInt(m_dmgType, kDtDmgSubstance);
    const DragonRank* currentRank = world->findDragonRankByLevel(dtInt(m_currentTpl, kDtBotLevel));
    const DragonRank* nextRank = world->findDragonRankByLevel(dtInt(m_nextTpl, kDtBotLevel));
    m_currentRank = currentRank ? currentRank->m_fields : PropertyBag();
    m_nextRank = nextRank ? nextRank->m_fields : PropertyBag();
}

// Counts from the current rank's threshold, not from zero. With 1250 points, a current rank at
// 1000 and a next one at 1500, the progress is 250 and getMasteryNeeded() gives 500.
int GUIDragonUpgradePage::getMasteryProgress() const {
    UserVO* u = dtUser();
    const double points = u ? u->getAttr("dragonExp") : 0.0;
    return Utils::serverInt(points - dtInt(m_currentRank, kDtRankExp));
}

// Subtracted in 64 bits so that two extreme int thresholds cannot overflow before the result is
// narrowed.
int GUIDragonUpgradePage::getMasteryNeeded() const {
    return Utils::clampedInteger<int>(std::int64_t{dtInt(m_nextRank, kDtRankExp)} -
                                      dtInt(m_currentRank, kDtRankExp));
}

int GUIDragonUpgradePage::getNextBotTplId() const { return dtInt(m_nextTpl, kDtBotId); }

// An empty next rank has level 0 and ends the test at once; without that check its zero thresholds
// would count as met. One rank item is enough, while the substance must reach the rank's amount. A
// damage type without a substance counts as having 0 of it, which passes only if the rank asks for
// none.
bool GUIDragonUpgradePage::canUpgrade() const {
    UserVO* u = dtUser();
    const int level = dtInt(m_nextRank, kDtRankLevel);
    return level != 0 && u && u->getLevel() >= level && getMasteryProgress() >= getMasteryNeeded() &&
           dtCountInBag(dtInt(m_nextRank, kDtRankItemTplId)) != 0 &&
           (m_substanceItemTplId ? dtCountInBag(m_substanceItemTplId) : 0) >= dtInt(m_nextRank, kDtRankEssences);
}

// Progress 250 of 500 gives 50. The test for 0 avoids the division, and the clamp holds the bar
// within its ends when the points lie below the current rank or beyond the next one.
int GUIDragonUpgradePage::getProgressPercent() const {
    const int needed = getMasteryNeeded();
    if (needed == 0) return 0;
    const int percent = Utils::serverInt(static_cast<float>(getMasteryProgress()) / static_cast<float>(needed) * 100.f);
    return std::clamp(percent, 0, 100);
}

// The bar takes the width that the buy button leaves, so m_buyButton must already be made, or
// reset, for this rebuild. Both arguments are ignored: the percentage is computed from the loaded
// ranks.
std::shared_ptr<GUIWidget> GUIDragonUpgradePage::createProgressBar(int /*progress*/, int /*needed*/) {
    int width = getWidth() - S(80.f);
    if (m_buyButton) width -= S(30.f) + m_buyButton->getWidth();
    auto bar = GUIProgressBar::createBookBig(static_cast<float>(std::max(0, width)));
    bar->setPercent(getProgressPercent(), false);
    return bar;
}

// Null when the next template's level has no record, and rebuild() then leaves the row out.
// Otherwise the row reads as a sum: player level, plus the substance if there is one, plus the
// rank item.
std::shared_ptr<GUIWidget> GUIDragonUpgradePage::createRequirementsRow() {
    World* world = World::getInstance();
    const Level* levelRecord = world->findLevel(dtInt(m_nextTpl, kDtBotLevel));
    if (!levelRecord) return nullptr;
    const int required = dtInt(levelRecord->m_fields, kDtLevelLevel);
    auto row = GUIFrame::create();
    row->setAutoWidth(true);
    row->setAutoHeight(true);
    row->setLayoutAlign(3);
    row->setLayout(kLayoutHorizontal, S(10.f));

    // The player level cell: red below the level, green at it. The served plate, the cell's inner
    // square, holds the level's figure, centred on it, but not two more lines: the caption stands
    // under the cell.
    UserVO* u = dtUser();
    auto cell = GUISprite::create(kDtCellBig);
    auto background = GUISprite::create(u && u->getLevel() >= required ? "static/data/gui/userInfo/cellBgGreen.png"
                                                                        : "static/data/gui/userInfo/cellBgRed.png");
    const float bw = background->getContentSize().width, bh = background->getContentSize().height;
    const float cw = cell->getContentSize().width, ch = cell->getContentSize().height;
    // Fits the plate inside the cell with a margin of 4 on each side. For a cell of 100 by 100 and
    // a plate of 80 by 40 the factors are 1.15 and 2.3; the smaller one is used, so the plate
    // keeps its proportions and does not overrun. A size of 0 would divide by zero and takes a
    // fixed factor instead.
    const float sx = bw > 0 ? (cw - 2 * 4) / bw : S(1.f);
    const float sy = bh > 0 ? (ch - 2 * 4) / bh : S(1.f);
    background->setScale(std::min(sx, sy));
    background->setPosition(static_cast<int>(cw / 2), static_cast<int>(ch / 2), kAlignCenterX | kAlignCenterY);
    cell->addChild(background, 1.f);
    auto levelLabel = GUILabel::create(std::to_string(required), kDtLargeBoldFont, 0, 0, false);
    levelLabel->setColor(cocos2d::ccColor3B{255, 187, 2});
    levelLabel->setPosition(static_cast<int>(cw / 2), static_cast<int>(ch / 2), kAlignCenterX | kAlignCenterY);
    cell->addChild(levelLabel, 2.f);
    auto caption = GUILabel::create(localize("Уровень игрока"), "static/data/font/small_gradient.fnt", 0, 1, false);
    caption->setColor(Gui::readableOn(cocos2d::ccColor3B{255, 255, 255}, kDtPageFace));
    auto levelCell = GUIFrame::createAutoSized();
    levelCell->setLayout(kLayoutVertical, S(2.f));
    levelCell->setLayoutAlign(3);
    levelCell->addChild(caption, 0.f);  // a vertical frame stacks from the bottom up
    levelCell->addChild(cell, 0.f);
    levelCell->updateLayout();
    row->addChild(levelCell, 0.f);

    row->addChild(GUILazySprite::create(kDtBigPlus, 0.f), 0.f);
    // The second plus belongs to the substance cell and is added with it, so no two plus signs
    // stand side by side when there is no substance.
    if (m_substanceItemTplId) {
        auto substance = GUICellForCollections::create(m_substanceItemTplId, dtInt(m_nextRank, kDtRankEssences), 0.f,
                                                       "collections", kDtCellBig, false);
        substance->setShadeEnabled(true);
        row->addChild(substance, 0.f);
        row->addChild(GUILazySprite::create(kDtBigPlus, 0.f), 0.f);
    }
    auto rankItem =
        GUICellForCollections::create(dtInt(m_nextRank, kDtRankItemTplId), 1, 0.f, "collections", kDtCellBig, false);
    rankItem->setShadeEnabled(true);
    row->addChild(rankItem, 0.f);
    row->updateLayout();
    return row;
}

// Gives the table three maps keyed by stat: the dragon's own values, the current template's and
// the next one's. rebuild() calls it only in state 2, when there is a next template to compare
// with.
std::shared_ptr<GUIWidget> GUIDragonUpgradePage::createStatsSection() {
    auto section = GUIFrame::create(getWidth(), 0);
    section->setLayout(kLayoutVertical, S(10.f));
    section->setAutoHeight(true);
    UserVO* u = dtUser();
    std::map<std::string, double> own, currentTpl, nextTpl;
    if (u)
        for (const auto& skill : u->getDragon().getSkills()) own[skill.first] = skill.second;
    for (const auto& skill : m_currentTpl.get<AmfMap<double>>(kDtBotSkills)) currentTpl[skill.first] = skill.second;
    for (const auto& skill : m_nextTpl.get<AmfMap<double>>(kDtBotSkills)) nextTpl[skill.first] = skill.second;
    // A stat the next template lacks keeps the current template's value.
    for (const auto& [code, value] : currentTpl) nextTpl.emplace(code, value);
    // The second column is the remainder, not its own percentage, so the two add up to the total.
    // A width of 1000 gives a total of 990 and columns of 643 and 347.
    const int total = static_cast<int>(getWidth() * 0.99);
    const int first = static_cast<int>(total * 0.65);
    auto table = StatsViewImmutable::create(buildReplacedStats(own, currentTpl, nextTpl), {first, total - first}, false,
                                            true, false);
    // Top to bottom: the title, then the table.
    section->addChild(dtLabel(localize("Характеристики после улучшения") + ":", kDtNormalBoldFont, 0, 0, "title"), 0.f, 0);
    // Marks the border between the columns. It needs the finished table's height, and it is kept
    // out of the layout so that it lies over the rows instead of becoming one.
    auto dash = GUIFrame::create(S(2.f), table->getHeight());
    dash->addDecoration(Tileset::createSingle(0, "static/data/gui/chat/chatDashPattern.png", 8));
    dash->setLayoutIgnored(true);
    dash->setPosition(first, 0, kAlignLeft | kAlignBottom);
    table->addChild(dash, 30.f);
    section->addChild(table, 0.f, 1);
    section->updateLayout();
    return section;
}

// The order matters: the templates come first because the sums and canUpgrade() read them, then
// the buy button, then the bar that makes room for it, and the follow pointer last, once the
// upgrade button is in place.
void GUIDragonUpgradePage::rebuild() {
    clearPage();
    loadTemplates();
    World* world = World::getInstance();
    UserVO* u = dtUser();
    const BotTpl* tpl = dtDragonTemplate();
    // The heading names the level after the dragon's own. The sum is done in 64 bits because
    // adding 1 to the largest int would overflow; without a template the level is 1.
    const int level =
        tpl ? Utils::clampedInteger<int>(std::int64_t{dtInt(tpl->m_fields, kDtBotLevel)} + 1) : 1;
    const std::string heading =
        formatString(localize("Для улучшения дракона до %s уровня требуется"), std::to_string(level)) + ":";
    const int progress = getMasteryProgress();
    const int needed = getMasteryNeeded();
    const std::string mastery =
        formatString(localize("Мастерство: %s"), std::to_string(progress) + "/" + std::to_string(needed));

    m_upgradeButton = GUIFrameButton::createWithText(localize("Улучшить"), "Green");
    m_upgradeButton->setTarget(this, 0);
    const bool can = canUpgrade();
    m_upgradeButton->setInteractive(can);
    m_upgradeButton->setFrameOpacity(can ? 255 : 128);

    // clearPage() does not reset these two. A pointer left over from the removed button would make
    // updateFollowPointer() believe that the new button already has one.
    m_followPointer.reset();
    m_buyButton.reset();
    const int missing = needed - progress;
    // The buy button needs a configured item and a real shortfall: 320 of 500 leaves 180 to buy,
    // and 500 of 500 shows no button. m_missingMastery keeps the figure for askBuyMastery().
    if (dtInt(dtSettings(), kDtSetUpSkillItemId) != 0 && missing > 0) {
        m_missingMastery = missing;
        m_buyButton = GUIFrameButton::createWithWidget(GUISprite::create(kDtBigPlus), "Green");
        // Makes the button at least as wide as it is high.
        m_buyButton->setWidth(std::max(m_buyButton->getWidth(), m_buyButton->getHeight()));
        m_buyButton->setTarget(this, 0);
        m_buyButton->setPulse(true);
    }
    auto progressRow = GUIFrame::createAutoSized();
    progressRow->setLayout(kLayoutHorizontal, S(30.f));
    progressRow->setLayoutAlign(3);
    progressRow->addChild(createProgressBar(progress, needed), 0.f);
    if (m_buyButton) progressRow->addChild(m_buyButton, 0.f);
    progressRow->updateLayout();

    auto masteryLabel = dtLabel(mastery, kDtLargeBoldFont, 0, 0, progress >= needed ? "green" : "red");
    masteryLabel->setColor(Gui::readableOn(masteryLabel->getColor(), kDtPageFace));

    auto headingView = GUIRichTextView::create("");
    // With a width of 0 the view keeps the size it was created with.
    if (getWidth() > 0) headingView->setSize(getWidth(), 0);
    RichTextStyle style = headingView->currentStyle();
    style.m_color = Gui::getNamedColor("title");
    style.setFont(kDtNormalFont);
    style.setBold(true);
    headingView->pushStyle(style);
    headingView->setText(heading);

    setPadding(0, S(20.f), 0, 0);
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(getInnerWidth(), getInnerHeight());
    m_list->setPosition(getPaddingLeft(), getHeight() - getPaddingTop(), kAlignLeft | kAlignTop);
    m_list->setSpacing(S(4.f));
    m_list->addItem(masteryLabel);
    m_list->addItem(progressRow);
    m_list->addItem(headingView);
    // The requirements need a current template, and the stats need a next one as well. In state 0
    // the list still holds the mastery, the bar, the heading and the upgrade button.
    if (m_state != 0)
        if (std::shared_ptr<GUIWidget> requirements = createRequirementsRow()) m_list->addItem(requirements);
    m_list->addItem(m_upgradeButton);
    if (m_state == 2) m_list->addItem(createStatsSection());
    addChild(m_list, 0.f);
    (void)world;
    (void)u;
    updateFollowPointer();
}

void GUIDragonUpgradePage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !sender) {
        GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    if (m_upgradeButton && sender == m_upgradeButton.get()) {
        // Tested again at the click, so the request does not rest on how the button looked when it
        // was built.
        if (canUpgrade()) ScriptClient::dragonLevelUp(getNextBotTplId());
        return;
    }
    if (m_buyButton && sender == m_buyButton.get()) {
        askBuyMastery();
        return;
    }
    GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
}

// Asks before buying the missing mastery points, one store item for each point. Without a
// configured item, a store offer or the main interface it returns without a question.
void GUIDragonUpgradePage::askBuyMastery() {
    World* world = World::getInstance();
    const int item = dtInt(dtSettings(), kDtSetUpSkillItemId);
    if (item <= 0) return;
    const NpcItem* offer = world->findGlobalStoreItem(item, false);
    const std::shared_ptr<MainGUI> gui = dtGui();
    if (!offer || !gui) return;
    // The count, price and offer the question states; the page is held weakly: a rebuild or a
    // later event cannot change what "Да" buys.
    const int count = m_missingMastery;
    // Multiplied in 64 bits, since the product can exceed int: 2,000,000 for each of 2,000 points
    // is 4,000,000,000.
    const int price = Utils::clampedInteger<int>(std::int64_t{offer->m_fields.getInt(NpcItem::kPrice)} * count);
    // The offer's money type decides both the currency shown in the question and the balance
    // tested later, so the two agree.
    const bool real = offer->m_fields.getInt(NpcItem::kMoneyType) == world->getEnumValue("moneyType", "real");
    const std::string amount = formatString(real ? "{real %s}" : "{money %s}", std::to_string(price));
    const NpcItem offerCopy = *offer;
    std::weak_ptr<cocos2d::CCNode> weak = weak_from_this();
    // Runs when "Да" is pressed, perhaps long after the question appeared, so the user and the
    // interface are fetched again and the balance is compared as it is by then. If the page has
    // been destroyed in the meantime, nothing is bought. A balance equal to the price passes; a
    // lower one leads to the bank alert instead.
    auto buy = [weak, count, price, real, offerCopy]() {
        if (weak.expired()) return;
        UserVO* u = dtUser();
        const std::shared_ptr<MainGUI> g = dtGui();
        if (!u || !g) return;
        const int balance = real ? u->getReal() : u->getMoney();
        if (balance < price) {
            g->showAlert(localize("Недостаточно денег"), localize("Недостаточно денег для прокачки мастерства"),
                         {GUIAlertButtonWithTag(nullptr, localize("Банк"), "Green", kDtBankTag),
                          GUIAlertButtonWithTag(nullptr, localize("Закрыть"), "Red", 0)},
                         false, true, nullptr);
            return;
        }
        u->checkPurchaseLimit(offerCopy, count, "");
    };
    gui->showAlert(localize("Мастерство"), formatString(localize("Повысить мастерство дракона за %s?"), amount),
                   {GUIAlertButtonWithTag(buy, localize("Да"), "Green", 0),
                    GUIAlertButtonWithTag(nullptr, localize("Нет"), "Red", 0)},
                   false, true, nullptr);
}

void GUIDragonUpgradePage::setTaskTarget(const TargetObjectVO& target) {
    m_taskTarget = target;
    updateFollowPointer();
}

void GUIDragonUpgradePage::clearTaskTarget() {
    m_taskTarget = TargetObjectVO();
    updateFollowPointer();
}

// Works like the talent line's pointer, for the "dragonTraining" target. While the page is cleared
// there is no upgrade button, so the call changes nothing and rebuild() makes up for it.
void GUIDragonUpgradePage::updateFollowPointer() {
    if (m_taskTarget.getSubType() == "dragonTraining") {
        if (m_followPointer || !m_upgradeButton) return;
        m_followPointer = dtPointer(m_upgradeButton);
        return;
    }
    if (m_followPointer && m_upgradeButton) {
        m_upgradeButton->removeChild(m_followPointer, true);
        m_followPointer.reset();
    }
}
