/*
 * Shows the details of one reputation, optionally narrowed to one rank, or a hint when no
 * reputation is set. setItem stores the new state and empties the list panel; updateHeader then
 * puts the fixed content block back, and updateRankInfo appends the rewards below it. That order
 * decides what stands where in the list. The description, extra frames, reward ids and packer are
 * pluggable: the short constructor fills them in for the reputations panel, the long one takes
 * them from the caller. The widgets exist only after init, so init must come before setItem.
 */
#include "modules/professions/reputations/ReputationInfo.h"

#include <algorithm>

#include <boost/range/adaptor/map.hpp>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/style/StylePresets.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/professions/reputations/ReputationItemPacker.h"
#include "modules/professions/reputations/ReputationTitlePanel.h"
#include "records/AmfContainers.h"
#include "records/ReputationRanks.h"
#include "world/World.h"

using Gui::Units::S;

namespace Gui {
namespace Reputations {

namespace {

constexpr PropertyBag::Field kInfoReputationId = 0;
constexpr PropertyBag::Field kInfoReputationTitle = 1;
constexpr PropertyBag::Field kInfoReputationDescription = 3;
constexpr PropertyBag::Field kInfoReputationIcon = 4;
constexpr PropertyBag::Field kInfoRankTitle = 1;
constexpr PropertyBag::Field kInfoRankDescription = 3;
constexpr PropertyBag::Field kInfoRankItems = 4;
constexpr PropertyBag::Field kInfoTypeId = 0;
constexpr PropertyBag::Field kInfoTypeTitle = 1;
constexpr PropertyBag::Field kInfoTypeOrder = 3;
constexpr PropertyBag::Field kInfoTypeRepId = 5;
const char* const kInfoLargeBold = "static/data/font/large_bold.fnt";
const char* const kInfoNormalFont = "static/data/font/normal.fnt";
const char* const kInfoCellBig = "static/data/gui/userInfo/cellBig.png";

const std::string& infoTextOf(const PropertyBag& bag, PropertyBag::Field field) {
    static const std::string empty;
    return bag.count(field) ? bag.getString(field) : empty;
}

std::shared_ptr<GUICustomRichTextView> infoRichText(int width) {
    auto view = GUICustomRichTextView::create(static_cast<float>(width), 0.f);
    RichTextStyle style;
    style.m_fontPath = kInfoNormalFont;
    style.m_color = getNamedColor("standart");
    view->pushStyle(style);
    return view;
}

}  // namespace

std::string descriptionOf(const Reputation& reputation) {
    return infoTextOf(reputation.m_fields, kInfoReputationDescription);
}

// The field is a map, of which only the values are passed on as item ids. A rank without the field
// yields an empty range.
IntRange rankItemIds(const ReputationRank& rank) {
    if (!rank.m_fields.count(kInfoRankItems)) return IntRange();
    return rank.m_fields.getIntMap<AmfLongMap<int>>(kInfoRankItems) | boost::adaptors::map_values;
}

// The main GUI is looked up at the moment of the click, not when the button is made, and the click
// does nothing if there is none. The type id is captured by value, so the button doesn't depend on
// the record it was made from.
std::shared_ptr<GUIFrame> createCollectionButton(const std::string& title, int collectionTypeId) {
    return Gui::Default::createLightGreenGradientActionButton(title, [collectionTypeId] {
        if (auto gui = World::getInstance()->getMainGUI()) gui->openCollections(collectionTypeId);
    });
}

// Delegates with no packer and no extra frames, because both need this object: the packer is made
// in the body below, and the source of extra frames is installed in init.
Info::Info(int width, int height, bool showHeader)
    : Info(width, height, showHeader, localize("Выберите нужную вам репутацию из списка репутаций в левом меню."),
           descriptionOf, {}, rankItemIds, nullptr) {
    m_reputationsPanel = true;
    m_packer = std::make_shared<ItemPacker>(this);
}

// Only stores its arguments. Size, layout and child widgets have to wait for init.
Info::Info(int width, int height, bool showHeader, std::string hintText, Description description,
           ExtraFrames extraFrames, RankItems rankItems, std::shared_ptr<ItemPackerBase> packer)
    : m_showHeader(showHeader),
      m_hintText(std::move(hintText)),
      m_description(std::move(description)),
      m_extraFrames(std::move(extraFrames)),
      m_rankItems(std::move(rankItems)),
      m_packer(std::move(packer)),
      m_width(width),
      m_height(height) {}

Info::~Info() {
    if (m_headerImage) m_headerImage->removeListener(GUISprite::kImageChangedEvent, this);
}

void Info::init() {
    InfoBase::init();
    // Installed before build, whose closing updateHeader may already ask for the extra frames.
    if (m_reputationsPanel) m_extraFrames = [this](int id) { return getCollectionButtons(id); };
    setSize(m_width, m_height);
    build();
}

// Meant to run once per panel: the collection types are appended to the index, so a second run
// would list each of them twice.
void Info::build() {
    World* world = World::getInstance();
    for (const auto& reputation : world->getReputations()) {
        // Creates an entry for every reputation, including those with no collection types. The
        // stored pointers refer to the world's own records and are good only as long as those stay
        // in place.
        auto& types = m_collectionTypesByReputation[reputation.first];
        for (const auto& type : world->getCollectionTypes())
            if (type.second.m_fields.getInt(kInfoTypeRepId) == reputation.first) types.push_back(&type.second);
        // Ascending by order value, with equal values left in the sequence the world lists them.
        // getCollectionButtons walks the result backwards, so orders 3, 1, 2 become 1, 2, 3 here
        // and 3, 2, 1 on screen.
        std::stable_sort(types.begin(), types.end(), [](const Template::CollectionType* a, const Template::CollectionType* b) {
            return a->m_fields.getInt(kInfoTypeOrder) < b->m_fields.getInt(kInfoTypeOrder);
        });
    }
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(20);
    m_hintFrame = GUIFrame::create(getInnerWidth(), getInnerHeight());
    m_hintFrame->setLayout(kLayoutVertical, 0);
    m_hintFrame->setLayoutAlign(3);
    m_hintFrame->setVisible(false);
    m_hintFrame->setPadding(S(80.f), S(80.f), S(80.f), S(48.f));
    auto hint = GUILabel::create(m_hintText, kInfoLargeBold, m_hintFrame->getInnerWidth(), 1, false);
    hint->setColor(getNamedColor("standart"));
    m_hintFrame->addChild(hint, 0.f, 0);

    m_listPanel = GUIListPanel::create(false, false);
    m_listPanel->setSize(getInnerWidth(), m_listPanel->getHeight());
    m_listPanel->setSpacing(S(8.f));
    m_listPanel->setLayoutAlign(17);
    // The content frame must have its width before the blocks below are created, as they take
    // their own widths from it.
    m_content = GUIFrame::create();
    m_content->setWidth(m_listPanel->getInnerWidth());
    m_content->setLayout(kLayoutVertical, 0);
    m_content->setLayoutAlign(20);
    m_content->setAutoHeight(true);
    m_header = createHeader();
    m_descriptionBlock = createDescription();
    m_extraBox = createExtraBox();
    m_rankBlock = createRankBlock();
    m_content->addChild(m_rankBlock, 0.f, 0);
    m_content->addChild(m_extraBox, 0.f, 0);
    m_content->addChild(m_descriptionBlock, 0.f, 0);
    // The qualified call runs GUIFrame's setPadding even if the panel has its own, which the next
    // call would pick. The two calls pass opposite offsets, so change them together.
    m_listPanel->GUIFrame::setPadding(0, -8, 0, 0);
    m_listPanel->setPadding(0, 8, 0, 0);
    m_listPanel->setLeadingEdgeWidgets(nullptr, nullptr);
    m_listPanel->setEndShadows(nullptr, nullptr);
    addChild(m_listPanel, 0.f, 0);
    addChild(m_header, 100.f, 0);
    // Done once the header is a child too, so that the list gets only the space the header leaves.
    Gui::fillRemainingSize(m_listPanel);
    addChild(m_hintFrame, 0.f, 0);
    m_listPanel->clear();
    updateHeader();
    updateRankInfo();
}

// Without a header an empty frame is returned, so m_header can be used unchecked after build.
// m_headerImage and m_headerTitle then stay null, which is why the other methods test them.
std::shared_ptr<GUIFrame> Info::createHeader() {
    if (!m_showHeader) return GUIFrame::create();
    auto header = createTitlePanel(getInnerWidth() - m_titleButtonsWidth);
    header->setLayout(kLayoutHorizontal, S(20.f));
    header->setLayoutAlign(6);
    header->setPadding(S(20.f), 0, S(20.f), S(12.f));
    const Reputation* reputation = m_range.getReputation();
    m_headerImage = GUILazySprite::create(reputation ? infoTextOf(reputation->m_fields, kInfoReputationIcon) : "", 0.f);
    m_headerImage->addListener(GUISprite::kImageChangedEvent, this);
    m_headerTitle = GUILabel::create("", kInfoLargeBold, 0, 0, false);
    m_headerTitle->setColor(cocos2d::ccColor3B{153, 0, 0});
    header->addChild(m_headerImage, 0.f, 0);
    header->addChild(m_headerTitle, 0.f, 0);
    return header;
}

// Fits the text already in the label, so callers set the title first. The header width comes first
// because the free width depends on it; setting the text with width 0 drops the earlier wrapping
// before the free width is measured and the text is wrapped to it.
void Info::fitHeaderTitle() {
    if (!m_headerTitle || !m_header) return;
    m_header->setWidth(getInnerWidth() - m_titleButtonsWidth);
    m_headerTitle->setText(m_headerTitle->getText(), 0, 0, false);
    m_headerTitle->setText(m_headerTitle->getText(), Gui::getRemainingWidth(m_headerTitle), 0, false);
}

void Info::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The title shares the header with the image, so its free width changes when another image is
    // set.
    if (eventId == GUISprite::kImageChangedEvent && m_headerImage && sender == m_headerImage.get()) fitHeaderTitle();
    InfoBase::onEvent(eventId, sender, params);
}

// Fills in the text of the current range, if there is one; updateHeader replaces it on each later
// change. Without a description function the text is empty.
std::shared_ptr<GUIFrame> Info::createDescription() {
    auto block = GUIFrame::create(m_content->getInnerWidth(), 0);
    block->setLayout(kLayoutVertical, 0);
    block->setLayoutAlign(20);
    block->setAutoHeight(true);
    block->setPadding(0, S(20.f), 0, S(20.f));
    m_descriptionText = infoRichText(block->getInnerWidth());
    const Reputation* reputation = m_range.getReputation();
    m_descriptionText->setText(reputation && m_description ? m_description(*reputation) : std::string());
    block->addChild(m_descriptionText, 0.f, 0);
    return block;
}

std::shared_ptr<GUIFrame> Info::createExtraBox() {
    auto box = GUIFrame::create();
    box->setLayout(kLayoutVertical, 0);
    box->setLayoutAlign(17);
    box->setAutoHeight(true);
    box->setWidth(m_content->getInnerWidth());
    return box;
}

std::shared_ptr<GUIFrame> Info::createRankBlock() {
    auto block = GUIFrame::create(m_content->getInnerWidth(), 0);
    block->setLayout(kLayoutVertical, S(20.f));
    block->setLayoutAlign(3);
    block->setAutoHeight(true);
    block->setPadding(0, S(20.f), 0, S(20.f));
    m_rankDescription = infoRichText(block->getInnerWidth());
    // Colour and percent are placeholders: updateRankInfo sets both for a chosen rank and hides
    // the whole block when the rank is 0.
    m_progressBar = GUIProgressBar::createHuge(static_cast<float>(block->getInnerWidth()), m_range.rankBarColor(0));
    m_progressBar->setPercent(0, true);
    m_statusText = infoRichText(block->getInnerWidth());
    block->addChild(m_rankDescription, 0.f, 0);
    block->addChild(m_progressBar, 0.f, 0);
    block->addChild(m_statusText, 0.f, 0);
    return block;
}

// The pointer serves as the identity of what is shown, and it is null when the range has no
// reputation.
const void* Info::getItemData() const {
    return m_range.getReputation();
}

// A rankId of 0 means that the reputation is shown without a chosen rank, and its rewards are then
// gathered from the ranks already reached. All fields are stored before any update, since the
// header's width depends on titleButtonsWidth.
void Info::setItem(const ReputationRange& range, int rankId, bool flag, int titleButtonsWidth) {
    m_range = range;
    m_rankId = rankId;
    m_flag = flag ? 1 : 0;
    m_titleButtonsWidth = titleButtonsWidth;
    // updateHeader adds m_content again on every call, so the panel has to be emptied first or the
    // old rewards would stay and the content would be added twice.
    m_listPanel->clear();
    updateHeader();
    updateRankInfo();
}

// Gives 0 before build has made the list panel; setScrollPosition does nothing in that state.
int Info::getScrollPosition() const {
    return m_listPanel ? m_listPanel->getScrollPosition() : 0;
}

void Info::setScrollPosition(int position) {
    if (m_listPanel) m_listPanel->scrollTo(position);
}

// Switches between two states: with a reputation the header and list are shown, without one only
// the hint. The rank block is hidden here but shown again only by updateRankInfo, which must
// therefore follow.
void Info::updateHeader() {
    const Reputation* reputation = m_range.getReputation();
    if (reputation) {
        m_hintFrame->setVisible(false);
        if (m_headerImage) m_headerImage->load(infoTextOf(reputation->m_fields, kInfoReputationIcon), 0.f);
        if (m_headerTitle) m_headerTitle->setText(infoTextOf(reputation->m_fields, kInfoReputationTitle));
        fitHeaderTitle();
        m_descriptionText->setText(m_description ? m_description(*reputation) : std::string());
        m_extraBox->removeAllChildren(true);
        std::vector<std::shared_ptr<GUIFrame>> frames;
        if (m_extraFrames) frames = m_extraFrames(reputation->m_fields.getInt(kInfoReputationId));
        // Two passes, because the widest frame must be known before any is resized. Frames 120,
        // 180 and 150 wide all end up at 180; null entries are skipped.
        int widest = 0;
        for (const auto& frame : frames)
            if (frame) widest = std::max(widest, frame->getWidth());
        for (const auto& frame : frames) {
            if (!frame) continue;
            // Automatic width is turned off first so that the common width set next is kept.
            frame->setAutoWidth(false);
            frame->setWidth(widest);
            m_extraBox->addChild(frame, 0.f, 0);
        }
        m_extraBox->setVisible(!frames.empty());
        m_header->setVisible(true);
        m_listPanel->setVisible(true);
    } else {
        m_header->setVisible(false);
        m_rankBlock->setVisible(false);
        if (m_headerImage) m_headerImage->load("", 0.f);
        if (m_headerTitle) m_headerTitle->setText("");
        fitHeaderTitle();
        m_descriptionText->setText("");
        m_extraBox->setVisible(false);
        m_listPanel->setVisible(false);
        m_hintFrame->setVisible(true);
    }
    // Needed in both branches, because the callers have just cleared the panel.
    m_listPanel->addItem(m_content);
}

// Value 150, threshold 600 and title "Friend" give "{sys 150/600 (Friend), colour}" after the
// localized lead-in, with the colour written as text. A threshold of 0 drops the slash part,
// leaving "150 (Friend)". The braces are markup for the rich text view that receives the string.
std::string Info::formatStatusText(int value, int threshold, const std::string& title,
                                   const cocos2d::ccColor3B& colour) {
    std::string shown = std::to_string(value);
    if (threshold != 0) shown += "/" + std::to_string(threshold);
    return localize("Ваша текущая репутация") + ": {sys " + shown + " (" + title + "), " +
           Utils::colorToString(Utils::colorToInt(colour), 2) + "}";
}

void Info::updateRankInfo() {
    // Stops here without a reputation, so neither a reward heading nor item cells are added to the
    // list.
    if (!m_range.hasReputation()) {
        m_statusText->setText("");
        m_rankBlock->setVisible(false);
        return;
    }
    if (m_rankId != 0) {
        // An id the world doesn't know gives null; the status then falls back to threshold 0 and
        // an empty title.
        const ReputationRank* rank = World::getInstance()->getReputationRank(m_rankId);
        m_statusText->setText(formatStatusText(m_range.getValue(),
                                               rank ? rank->m_fields.getInt(ReputationRank::kAttrValue) : 0,
                                               rank ? infoTextOf(rank->m_fields, kInfoRankTitle) : std::string(),
                                               m_range.rankTextColor(m_rankId)));
        // The bar starts out full and is lowered only for a rank that is neither passed nor
        // current. With a rank at 600, a value of 700 counts as reached; exactly 600 does not, as
        // the comparison is strict, but the bar still stays full if that rank is the current one.
        int percent = 100;
        const ReputationRank* current = m_range.currentRank();
        const bool reached = rank && rank->m_fields.getInt(ReputationRank::kAttrValue) < m_range.getValue();
        const bool isCurrent = current && current->m_fields.getInt(ReputationRank::kId) == m_rankId;
        if (!reached && !isCurrent) {
            const ReputationRank* previous = m_range.previousRank(m_rankId);
            // Progress towards the chosen rank is asked for by the id of the rank before it. The
            // first rank has none before it, so its own id is used.
            const int from = previous ? previous->m_fields.getInt(ReputationRank::kId) : m_rankId;
            percent = m_range.progressForRank(from);
        }
        m_progressBar->setFillColor(m_range.rankBarColor(m_rankId));
        m_progressBar->setPercent(percent, true);
        if (rank) m_rankDescription->setText(infoTextOf(rank->m_fields, kInfoRankDescription));
    }
    m_rankBlock->setVisible(m_rankId != 0);
    addRewards(m_rankId);
    // Only the last padding value changes; the other three are read back and kept. The rank block
    // has padding of its own, so the box gets the extra gap only while that block is hidden.
    m_extraBox->setPadding(m_extraBox->getPaddingLeft(), m_extraBox->getPaddingBottom(),
                           m_extraBox->getPaddingRight(), m_rankId != 0 ? 0 : S(20.f));
}

// A known rank gets its own title and its own items. Rank 0 and an id the world doesn't know both
// take the other path: the general heading and the rewards of the reached ranks.
void Info::addRewards(int rankId) {
    const ReputationRank* rank = rankId != 0 ? World::getInstance()->getReputationRank(rankId) : nullptr;
    auto heading = GUICustomRichTextView::create(static_cast<float>(m_listPanel->getItemWidth()), 0.f);
    RichTextStyle style;
    style.m_color = getNamedColor("standart");
    style.m_fontPath = "static/data/font/large.fnt";
    style.m_bold = true;
    style.m_hAlign = 2;
    heading->pushStyle(style);
    heading->setText(rank ? infoTextOf(rank->m_fields, kInfoRankTitle) : localize("Доступные награды"));
    m_listPanel->addItem(heading);
    if (rank) {
        if (m_packer && m_rankItems) m_packer->packItems(m_rankItems(*rank));
    } else {
        addReachedRewards();
    }
}

// Collects from the first rank up to, but not including, the next one: if the third rank is next,
// the items of the first two are gathered. An id listed by several ranks is kept each time.
// Without m_rankItems the packer still runs, on an empty range.
void Info::addReachedRewards() {
    std::vector<int> ids;
    if (m_rankItems)
        for (RankPosition it = m_range.begin(); it != m_range.nextRankPosition(); ++it)
            for (int id : m_rankItems(**it)) ids.push_back(id);
    if (m_packer) m_packer->packItems(IntRange(ids));
}

// Returns whether anything was added. The ids are filtered before the title is made, so a group
// with nothing left adds no lone title. An id of 0 is dropped, and an unset itemFilter lets the
// rest through.
bool Info::addItemCells(const std::string& title, const IntRange& ids) {
    std::vector<int> kept;
    for (int id : ids)
        if (id != 0 && (!itemFilter || itemFilter(id))) kept.push_back(id);
    if (kept.empty()) return false;
    if (!title.empty()) {
        auto label = GUILabel::create(title + ":", kInfoLargeBold, 0, 0, false);
        label->setColor(getNamedColor("standart"));
        m_listPanel->addItem(label);
    }
    std::shared_ptr<GUIFrame> row;
    for (int id : kept) {
        auto cell = GUIItemCell::create(kInfoCellBig, "reputations", Gui::getItemInfoOverlayPath());
        cell->setItemId(id, 0);
        // Closes the row when the next cell would not fit: at an item width of 400, a row of 350
        // and a cell of 90 make 440, so the cell starts a new row. A cell wider than the panel
        // still gets a row, because the test needs an existing one.
        if (row && row->getWidth() + cell->getWidth() > m_listPanel->getItemWidth()) {
            m_listPanel->addItem(row);
            row.reset();
        }
        if (!row) {
            row = GUIFrame::createAutoSized();
            row->setAutoHeight(true);
            row->setLayout(kLayoutHorizontal, S(8.f));
            row->setLayoutAlign(3);
        }
        row->addChild(cell, 0.f, 0);
    }
    // The loop adds a row only when another cell follows, so the last one is still pending here.
    // It can't be null, as kept is not empty.
    m_listPanel->addItem(row);
    return true;
}

// A reputation missing from the index and one without collection types both give an empty list, on
// which updateHeader hides the extra box. New buttons are made on each call.
std::vector<std::shared_ptr<GUIFrame>> Info::getCollectionButtons(int reputationId) const {
    std::vector<std::shared_ptr<GUIFrame>> buttons;
    auto it = m_collectionTypesByReputation.find(reputationId);
    if (it == m_collectionTypesByReputation.end()) return buttons;
    for (auto type = it->second.rbegin(); type != it->second.rend(); ++type)
        buttons.push_back(createCollectionButton(infoTextOf((*type)->m_fields, kInfoTypeTitle), (*type)->m_fields.getInt(kInfoTypeId)));
    return buttons;
}

}  // namespace Reputations
}  // namespace Gui
