/*
 * Builds the spell book page of one school and carries out its two actions, learning a spell and
 * buying mastery. Page::onPageShown reads the school's mastery, sets the window title, then
 * creates the plus button, the class notice and one PageItem per entry of the spell list. A
 * PageItem settles its look while it is constructed: either a message, or resource cells followed
 * by a learn button. Spells, schools and offers are borrowed record pointers, so the callbacks
 * that run later keep ids and numbers instead. The page holds the highlighted spell id and passes
 * it down to its rows.
 */
#include "modules/spellbook/book/TrendPage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/style/StylePresets.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUISprite.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "modules/spellbook/book/BookWindow.h"
#include "modules/spellbook/book/SchoolData.h"
#include "modules/spellbook/book/SchoolFields.h"
#include "records/AmfContainers.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace Gui {
namespace Book {
namespace Trend {

using namespace Fields;

namespace {

constexpr std::uint32_t kAlignLeftTop = 0x14;
constexpr std::uint32_t kAlignCentreTop = 0x11;
constexpr std::uint32_t kAlignCentred = 0x3;
// These are field indexes into the property bags of different records, so equal numbers do not
// collide: 9 is read as the upgrade cost from a spell and as the item capacity from a school.
constexpr PropertyBag::Field kSpellUpgradeCost = 9;
constexpr PropertyBag::Field kItemTplSpellDmgType = 30;
constexpr PropertyBag::Field kTrendTitle = 1;
constexpr PropertyBag::Field kTrendCode = 2;
constexpr PropertyBag::Field kSchoolGrowUpItem = 8;
constexpr PropertyBag::Field kSchoolUpItemCapacity = 9;
constexpr PropertyBag::Field kSettingsSurvival = 86;
constexpr const char* kCellBackground = "static/data/gui/userInfo/cellBig.png";
const cocos2d::ccColor3B kRowTextColour{65, 46, 40};
// The page's face under the mastery caption and the rows, and the darker caption strip under the
// page's title: the school's colour and the figures' red are darkened in their hue where these
// would swallow them (the served green and orange read at 1.3-2.7:1 there, the red at 4.3).
const cocos2d::ccColor3B kPageFace{210, 190, 150};
const cocos2d::ccColor3B kTitleStrip{200, 170, 120};

/// The red of the page's figures and notice as rich text reads it on the page's face.
std::string figureRed() {
    return Utils::colorToHtml(Utils::colorToInt(Gui::readableOn(cocos2d::ccColor3B{0xA8, 0x00, 0x00}, kPageFace)));
}

std::shared_ptr<GUICustomRichTextView> textView(int width, const std::string& text, const std::string& font,
                                                const cocos2d::ccColor3B& colour) {
    auto view = GUICustomRichTextView::create(static_cast<float>(width), 0.f);
    view->pushStyle(RichTextStyle(false, colour, font));
    view->setText(text);
    return view;
}

// A width of 0 or less makes a frame without a given width. Such callers set it afterwards:
// PageItem::build through fillRemainingWidth, Page::onPageShown through setWidth.
std::shared_ptr<GUIFrame> column(int width, std::uint32_t align) {
    auto frame = width > 0 ? GUIFrame::create(width, 0) : GUIFrame::create();
    frame->setLayout(GUIFrame::kLayoutVertical, 0);
    frame->setLayoutAlign(align);
    frame->setAutoHeight(true);
    return frame;
}

// An unknown template gives an empty title, so a sentence built around it still comes out, just
// without the name.
std::string itemTitle(int itemTplId) {
    const ItemTpl* tpl = World::getInstance()->getItemTpl(itemTplId);
    return tpl ? tpl->m_fields.getString(kItemTplTitle) : std::string();
}

}  // namespace

// ---- the row ----

PageItem::PageItem(const Spell* learned, const Spell* next, const cocos2d::ccColor3B& colour, int pointsToNext,
                   int schoolRank, int width, int height)
    : GUIFrame(width, height),
      m_learnedSpell(learned),
      m_nextSpell(next),
      m_colour(colour),
      m_pointsToNext(pointsToNext),
      m_schoolRank(schoolRank) {
    // Has to come after the member initialisers, since build() decides the whole row from the two
    // spell pointers, the school rank and the points.
    build();
}

PageItem::~PageItem() = default;

// Lays the row out from left to right by the order of addChild. The leading columns go in first,
// buildLearnPart() then appends the resource cells, the arrow and the next spell's column, and
// whatever turned out not to be needed is taken out again at the end. A null m_learnedSpell means
// nothing of this chain is learned; a null m_nextSpell means there is no further rank.
void PageItem::build() {
    // An eighth of what five cells and two signs leave free. If S() returned its argument
    // unchanged, an inner width of 1528 would leave 1528 - 1000 - 128 = 400 and give a gap of 50.
    // It is taken before setPadding(), which uses the gap itself.
    m_gap = static_cast<int>((getInnerWidth() - 5 * S(200.f) - 2 * S(64.f)) * 0.125);
    setPadding(m_gap, S(20.f), m_gap, S(20.f));
    setLayout(kLayoutHorizontal, m_gap);
    setLayoutAlign(kAlignLeftTop);
    setAutoHeight(true);
    // The plus sign stands between the learned spell and the cost of the next one, so it needs
    // both.
    if (m_learnedSpell && m_nextSpell) {
        m_plusFrame = GUIFrame::create(S(64.f), S(168.f));
        m_plusFrame->setLayout(kLayoutVertical, 0);
        m_plusFrame->setLayoutAlign(kAlignCentred);
        m_plusFrame->addChild(GUILazySprite::create("static/data/gui/userInfo/bigPlus.png", 0.f));
    }
    m_lockedColumn = column(S(200.f), kAlignCentreTop);
    // Starts hidden; buildLearnPart() turns it on when nothing is learned yet and there are no
    // resource cells to explain.
    m_lockedColumn->setVisible(false);
    m_lockedColumn->addChild(GUILazySprite::create("static/data/gui/book/bookLockedCellBg.png", 0.f));
    std::shared_ptr<GUIFrame> learnedColumn;
    if (m_learnedSpell) {
        learnedColumn = column(S(200.f), kAlignCentreTop);
        auto cell = std::make_shared<Detail::CheckedItemCell>(m_learnedSpell, kCellBackground);
        cell->init();
        learnedColumn->addChild(cell);
    } else {
        m_textColumn = column(S(200.f), kAlignLeftTop);
        m_textColumn->setPadding(0, 0, S(64.f) + m_gap, 0);
        // The text is given the width of the column plus that of the spacer and one gap, so it
        // runs on over the empty spacer beside it.
        m_textColumn->addChild(textView(S(200.f) + S(64.f) + m_gap,
                                        localize("Соберите эти ресурсы, чтобы выучить новое заклинание"),
                                        Gui::getNormalFontPath(), kRowTextColour));
        m_spacer = GUIFrame::create(S(64.f), S(168.f));
        m_spacer->setLayout(kLayoutVertical, 0);
        m_spacer->setLayoutAlign(kAlignCentred);
    }
    // The list order is the order on screen. Parts that were not created are null and skipped; a
    // row has either a learned column or the text column with its spacer.
    for (const auto& part : {learnedColumn, m_lockedColumn, m_textColumn, m_spacer, m_plusFrame})
        if (part) addChild(part);
    if (m_nextSpell) {
        buildLearnPart();
        // Visibility serves as the result of buildLearnPart(): a column it left hidden is removed,
        // not merely kept invisible.
        if (!m_lockedColumn->isVisible()) {
            removeChild(m_lockedColumn, true);
            m_lockedColumn.reset();
        }
    } else {
        m_message = localize("Вы достигли максимальной ступени данного заклинания.");
    }
    // The text column and the spacer are created together and have to go together, because the
    // spacer is there just to make room for the text.
    if (m_textColumn && !m_textColumn->isVisible()) {
        removeChild(m_textColumn, true);
        removeChild(m_spacer, true);
        m_textColumn.reset();
        m_spacer.reset();
    }
    // A message replaces the cost, so the plus sign has nothing to add to and is removed before
    // the remaining width is measured.
    if (!m_message.empty()) {
        if (m_plusFrame) {
            removeChild(m_plusFrame, true);
            m_plusFrame.reset();
        }
        auto messageColumn = column(0, kAlignLeftTop);
        messageColumn->setPadding(S(64.f), 0, 0, 0);
        // The column has to be a child of the row before it can fill the row's remaining width,
        // and it needs that width before the text view below reads getInnerWidth().
        addChild(messageColumn);
        Gui::fillRemainingWidth(messageColumn);
        messageColumn->addChild(
            textView(messageColumn->getInnerWidth(), m_message, Gui::getNormalFontPath(), kRowTextColour));
    }
}

// Needs m_nextSpell. Ends in one of two states: m_message is set and neither cells nor button
// exist, or m_message is empty and the cells, the arrow, the button and the next spell's cell are
// in the row. m_nextCell and m_learnButton therefore stay null in a row that shows a requirement.
void PageItem::buildLearnPart() {
    // Prepares the look for the early return below: with nothing learned and a requirement unmet,
    // the row shows the locked cell instead of the invitation to collect resources.
    if (m_textColumn) {
        m_lockedColumn->setVisible(true);
        m_textColumn->setVisible(false);
    }
    World* world = World::getInstance();
    const int nextRank = m_nextSpell->m_fields.getInt(kSpellRank);
    int level = 0;  // a rank without a record needs no level
    // The records are searched by their rank field, not by the key of the container, and the first
    // match wins.
    for (const auto& entry : world->getSpellRanks())
        if (entry.second.m_fields.getInt(kRankRank) == nextRank) {
            level = entry.second.m_fields.getInt(kRankLevel);
            break;
        }
    m_message = requirementsText(level);
    if (!m_message.empty()) return;
    std::vector<std::pair<int, int>> resources;
    for (const auto& [tplId, count] : m_nextSpell->m_fields.getIntMap<AmfLongMap<int>>(kSpellUpgradeCost))
        resources.emplace_back(tplId, count);
    // The requirements are met, so the choice made above is revised: the invitation appears when
    // there is something to collect, and the locked cell stays for a spell that costs nothing.
    if (m_textColumn) {
        m_lockedColumn->setVisible(resources.empty());
        m_textColumn->setVisible(!resources.empty());
    }
    // The cells are added to the row here and the arrow in addLearnButton(), so the two calls must
    // keep this order for the arrow to follow the cost.
    const bool enough = addResourceCells(resources);
    addLearnButton(enough);
    m_nextColumn = GUIFrame::create();
    m_nextColumn->setLayout(kLayoutVertical, S(10.f));
    m_nextColumn->setLayoutAlign(kAlignCentreTop);
    m_nextColumn->setAutoWidth(true);
    m_nextColumn->setAutoHeight(true);
    m_nextCell = GUIItemCell::create(kCellBackground, "nextSpells", Gui::getItemInfoOverlayPath());
    m_nextCell->setItemId(m_nextSpell->m_fields.getInt(kSpellItemTplId), 0.f);
    m_nextColumn->addChild(m_learnButton);
    m_nextColumn->addChild(m_nextCell);
    // setHighlightedSpell() returns at once for an unchanged id. Setting the stored id to -1 first
    // makes it run through and bring the new cell's frame into line with the remembered id.
    const int highlighted = m_highlightedSpellId;
    m_highlightedSpellId = -1;
    setHighlightedSpell(highlighted);
    addChild(m_nextColumn);
}

// Adds one column per resource, a buy button and a cell, and returns whether the bag covers all of
// them. An empty list returns true, which leaves the learn button active. m_buyCounts and
// m_resourceCells grow in step, so the same index means the same resource in both.
bool PageItem::addResourceCells(const std::vector<std::pair<int, int>>& resources) {
    World* world = World::getInstance();
    // A template that is not found counts as type 0 and so joins the resources without a damage
    // type.
    auto spellDmgType = [world](int tplId) {
        const ItemTpl* tpl = world->getItemTpl(tplId);
        return tpl ? tpl->m_fields.getInt(kItemTplSpellDmgType) : 0;
    };
    // Three passes that keep the given order within each group: amounts other than 1 without a
    // damage type, then such amounts with one, then single items. For A x1, B x20 with a type and
    // C x5 without one, the result is C, B, A. The three conditions exclude one another, so no
    // resource is lost or doubled.
    std::vector<std::pair<int, int>> ordered;
    for (const auto& r : resources)
        if (r.second != 1 && spellDmgType(r.first) <= 0) ordered.push_back(r);
    for (const auto& r : resources)
        if (r.second != 1 && spellDmgType(r.first) > 0) ordered.push_back(r);
    for (const auto& r : resources)
        if (r.second == 1) ordered.push_back(r);
    const UserVO* user = world->getUserVO();
    bool enough = true;
    for (const auto& [tplId, need] : ordered) {
        // What counts here is the amount lying in the "bag" place; an item that is not found
        // counts as 0. One resource that falls short is enough to disable learning.
        const ItemData* held = user ? user->getBag().findByTemplate(tplId, std::string()) : nullptr;
        const int have = held ? held->getPlace("bag") : 0;
        if (have < need) enough = false;
        auto frame = GUIFrame::create();
        frame->setLayout(kLayoutVertical, S(10.f));
        frame->setLayoutAlign(kAlignCentreTop);
        frame->setAutoWidth(true);
        frame->setAutoHeight(true);
        auto cell = GUICellForCollections::create(tplId, need, 0.f, "spells", kCellBackground, false);
        cell->setMarkVisible(true);
        const NpcItem* offer = world->findGlobalStoreItem(tplId, false);
        // Without a store offer the button gets an empty property bag in place of the offer's
        // fields.
        auto buy = std::make_shared<Gui::Item::VariantButton::VariantButtonFrame>(
            tplId, offer ? offer->m_fields : PropertyBag(), std::string("spells"), 0, 0, -1);
        buy->init();
        // The difference is formed in 64 bits and then clamped, so extreme server values cannot
        // overflow. A need of 20 with a cell count of 12 gives 8.
        int count = Utils::clampedInteger<int>(std::int64_t{need} - cell->getCount());
        // The limit lowers the amount when it is positive: with 8 missing and 5 purchases left,
        // the count becomes 5. Both 0 and the -1 used without an offer or a user leave it alone.
        const int left = offer && user ? user->getPurchasesLeft(*offer) : -1;
        if (left > 0 && left < count) count = left;
        buy->setCount(count);
        // Read back from the button after setCount(), so the list holds the amount the button
        // really has.
        m_buyCounts.push_back(buy->getCount());
        m_resourceCells.push_back(cell);
        frame->addChild(buy);
        frame->addChild(cell);
        addChild(frame);
    }
    return enough;
}

// Adds the arrow to the row but merely stores the button in m_learnButton; buildLearnPart() places
// it later in the column of the next spell.
void PageItem::addLearnButton(bool enough) {
    auto arrow = GUIFrame::create(S(64.f), S(168.f));
    arrow->setLayout(kLayoutVertical, 0);
    arrow->setLayoutAlign(kAlignCentred);
    // The click handler captures the id by value, so it depends neither on this row nor on the
    // spell record still being there.
    const int spellId = m_nextSpell->m_fields.getInt(kSpellId);
    auto button = Gui::Default::createLightGreenGradientActionButton(localize("Изучить"),
                                                                     [spellId] { ScriptClient::learnSpell(spellId); });
    // Automatic width is switched off first so that the fixed width, equal to that of a cell
    // column, holds whatever the length of the translated caption.
    button->setAutoWidth(false);
    button->setWidth(S(200.f));
    button->setInteractive(enough);
    if (!enough) button->setOpacity(63);
    m_learnButton = button;
    arrow->addChild(GUILazySprite::create("static/data/gui/userInfo/bigArrowRight.png", 0.f));
    addChild(arrow);
}

// Produces the rich text form "{sys text, colour}" in bold. With the name "Fire" and a rank of 4
// the text part is the name, a space and the numeral for 4; a rank of 0 or less leaves the numeral
// out.
std::string PageItem::formatSysName(const std::string& name, int rank) const {
    std::string text = "<b>{sys " + name;
    if (rank > 0) text += " " + Detail::getRomanNumeral(rank);
    return text + ", " + Utils::colorToHtml(Utils::colorToInt(m_colour)) + "}</b>";
}

// Names the school rank that has to be completed, which is the one before the next spell's rank.
// Needs m_nextSpell.
std::string PageItem::schoolRequirementText() const {
    const DmgType* school = World::getInstance()->getDmgType(m_nextSpell->m_fields.getInt(kSpellDmgType));
    // With a learned spell its own rank is used; otherwise the next rank minus one. An unlearned
    // spell of rank 4 asks for rank 3, and one of rank 1 gives 0, for which formatSysName() prints
    // no numeral.
    const int rank = m_learnedSpell ? m_learnedSpell->m_fields.getInt(kSpellRank)
                                    : Utils::clampedInteger<int>(std::int64_t{m_nextSpell->m_fields.getInt(kSpellRank)} - 1);
    std::string text = formatString(localize("Для изучения заклинания %s, необходимо максимум мастерства школы %s."),
                                    formatSysName(itemTitle(m_nextSpell->m_fields.getInt(kSpellItemTplId)), 0),
                                    formatSysName(school ? school->m_fields.getString(kSchoolTitle) : std::string(), rank));
    // The missing points are named just for chains already begun, and not when the mastery has no
    // points left to gain.
    if (m_pointsToNext > 0 && m_learnedSpell)
        text += " <b>" +
                formatString(localize("Требуется очков мастерства: %s"),
                             " {sys " + std::to_string(m_pointsToNext) + ", " + figureRed() + "}") +
                "</b>";
    return text;
}

std::string PageItem::levelRequirementText(int level) const {
    // Without a learned rank the source text begins with the Latin capital C.
    const std::string format = m_learnedSpell ? localize("Следующая ступень заклинания станет доступна на %s уровне.")
                                              : localize("Cтупень заклинания станет доступна на %s уровне.");
    return "<b>" + formatString(format, " {sys " + std::to_string(level) + ", " + figureRed() + "}") + "</b>";
}

// An empty result means nothing stands in the way, and buildLearnPart() relies on that to go on to
// the cost. With a school rank of 2, a next rank of 3, a player of level 5 and a required level of
// 7, both reasons are joined; at level 7 the school reason remains alone. Equal values satisfy a
// requirement.
std::string PageItem::requirementsText(int level) const {
    const UserVO* user = World::getInstance()->getUserVO();
    // Without user data the level counts as 0, so any positive level requirement is reported as
    // unmet.
    const int userLevel = user ? user->getLevel() : 0;
    const int rank = m_nextSpell ? m_nextSpell->m_fields.getInt(kSpellRank) : 0;
    const std::string header =
        m_learnedSpell ? "<b>" + localize("Заклинание уже изучено") + "</b><br>" : std::string();
    if (m_schoolRank < rank && userLevel < level) return header + schoolRequirementText() + " " + levelRequirementText(level);
    if (m_schoolRank < rank) return header + schoolRequirementText();
    if (userLevel < level) return header + levelRequirementText(level);
    return std::string();
}

void PageItem::setHighlightedSpell(int spellId) {
    if (spellId == m_highlightedSpellId) return;
    // The id is remembered even when the row has no next cell, which is the case for rows that
    // show a message.
    m_highlightedSpellId = spellId;
    if (!m_nextCell) return;
    if (spellId == (m_nextSpell ? m_nextSpell->m_fields.getInt(kSpellId) : 0))
        m_nextCell->showSelectedFrame();
    else
        m_nextCell->hideSelectedFrame();
}

// ---- the page ----

Page::Page(const DmgType* school, Detail::WindowBase* window)
    : GUIPropertyPage(school ? school->m_fields.getString(kSchoolBigIcon) : std::string(), std::string(), nullptr),
      m_dmgType(school),
      m_dmgTypeCode(school ? school->m_fields.getInt(kSchoolCode) : 0),
      m_window(window) {}

Page::~Page() = default;

// Rebuilds everything on each showing, so mastery, level and bag contents are read anew. Without a
// school or a window nothing happens and the present children stay.
void Page::onPageShown() {
    if (!m_dmgType || !m_window) return;
    removeAllChildren(true);
    m_items.clear();
    m_classNotice.clear();
    World* world = World::getInstance();
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCentreTop);
    auto list = GUIListPanel::create(false, false);
    list->setSize(getInnerWidth(), getInnerHeight());
    auto content = column(0, kAlignCentreTop);
    content->setWidth(list->getInnerWidth());
    // The constant's name for the school's code doubles as the key of its help address; without
    // such a record the title gets an empty address.
    const std::string name = world->getFightConstName("dmgType", m_dmgType->m_fields.getInt(kSchoolCode));
    const Url* url = world->getUrl(name);
    const cocos2d::ccColor3B colour =
        Gui::readableOn(Utils::colorFromInt(Utils::parseColor(m_dmgType->m_fields.getString(kSchoolColor))), kTitleStrip);
    const Detail::MasteryState mastery = Detail::computeMastery(*m_dmgType);
    m_window->setPageTitle(m_dmgType->m_fields.getString(kSchoolTitle) + " " + Detail::getRomanNumeral(mastery.rank),
                           url ? url->m_fields.getString(kUrlUrl) : std::string(), colour);
    // Must run before plusRoom is computed: the button's existence and width decide how much
    // narrower the header and the progress row become.
    makePlusButton(mastery.progress, mastery.span);
    const int plusRoom = m_plusButton ? S(60.f) + m_plusButton->getWidth() : 0;
    auto frameA = GUIFrame::createAutoSized();
    frameA->setLayout(kLayoutVertical, 0);
    frameA->setLayoutAlign(kAlignCentreTop);
    auto frameB = GUIFrame::createAutoSized();
    frameB->setLayout(kLayoutHorizontal, 0);
    frameB->setLayoutAlign(kAlignCentred);
    // The header: the mastery caption.
    auto header = GUIFrame::create(content->getInnerWidth() - S(140.f) - plusRoom, 0);
    header->setLayout(kLayoutVertical, 0);
    header->setLayoutAlign(kAlignCentred);
    header->setAutoHeight(true);
    header->setPadding(S(30.f), -S(10.f), S(30.f), S(10.f));
    auto caption = GUILabel::create(localize("Мастерство") + ": " + std::to_string(mastery.progress) + "/" +
                                        std::to_string(mastery.span),
                                    Gui::getLargeBoldFontPath(), 0, 0, false);
    caption->setColor(colour);
    header->addChild(caption);
    // The progress row.
    auto progress = GUIFrame::create(getInnerWidth() - plusRoom, 0);
    progress->setLayout(kLayoutVertical, 0);
    progress->setLayoutAlign(kAlignCentred);
    progress->setAutoHeight(true);
    progress->setPadding(S(50.f), 0, S(50.f), S(20.f));
    auto bar = GUIProgressBar::createBookBig(static_cast<float>(progress->getInnerWidth()));
    bar->setPercent(mastery.percent, false);
    progress->addChild(bar);
    auto notice = buildClassNotice(getInnerWidth());
    // The rows receive the mastery points still missing and the current school rank, from which
    // they word their requirements.
    auto rows = buildSpellRows(getInnerWidth(), colour, mastery.span - mastery.progress, mastery.rank);
    frameA->addChild(progress);
    frameA->addChild(header);
    frameB->addChild(frameA);
    if (m_plusButton) frameB->addChild(m_plusButton);
    content->addChild(rows, 1.f);
    if (notice) content->addChild(notice);
    content->addChild(frameB);
    list->addItem(content);
    addChild(list);
    // New rows start with id 0. Page::setHighlightedSpell() would return early for an unchanged
    // id, so the remembered one is handed over directly.
    for (const auto& row : m_items) row->setHighlightedSpell(m_highlightedSpellId);
}

// Clears the button first, so each early return means that no purchase is offered. m_itemsToBuy
// and m_nextSchoolRank belong to the button and are to be read while m_plusButton is set.
void Page::makePlusButton(int progress, int span) {
    m_plusButton.reset();
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    const int capacity = m_dmgType->m_fields.getInt(kSchoolUpItemCapacity);
    // A capacity of 0 or less is turned away here because it is the divisor further down.
    if (!user || world->getSettings().m_fields.getDouble(kSettingsSurvival) > 0 ||
        m_dmgType->m_fields.getInt(kSchoolGrowUpItem) == 0 || capacity <= 0)
        return;
    const int attr = Utils::serverInt(user->getAttr(m_dmgType->m_fields.getString(kSchoolAttr)));
    const int rankByAttr = world->getSpellRankByAttr(attr);
    // Mastery may be bought up to one rank beyond what the level allows: equal ranks pass, a
    // higher rank by mastery does not.
    if (rankByAttr > world->getSpellRankByLevel(user->getLevel())) return;
    // At and beyond the last rank nothing is left to buy.
    const int items = Utils::serverInt(std::ceil((span - progress) / static_cast<double>(capacity)));
    if (items < 1) return;
    // The division is done in floating point and rounded up, since a part of an item cannot be
    // bought. A span of 500, a progress of 120 and a capacity of 50 give 7.6 and therefore 8
    // items; integer division would give 7 and fall short.
    m_itemsToBuy = items;
    m_nextSchoolRank = Utils::clampedInteger<int>(std::int64_t{rankByAttr} + 1);
    auto button = GUIFrameButton::createWithWidget(GUISprite::create("static/data/gui/userInfo/bigPlus.png"), "Green");
    // Keeps the button at least as wide as it is high.
    button->setWidth(std::max(button->getWidth(), button->getHeight()));
    // Makes this page the receiver of the button's events, which arrive in onWidgetEvent().
    button->setTarget(this, 0);
    m_plusButton = button;
}

void Page::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code == kUiClicked && m_plusButton && sender == m_plusButton.get()) askToRaise();
}

// Asks before buying. The school names an NPC item, whose template is then looked up in the global
// store; if either step finds nothing, no question appears.
void Page::askToRaise() {
    World* world = World::getInstance();
    const NpcItem* item = world->getNpcItem(m_dmgType->m_fields.getInt(kSchoolGrowUpItem));
    if (!item) return;
    const NpcItem* offer = world->findGlobalStoreItem(item->m_fields.getInt(NpcItem::kItemTplId), false);
    if (!offer) return;
    const int count = m_itemsToBuy;
    // Multiplied in 64 bits and clamped to int: a price of 30 for 8 items gives 240. The same
    // figure appears in the question and is compared with the balance later.
    const int cost = Utils::clampedInteger<int>(std::int64_t{offer->m_fields.getInt(NpcItem::kPrice)} * count);
    const bool real = offer->m_fields.getInt(NpcItem::kMoneyType) == world->getEnumValue("moneyType", "real");
    const std::string price = formatString(real ? "{real %s}" : "{money %s}", cost);
    const std::string question =
        formatString(localize("Повысить ступень магии до \"%s\" за %s?"),
                     m_dmgType->m_fields.getString(kSchoolTitle) + " " + Detail::getRomanNumeral(m_nextSchoolRank), price);
    // The answer may come after the book rebuilt its pages: it keeps what was asked, not the page.
    const int offerId = offer->m_fields.getInt(NpcItem::kId);
    auto confirm = [offerId, count, cost, real] {
        World* w = World::getInstance();
        // The offer and the user are fetched again at the moment of the answer; if either is gone,
        // the purchase is dropped silently.
        const NpcItem* again = w->getNpcItem(offerId);
        UserVO* user = w->getUserVO();
        if (!again || !user) return;
        // The balance is read now, not when the question was put, and from the currency the offer
        // is priced in. A balance equal to the cost is enough.
        const int balance = real ? user->getReal() : user->getMoney();
        if (balance < cost) {
            if (auto gui = w->getMainGUI())
                gui->showAlert(localize("Недостаточно денег"), localize("Недостаточно денег для прокачки мастерства"),
                               {GUIAlertButtonWithTag(nullptr, localize("Банк"), "Green", MainGUI::kOpenBankTag),
                                GUIAlertButtonWithTag(nullptr, localize("Закрыть"), "Red", 0)},
                               false, true, nullptr);
            return;
        }
        user->checkPurchaseLimit(*again, count, "");
    };
    if (auto gui = world->getMainGUI())
        gui->showAlert(localize("Мастерство"), question,
                       {GUIAlertButtonWithTag(confirm, localize("Да"), "Green", 0),
                        GUIAlertButtonWithTag(nullptr, localize("Нет"), "Red", 0)},
                       false, true, nullptr);
}

void Page::onPageHidden() {
    m_items.clear();
    removeAllChildren(true);
}

// Class codes work as bits, and a school holds the sum of those it serves. For a school with 6,
// class 2 gives 6 & 2 = 2 and no notice, while class 1 gives 0 and a notice. A school without a
// mastery attribute gets none. Returning null tells onPageShown() to add nothing.
std::shared_ptr<GUIFrame> Page::buildClassNotice(int width) {
    const UserVO* user = World::getInstance()->getUserVO();
    const int trend = user ? user->getTrend() : 0;
    const int trends = m_dmgType->m_fields.getInt(kSchoolTrends);
    if ((trends & trend) != 0 || m_dmgType->m_fields.getString(kSchoolAttr).empty()) return nullptr;
    World* world = World::getInstance();
    // The leading :: is needed because inside this namespace the plain name Trend means the
    // namespace, not the record type.
    const ::Trend* own = world->getTrend(trend);
    std::string t1;
    if (trend < 1 || !own)
        t1 = localize("На вас нет ни одной вещи, имеющей принадлежность к одному из трёх классов.");
    else
        t1 = formatString(localize("Ваш текущий класс: \"%s\"."), own->m_fields.getString(kTrendTitle));
    std::vector<std::string> classes;
    for (const auto& entry : world->getTrends())
        if ((entry.second.m_fields.getInt(kTrendCode) & trends) != 0)
            classes.push_back(entry.second.m_fields.getString(kTrendTitle));
    const std::string title = m_dmgType->m_fields.getString(kSchoolTitle);
    std::string t2;
    // There are sentences for one and for two classes; for other counts t2 stays empty and the
    // notice consists of the first sentence.
    if (classes.size() == 1)
        t2 = formatString(localize("Вы можете учить и улучшать заклинания школы \"%s\", но не можете их использовать, "
                                   "пока не смените класс на \"%s\"."),
                          title, classes[0]);
    else if (classes.size() == 2)
        t2 = formatString(localize("Вы можете учить и улучшать заклинания школы \"%s\", но не можете их использовать, "
                                   "пока не смените класс на \"%s\" или \"%s\"."),
                          title, classes[0], classes[1]);
    m_classNotice = "<b>{sys " + localize("Внимание") + ":, " + figureRed() + "}</b> " + t1 + " " + t2;
    auto frame = GUIFrame::create(width, 0);
    frame->setLayout(kLayoutVertical, 0);
    frame->setLayoutAlign(kAlignLeftTop);
    frame->setAutoHeight(true);
    frame->setPadding(S(50.f), S(20.f), S(50.f), S(10.f));
    frame->addChild(textView(frame->getInnerWidth(), m_classNotice, Gui::getNormalFontPath(), {65, 46, 32}));
    addSeparator(*frame, width, 0);
    return frame;
}

std::shared_ptr<GUIFrame> Page::buildSpellRows(int width, const cocos2d::ccColor3B& colour, int pointsToNext,
                                               int schoolRank) {
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    const std::string dragonAttr = world->getDragonformSettings().m_fields.getString(kDragonformAttr);
    // Selects which spells are collected: 0 while the user's dragonform attribute is not zero,
    // otherwise 1, also when there is no user.
    const int kind = user && Utils::serverInt(user->getAttr(dragonAttr)) != 0 ? 0 : 1;
    Detail::SchoolSpells spells;
    Detail::collectSchoolSpells(spells, *m_dmgType, kind);
    const std::vector<Detail::SpellListEntry> entries = Detail::buildSpellList(spells);
    auto rows = column(width, kAlignLeftTop);
    rows->setLayout(kLayoutVertical, S(10.f));
    int z = 0;
    // Goes through the list backwards, and z falls with it: 0, -1, -2 and so on, so a row gets a
    // lower value than the one added before it.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        auto row = std::make_shared<PageItem>(it->learned, it->next, colour, pointsToNext, schoolRank,
                                              rows->getInnerWidth(), 0);
        row->init();
        m_items.push_back(row);
        rows->addChild(row, static_cast<float>(z--));
        addSeparator(*row, rows->getInnerWidth(), 0);
    }
    return rows;
}

void Page::addSeparator(GUIFrame& block, int width, int columnPadding) {
    auto line = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", width, false);
    if (!line) return;
    // Taken out of the layout, so that the line uses no space in the block and keeps the position
    // set below.
    line->setLayoutIgnored(true);
    // Along the block's lower edge, across the content column (which has no padding of its own).
    line->setPosition(-columnPadding, 0, kAlignLeft | kAlignBottom);
    block.addChild(line);
}

void Page::setHighlightedSpell(int spellId) {
    if (spellId == m_highlightedSpellId) return;
    m_highlightedSpellId = spellId;
    // Reaches the rows that exist now; rows built later get the id at the end of onPageShown().
    for (const auto& row : m_items) row->setHighlightedSpell(spellId);
}

}  // namespace Trend
}  // namespace Book
}  // namespace Gui
