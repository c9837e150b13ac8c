/*
 * Builds the spell book page that lists the schools open to the player's class, for the hero or,
 * with the nephilim flag, for the nephilim. Page::build() ends in one of three ways: a message for
 * an empty book, a message with help buttons when no school fits, or a list with one clickable row
 * per school. A row computes its school's mastery and draws it as a header next to a line of spell
 * slots. Clicking a row asks the host window to open that school's own page. The page is rebuilt
 * on each showing.
 */
#include "modules/spellbook/book/TrendsPage.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/style/StylePresets.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/book/BookWindow.h"
#include "modules/spellbook/book/SchoolData.h"
#include "modules/spellbook/book/SchoolFields.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace Gui {
namespace Book {
namespace Trends {

using namespace Fields;

namespace {

constexpr std::uint32_t kAlignLeftTop = 0x14;
constexpr std::uint32_t kAlignCentred = 0x3;
constexpr std::uint32_t kAlignCentreTop = 0x11;
constexpr const char* kCellBackground = "static/data/gui/userInfo/cellBig.png";
constexpr const char* kArrowPicture = "static/data/gui/icons/bigArrowUp.png";
constexpr const char* kLockedCellPicture = "static/data/gui/book/bookLockedCellBg.png";
// The least number of slots in a row and also the divisor for their width.
constexpr int kMinSlots = 5;
// The row's cream face (the "panel_dark_yellow_" frame) under its titles and spell names.
const cocos2d::ccColor3B kRowFace{240, 225, 165};

// An unknown code gives an empty address rather than an error.
std::string urlOf(const std::string& code) {
    const Url* url = World::getInstance()->getUrl(code);
    return url ? url->m_fields.getString(kUrlUrl) : std::string();
}

void openInfo(const char* caption, const char* code) {
    MainGUI::openUrl(World::getInstance()->getMainGUI(), localize(caption), urlOf(code), false, true);
}

}  // namespace

// The string is a function static, so the returned reference stays valid after the call.
const std::string& getRowFrameTilesetPrefix() {
    static const std::string prefix = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
    return prefix;
}

// A free function without any state, so the button that uses it as its handler holds no reference
// to the page.
void openMagicInfo() {
    openInfo("Подробнее о магии", "info_magic");
}

void openClassInfo() {
    openInfo("Подробнее о классах", "info_class");
}

// ---- the row ----

PageItem::PageItem(const DmgType* school, int width, int height, bool nephilim)
    : GUIFrame(width, 0), m_nephilim(nephilim) {
    // The padding has to be set before the header and the slots are created, because both take
    // their width from getInnerWidth(). The base class is given a height of 0; the height
    // parameter serves as a minimum further down.
    setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    setLayout(kLayoutVertical, S(20.f));
    setLayoutAlign(kAlignLeftTop);
    setAutoHeight(true);
    addDecoration(Tileset::create(0, getRowFrameTilesetPrefix(), 8));
    // Without a school the row remains an empty decorated frame, and m_header and m_spellSlots
    // stay null.
    if (!school) return;
    // The school's colour, darkened in its hue where the row's light face would swallow it.
    const cocos2d::ccColor3B colour =
        Gui::readableOn(Utils::colorFromInt(Utils::parseColor(school->m_fields.getString(kSchoolColor))), kRowFace);
    const Detail::MasteryState mastery = Detail::computeMastery(*school);
    m_header = createHeader(*school, colour, mastery.rank, mastery.progress, mastery.span, mastery.percent);
    auto holder = createSpellSlots(*school, mastery.rank, colour);
    addChild(holder);
    addChild(m_header);
    // Stretches a row that came out lower than asked. With a height of 180 and content of 150 the
    // row is fixed at 180 and the slot holder takes the extra 30; content of 210 is left as it is.
    // Automatic height goes off on both frames first, as it would otherwise work against the set
    // sizes.
    if (getHeight() < height) {
        setAutoHeight(false);
        setHeight(height);
        holder->setAutoHeight(false);
        Gui::fillRemainingHeight(holder);
    }
}

PageItem::~PageItem() = default;

// Places the title at one end and the mastery figures at the other, with the progress bar centred
// over the space between them.
std::shared_ptr<GUIFrame> PageItem::createHeader(const DmgType& school, const cocos2d::ccColor3B& colour, int rank,
                                                 int progress, int span, int percent) {
    auto header = GUIFrame::create(getInnerWidth(), 0);
    header->setLayout(kLayoutHorizontal, 0);
    header->setLayoutAlign(kAlignLeftTop);
    header->setAutoHeight(true);
    header->setPadding(S(40.f), 0, S(40.f), 0);
    auto title = GUILabel::create(school.m_fields.getString(kSchoolTitle) + " " + Detail::getRomanNumeral(rank),
                                  Gui::getLargeBoldFontPath(), 0, 0, false);
    title->setColor(colour);
    auto bar = GUIProgressBar::createSmall(static_cast<float>(S(400.f)), cocos2d::ccColor3B{255, 153, 0});
    bar->setPercent(percent, false);
    auto mastery = GUILabel::create(
        formatString(localize("Мастерство: %s"), std::to_string(progress) + "/" + std::to_string(span)),
        Gui::getLargeBoldFontPath(), 0, 0, false);
    mastery->setColor(colour);
    auto spacer = GUIFrame::create();
    // The bar stays out of the horizontal layout, so it takes no width from the spacer and can be
    // centred by hand.
    bar->setLayoutIgnored(true);
    header->addChild(title);
    header->addChild(spacer);
    header->addChild(mastery);
    header->addChild(bar);
    // By now the labels have given the header its height. Fixing it here keeps the centre computed
    // on the next line valid.
    header->setAutoHeight(false);
    bar->setPosition(header->getWidth() / 2, header->getHeight() / 2, kAlignCentred);
    // The spacer takes all the width the two labels leave, which pushes the mastery figures to the
    // far end. It has to be a child of the header by then.
    Gui::fillRemainingWidth(spacer);
    return header;
}

// Creates m_spellSlots, which addSpellSlot() and addLockedSlot() append to, so the frame must
// exist before the loop. The returned holder centres the slots vertically when the constructor
// stretches it.
std::shared_ptr<GUIFrame> PageItem::createSpellSlots(const DmgType& school, int rank, const cocos2d::ccColor3B& colour) {
    Detail::SchoolSpells spells;
    // Picks the spell set: 2 for the nephilim, 1 for the hero.
    Detail::collectSchoolSpells(spells, school, m_nephilim ? 2 : 1);
    const std::vector<Detail::SpellListEntry> entries = Detail::buildSpellList(spells);
    auto holder = GUIFrame::create(getInnerWidth(), 0);
    holder->setLayout(kLayoutVertical, 0);
    holder->setLayoutAlign(kAlignCenterY | kAlignLeft);
    holder->setAutoHeight(true);
    m_spellSlots = GUIFrame::create(holder->getInnerWidth(), holder->getInnerHeight());
    m_spellSlots->setLayout(kLayoutHorizontal, 0);
    m_spellSlots->setLayoutAlign(kAlignLeftTop);
    m_spellSlots->setAutoHeight(true);
    const int slotWidth = m_spellSlots->getInnerWidth() / kMinSlots;
    int slots = 0;
    // Keeps the order of the list; an entry with nothing learned appears as a locked slot at its
    // own place, not at the end.
    for (const Detail::SpellListEntry& entry : entries) {
        if (entry.learned)
            addSpellSlot(slotWidth, entry.learned, entry.next, rank, colour);
        else
            addLockedSlot(slotWidth);
        ++slots;
    }
    // Fills the row up to five slots: three entries are followed by two locked ones, and five or
    // more by none.
    for (; slots < kMinSlots; ++slots) addLockedSlot(slotWidth);
    holder->addChild(m_spellSlots);
    return holder;
}

// Shows a learned spell with its name and, where the next rank is within reach, an arrow. The
// learned pointer must not be null, which createSpellSlots() ensures by its check.
void PageItem::addSpellSlot(int width, const Spell* learned, const Spell* next, int rank,
                            const cocos2d::ccColor3B& colour) {
    World* world = World::getInstance();
    bool arrow = false;
    // The arrow needs both the school rank and the player's level. With school rank 3 and a next
    // rank of 3 that asks for level 7, a player of level 7 gets it and one of level 6 does not. A
    // rank without a record gives no arrow. The cost of the spell plays no part.
    if (next && rank >= next->m_fields.getInt(kSpellRank)) {
        const SpellRank* record = world->getSpellRank(next->m_fields.getInt(kSpellRank));
        const UserVO* user = world->getUserVO();
        arrow = record && user && user->getLevel() >= record->m_fields.getInt(kRankLevel);
    }
    auto column = GUIFrame::create(width, 0);
    column->setLayout(kLayoutVertical, S(8.f));
    column->setLayoutAlign(kAlignCentreTop);
    column->setAutoHeight(true);
    column->setPadding(S(40.f), 0, S(40.f), 0);
    auto cellFrame = GUIFrame::create();
    cellFrame->setLayout(kLayoutVertical, 0);
    cellFrame->setLayoutAlign(kAlignLeftTop);
    cellFrame->setAutoWidth(true);
    cellFrame->setAutoHeight(true);
    auto cell = std::make_shared<Detail::CheckedItemCell>(learned, kCellBackground);
    cell->init();
    // Takes away the cell's event target; opening the school is handled by the clickable row
    // around it.
    cell->setTarget(nullptr, 0);
    cellFrame->addChild(cell);
    if (arrow) {
        auto sprite = GUILazySprite::create(kArrowPicture, 0.f);
        sprite->setLayoutIgnored(true);
        // The position depends on the frame's width, which comes from the cell, so the cell has to
        // be added first.
        sprite->setPosition(cellFrame->getInnerWidth() - S(10.f), S(10.f), kAlignRight | kAlignBottom);
        cellFrame->addChild(sprite);
    }
    // Starts with two lines of text and receives the item's name after the column has been put
    // together. An unknown template leaves the title empty.
    auto title = GUILabel::create("0\n0", Gui::getNormalBoldFontPath(), column->getInnerWidth(), 1, false);
    title->setColor(colour);
    column->addChild(title);
    column->addChild(cellFrame);
    const ItemTpl* tpl = world->getItemTpl(learned->m_fields.getInt(kSpellItemTplId));
    title->setText(tpl ? tpl->m_fields.getString(kItemTplTitle) : std::string());
    m_spellSlots->addChild(column);
}

void PageItem::addLockedSlot(int width) {
    auto slot = GUIFrame::create(width, 0);
    slot->setLayout(kLayoutVertical, 0);
    slot->setLayoutAlign(kAlignCentreTop);
    slot->setAutoHeight(true);
    slot->addChild(GUILazySprite::create(kLockedCellPicture, 0.f));
    m_spellSlots->addChild(slot);
}

// ---- the page ----

Page::Page(Detail::WindowBase* window, bool nephilim)
    : GUIPropertyPage(nephilim ? "static/data/gui/icons/newBookIcons.png" : "static/data/gui/icons/tabBookAll.png",
                      std::string(), nullptr),
      m_host(window),
      m_nephilim(nephilim) {}

Page::~Page() = default;

// Drops the results of the last showing before building. The links and the message have to be
// cleared here because build() does not set them on all of its paths.
void Page::onPageShown() {
    removeAllChildren(true);
    m_rows.clear();
    m_infoLinks.reset();
    m_message.clear();
    build();
}

// Returns pointers into the world's own records, which the rows and their click handlers go on
// using; nothing is copied.
std::vector<const DmgType*> Page::collectSchools() const {
    const UserVO* user = World::getInstance()->getUserVO();
    int trend = user ? user->getTrend() : 0;
    // The nephilim's page goes by the class of the dragonform if one is set and falls back to the
    // hero's class when it is 0.
    if (m_nephilim && user && user->getDragonformTrend() != 0) trend = user->getDragonformTrend();
    std::vector<const DmgType*> schools;
    for (const auto& entry : World::getInstance()->getDmgTypes())
        if (Detail::isVisibleSchool(entry.second) && Detail::servesTrend(entry.second, trend))
            schools.push_back(&entry.second);
    // Sorted by the school's code, so the order of rows does not depend on the order of the
    // container.
    std::sort(schools.begin(), schools.end(), [](const DmgType* a, const DmgType* b) {
        return a->m_fields.getInt(kSchoolCode) < b->m_fields.getInt(kSchoolCode);
    });
    return schools;
}

std::shared_ptr<GUIFrame> Page::createBody() {
    auto body = GUIFrame::create(getInnerWidth(), getInnerHeight());
    body->setLayout(kLayoutVertical, S(20.f));
    body->setLayoutAlign(kAlignCentred);
    body->setPadding(S(100.f), 0, S(100.f), 0);
    return body;
}

std::shared_ptr<GUICustomRichTextView> Page::createMessageView(int width) {
    auto view = GUICustomRichTextView::create(static_cast<float>(width), 0.f);
    RichTextStyle style(false, cocos2d::ccColor3B{72, 45, 23}, Gui::getLargeFontPath());
    style.m_vAlign = 2;
    view->pushStyle(style);
    return view;
}

std::shared_ptr<GUIListPanel> Page::createSchoolList() {
    auto list = GUIListPanel::create(false, false);
    list->setSize(getInnerWidth(), getInnerHeight());
    list->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    list->setSpacing(S(10.f));
    return list;
}

std::shared_ptr<GUIFrame> Page::createInfoLinks() {
    auto links = GUIFrame::create();
    links->setLayout(kLayoutVertical, 0);
    links->setLayoutAlign(kAlignLeftTop);
    links->setAutoWidth(true);
    links->setAutoHeight(true);
    auto classes = Gui::Default::createLightGreenGradientActionButton(localize("Подробнее о классах"), openClassInfo);
    auto magic = Gui::Default::createLightGreenGradientActionButton(localize("Подробнее о магии"), openMagicInfo);
    // Both buttons get the width of the wider one, measured while their automatic width is still
    // on. With captions of 180 and 220 both end up at 220.
    const int width = std::max(classes->getWidth(), magic->getWidth());
    for (const auto& button : {classes, magic}) {
        button->setAutoWidth(false);
        button->setWidth(width);
    }
    links->addChild(magic);
    links->addChild(classes);
    return links;
}

// Needs m_messageView, so build() creates the view before any message is set. The copy in
// m_message keeps the text apart from the view.
void Page::setMessage(const std::string& text) {
    m_message = text;
    m_messageView->setText(text);
}

void Page::build() {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignLeftTop);
    // The host window may be null; the page is then built without setting a title.
    if (m_host)
        m_host->setPageTitle(m_nephilim ? localize("Список доступных (классовых) заклинаний нефилима")
                                        : localize("Список доступных (классовых) заклинаний героя"),
                             urlOf("info_magic"));
    m_body = createBody();
    m_messageView = createMessageView(m_body->getInnerWidth());
    m_schoolList = createSchoolList();
    const UserVO* user = World::getInstance()->getUserVO();
    // Checked before the schools: a player with an empty book is sent to the mentor, whatever
    // class the equipment gives.
    if (!user || user->getBook().empty()) {
        setMessage(localize("Чтобы выучить первые заклинания, поговорите с вашим наставником в Академии Войны."));
        m_body->addChild(m_messageView);
        addChild(m_body);
        return;
    }
    const std::vector<const DmgType*> schools = collectSchools();
    // The return in this branch also protects the row height below, which divides by the number of
    // schools.
    if (schools.empty()) {
        setMessage(localize("Для использования заклинаний на вас должна быть надета хотя бы одна вещь, имеющая "
                            "принадлежность к одному из трех классов."));
        m_infoLinks = createInfoLinks();
        m_body->addChild(m_infoLinks);
        m_body->addChild(m_messageView);
        addChild(m_body);
        return;
    }
    const int rowWidth = m_schoolList->getInnerWidth() - S(16.f) - S(16.f);
    const int n = static_cast<int>(schools.size());
    // Shares the list's height equally after taking off the gaps between rows. A usable height of
    // 620 with a spacing of 10 and three schools gives (620 - 20) / 3 = 200. It is a minimum, so a
    // row with taller content may exceed it.
    const int rowHeight = (m_schoolList->getUsableHeight() - (n - 1) * m_schoolList->getSpacing()) / n;
    // Goes from the highest code to the lowest, the reverse of the sorted order.
    for (auto it = schools.rbegin(); it != schools.rend(); ++it) {
        // Host and school are copied into local pointers so that the click handler does not
        // capture the page itself.
        Detail::WindowBase* host = m_host;
        const DmgType* school = *it;
        auto row = std::make_shared<ClickablePageItem>(
            [host, school] {
                if (host) host->selectSchoolPage(school);
            },
            school, rowWidth, rowHeight, m_nephilim);
        row->init();
        m_schoolList->addItem(row);
        m_rows.push_back(row);
    }
    // While the window has target spells the list is built but not attached: m_rows is filled, yet
    // the page does not show them.
    if (!m_host || !m_host->hasTargetSpells()) addChild(m_schoolList);
}

}  // namespace Trends
}  // namespace Book
}  // namespace Gui
