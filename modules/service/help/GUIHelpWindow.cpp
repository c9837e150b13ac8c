/*
 * Shows the help as a list of parts with their chapters on the left and the text of the chosen
 * chapter on the right. The records come from the world's tables, filtered by owner and sorted,
 * and the widgets are built from copies of them. The widgets do not call each other: a choice
 * travels as a kHelpChapterChosen event with the chapter and part ids, on which the parts expand
 * or collapse, the chapter headers light up and the pane rebuilds itself. The window keeps the
 * last choice and announces it on opening, because freshly built widgets start collapsed and
 * empty.
 */
#include "modules/service/help/GUIHelpWindow.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/store/GUIAuctionButton.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// These are positions in a record's field list, and their meaning depends on the record type: 3 is
// the owner in chapters and sections but the picture in parts, and 4 is the caption in chapters
// but the text in sections. A constant must be used only with the type it is noted for.
constexpr PropertyBag::Field kHelpIdField = 0;
constexpr PropertyBag::Field kHelpTitleField = 1;
constexpr PropertyBag::Field kHelpOrderField = 2;
constexpr PropertyBag::Field kHelpOwnerField = 3;      // "helpPartId" / "helpChaptId"
constexpr PropertyBag::Field kHelpPictureField = 3;    // parts: "picture"
constexpr PropertyBag::Field kHelpCaptionField = 4;    // chapters: "caption"
constexpr PropertyBag::Field kHelpChapterText = 5;     // chapters: "description"
constexpr PropertyBag::Field kHelpIconField = 6;       // chapters: "icon"
constexpr PropertyBag::Field kHelpSectionText = 4;     // sections: "description"
// The header handlers below act on this code alone and pass other codes to GUIFrame.
constexpr int kHelpClickCode = 310;
constexpr std::uint32_t kHelpAlignLeftMiddle = 6;
constexpr std::uint32_t kHelpAlignInfo = 0x11;
constexpr const char* kHelpSeparatorImage = "static/data/gui/panels/defaultV.png";
constexpr const char* kHelpConnector = "static/data/gui/auction/auction_connecter.png";
constexpr const char* kHelpConnectorEnd = "static/data/gui/auction/auction_connecter_end.png";

// Returns copies of the records in display order, limited to one owner when byOwner is set. Parts
// must be asked for with byOwner false, because position 3 holds their picture and not an owner
// id. Record has to be named by the caller, while Table is deduced.
template <class Record, class Table>
std::vector<Record> helpSorted(const Table& table, int owner, bool byOwner) {
    std::vector<Record> out;
    for (const auto& entry : table)
        if (!byOwner || entry.second.m_fields.getInt(kHelpOwnerField) == owner) out.push_back(entry.second);
    // Sorts by order first and by id among equal orders, so the result does not depend on the
    // table. Records (order 2, id 5), (1, 9) and (1, 3) come out with the ids 3, 9, 5.
    std::stable_sort(out.begin(), out.end(), [](const Record& a, const Record& b) {
        const int orderA = a.m_fields.getInt(kHelpOrderField);
        const int orderB = b.m_fields.getInt(kHelpOrderField);
        if (orderA != orderB) return orderA < orderB;
        return a.m_fields.getInt(kHelpIdField) < b.m_fields.getInt(kHelpIdField);
    });
    return out;
}

// Reads an id from the event parameters and gives 0 when the key is absent or holds something
// other than an int. The window treats 0 as "nothing chosen".
int helpIntParam(const EventParams& params, const char* key) {
    const auto found = params.find(key);
    if (found == params.end()) return 0;
    // The pointer form of any_cast returns null on another type, where the value form would throw.
    const int* value = boost::any_cast<int>(&found->second);
    return value ? *value : 0;
}

std::shared_ptr<GUILabel> helpLabel(const std::string& text, const std::string& font) {
    auto label = GUILabel::create(text, font, 0, 0, false);
    label->setColor(Gui::getNamedColor("title"));
    return label;
}

std::shared_ptr<GUICustomRichTextView> helpText(const std::string& text, int width) {
    // Only the width is given; the height starts at 0 and follows the text through the auto
    // height.
    auto view = GUICustomRichTextView::create(static_cast<float>(width), 0.f);
    view->setAutoHeight(true);
    RichTextStyle style;
    style.m_fontPath = Gui::getLargeFontPath();
    style.m_color = Gui::getNamedColor("standart");
    view->pushStyle(style);
    view->setText(text);
    return view;
}

}  // namespace

namespace Help {

std::vector<HelpPart> sortedParts() {
    // The owner 0 is a filler here, as byOwner is false.
    return helpSorted<HelpPart>(World::getInstance()->getHelpParts(), 0, false);
}
std::vector<HelpChapter> chaptersOf(int partId) {
    // An id without chapters gives an empty vector, which the callers check before taking front().
    return helpSorted<HelpChapter>(World::getInstance()->getHelpChapters(), partId, true);
}
std::vector<HelpSection> sectionsOf(int chapterId) {
    return helpSorted<HelpSection>(World::getInstance()->getHelpSections(), chapterId, true);
}

}  // namespace Help

// ---- a part --------------------------------------------------------------------------------------

GUIHelpGroupItem::GUIHelpGroupItem(int width, const HelpPart& part) : GUIFrame(width, 0), m_part(part) {
    setTag(getPartId());
    setLayout(kLayoutVertical, S(4.f));
    setAutoHeight(true);
    m_container = GUIFrame::create(getInnerWidth(), 0);
    m_container->setAutoHeight(true);
    m_container->setLayout(kLayoutVertical, 0);
    // A part starts collapsed and opens on a chapter event with its id or on a click on its
    // header.
    m_container->setVisible(false);
    addChild(m_container);
    m_header = GUIAuctionButton::createWithIcon(getInnerWidth(), m_part.m_fields.getString(kHelpPictureField),
                                                m_part.m_fields.getString(kHelpTitleField), S(120.f),
                                                Gui::getNormalBoldFontPath(), std::string(), std::string());
    // Clicks on the header come back to onWidgetEvent() of this item.
    m_header->setTarget(this, 0);
    m_header->setLayout(kLayoutVertical, S(8.f));
    m_header->setLayoutAlign(kHelpAlignLeftMiddle);
    addChild(m_header);
    const std::vector<HelpChapter> chapters = Help::chaptersOf(getPartId());
    std::shared_ptr<GUIHelpSubgroupItem> last;
    // The chapters are built right away, even while the part is collapsed, so their headers follow
    // the chapter events from the start.
    for (const HelpChapter& chapter : chapters) {
        last = std::make_shared<GUIHelpSubgroupItem>(m_container->getInnerWidth(), chapter);
        last->init();
        // The number of children so far serves as the order: 0, 1, 2 and so on, which keeps the
        // sorted sequence.
        m_container->addChild(last, 0.f, static_cast<int>(m_container->getChildren().size()));
    }
    // Only the final chapter gets the end piece of the connector line. A part without chapters has
    // none to mark.
    if (last) last->setLast(true);
    // The model is given the bare pointer, so the destructor has to remove it again; otherwise a
    // later event would reach a destroyed item.
    Model::getInstance()->addListener(BusEvent::kHelpChapterChosen, this);
}

GUIHelpGroupItem::~GUIHelpGroupItem() {
    Model::getInstance()->removeListener(BusEvent::kHelpChapterChosen, this);
}

int GUIHelpGroupItem::getPartId() const { return m_part.m_fields.getInt(kHelpIdField); }

// Keeps the flag, the header's look and the container's visibility in step. The layout is updated
// last, since the item's height depends on whether the container shows.
void GUIHelpGroupItem::setExpanded(bool on) {
    m_expanded = on;
    m_header->setToggled(on);
    m_container->setVisible(on);
    updateLayout();
}

void GUIHelpGroupItem::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Each part compares the event's part with its own id, so choosing a chapter opens its part
    // and closes the others.
    if (eventId == BusEvent::kHelpChapterChosen) setExpanded(helpIntParam(params, "partId") == getPartId());
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIHelpGroupItem::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender && sender == m_header.get() && code == kHelpClickCode) {
        // A click on the header flips this part alone and announces nothing. Several parts can
        // thus stand open together until the next chapter choice closes all but one.
        setExpanded(!m_expanded);
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// ---- a chapter -----------------------------------------------------------------------------------

GUIHelpSubgroupItem::GUIHelpSubgroupItem(int width, const HelpChapter& chapter)
    : GUIFrame(width, 0), m_chapter(chapter) {
    setTag(getChapterId());
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, S(8.f));
    setLayoutAlign(kHelpAlignLeftMiddle);
    setPadding(S(16.f), 0, S(16.f), 0);
    // Both connector pictures are created at once and setLast() decides which of them shows. Until
    // it is called the item looks like one with further chapters below it.
    m_endConnector = GUISprite::create(kHelpConnectorEnd);
    m_endConnector->setVisible(false);
    m_connector = GUISprite::create(kHelpConnector);
    // Equal orders keep the adding order: the connector stands left of the header.
    addChild(m_endConnector, 0.f, 0);
    addChild(m_connector, 0.f, 0);
    // The header takes what the connector leaves: an inner width of 300 and a connector of 20 give
    // 276. The lower bound of 0 keeps a very narrow list from producing a negative width.
    const int headerWidth = std::max(0, getInnerWidth() - m_connector->getWidth() - 4);
    m_header = GUIAuctionButton::createWithIcon(headerWidth, m_chapter.m_fields.getString(kHelpIconField),
                                                m_chapter.m_fields.getString(kHelpTitleField), S(100.f),
                                                Gui::getNormalBoldFontPath(), std::string(), std::string());
    m_header->setTarget(this, 0);
    addChild(m_header, 0.f, 0);
    Model::getInstance()->addListener(BusEvent::kHelpChapterChosen, this);
}

GUIHelpSubgroupItem::~GUIHelpSubgroupItem() {
    Model::getInstance()->removeListener(BusEvent::kHelpChapterChosen, this);
}

int GUIHelpSubgroupItem::getChapterId() const { return m_chapter.m_fields.getInt(kHelpIdField); }

void GUIHelpSubgroupItem::setLast(bool last) {
    // Exactly one of the two connectors is visible after this call.
    m_connector->setVisible(!last);
    m_endConnector->setVisible(last);
}

void GUIHelpSubgroupItem::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kHelpChapterChosen)
        m_header->setToggled(helpIntParam(params, "chapterId") == getChapterId());
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIHelpSubgroupItem::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender && sender == m_header.get() && code == kHelpClickCode) {
        // The header lights up here already and does not wait for the event to come back.
        m_header->setToggled(true);
        // Both ids are needed: the parts match on partId, the chapter headers and the pane on
        // chapterId. The part comes from the chapter's own record, so this item needs no link to
        // the part that holds it.
        Model::getInstance()->post(BusEvent::kHelpChapterChosen,
                                   {{"chapterId", getChapterId()},
                                    {"partId", m_chapter.m_fields.getInt(kHelpOwnerField)}});
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// ---- the pane ------------------------------------------------------------------------------------

GUIHelpInfo::GUIHelpInfo() {
    setLayout(kLayoutVertical, 0);
    setPadding(S(16.f), 0, 0, 0);
    setLayoutAlign(kHelpAlignInfo);
    // The pane learns of a choice only through this event, whether it comes from a click or from
    // the window. The destructor takes the listener off again.
    Model::getInstance()->addListener(BusEvent::kHelpChapterChosen, this);
}

GUIHelpInfo::~GUIHelpInfo() {
    Model::getInstance()->removeListener(BusEvent::kHelpChapterChosen, this);
}

void GUIHelpInfo::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kHelpChapterChosen) showChapter(helpIntParam(params, "chapterId"));
    GUIFrame::onEvent(eventId, sender, params);
}

std::shared_ptr<GUIListPanel> GUIHelpInfo::getList() const {
    // The list is looked up among the direct children and not kept in a member, so no stale
    // pointer remains after showChapter() has removed the old one. The result is null while no
    // chapter is shown.
    for (const auto& child : getChildren())
        if (auto list = std::dynamic_pointer_cast<GUIListPanel>(child)) return list;
    return nullptr;
}

void GUIHelpInfo::showChapter(int chapterId) {
    // The same chapter again leaves the pane as it is, so a repeated announcement does not rebuild
    // the list the user is reading.
    if (chapterId == m_chapterId) return;
    m_chapterId = 0;
    removeAllChildren(true);
    m_chapterId = chapterId;
    const HelpChapter* chapter = World::getInstance()->getHelpChapter(chapterId);
    // An unknown id leaves the pane empty. The id is stored already, so asking for it again
    // returns at the check above.
    if (!chapter) return;
    auto list = GUIListPanel::create(false, false);
    list->setSize(getInnerWidth(), getInnerHeight());
    const int width = getInnerWidth();
    const PropertyBag& fields = chapter->m_fields;
    // Empty fields add no row, here and below, so a chapter without a caption shows no gap. The
    // order is title, caption and text, followed by the sections in their sorted order.
    if (const std::string& title = fields.getString(kHelpTitleField); !title.empty())
        list->addItem(helpLabel(title, Gui::getHugeBoldFontPath()));
    if (const std::string& caption = fields.getString(kHelpCaptionField); !caption.empty())
        list->addItem(helpLabel(caption, Gui::getLargeBoldFontPath()));
    if (const std::string& text = fields.getString(kHelpChapterText); !text.empty())
        list->addItem(helpText(text, width));
    for (const HelpSection& section : Help::sectionsOf(chapterId)) {
        if (const std::string& title = section.m_fields.getString(kHelpTitleField); !title.empty())
            list->addItem(helpLabel(title, Gui::getHugeBoldFontPath()));
        // A section keeps its text at position 4, where a chapter has its caption, hence the
        // separate constant.
        if (const std::string& text = section.m_fields.getString(kHelpSectionText); !text.empty())
            list->addItem(helpText(text, width));
    }
    addChild(list);
}

// ---- the window ----------------------------------------------------------------------------------

GUIHelpWindow::GUIHelpWindow() : RecordableWindow<GUIWindow2>("GUIHelpWindow", "helpInfo", 2, 0) {}

GUIHelpWindow::~GUIHelpWindow() {
    // Covers a window destroyed while still open; otherwise onClose() has removed the listener
    // before.
    Model::getInstance()->removeListener(BusEvent::kHelpChapterChosen, this);
}

void GUIHelpWindow::init() {
    RecordableWindow<GUIWindow2>::init();
    setSubtitle(localize(std::string("Справочник")));
    fitToScreen(2.0f);
    setLayout(kLayoutHorizontal, 0);
    setExclusive(true);

    // init() may run more than once. The widgets of an earlier run are taken out first, or the
    // window would hold two lists and two panes; on the first run the pointers are null and are
    // skipped.
    for (const std::shared_ptr<GUIWidget>& old : {std::shared_ptr<GUIWidget>(m_list), std::shared_ptr<GUIWidget>(m_info),
                                                 std::shared_ptr<GUIWidget>(m_separator)})
        if (old) removeChild(old, true);
    m_list.reset();
    m_info.reset();
    m_separator.reset();

    m_list = std::make_shared<GUIHelpList>();
    m_list->init();
    // Sized before the parts are built, because they take their width from getItemWidth() below.
    m_list->setSize(getInnerWidth() / 3, getInnerHeight());
    m_list->setSpacing(S(16.f));
    addChild(m_list);
    m_separator = GUISeparator::create(kHelpSeparatorImage, 0, true);
    addChild(m_separator);
    m_info = std::make_shared<GUIHelpInfo>();
    m_info->init();
    // The pane gets the rest after the list, the separator and the two gaps between the three
    // widgets. With an inner width of 900, a list of 300, a separator of 4 and no spacing, 596
    // remain. The list and the separator must therefore exist before this line.
    m_info->setSize(std::max(0, getInnerWidth() - 2 * getSpacing() - m_separator->getWidth() - m_list->getWidth()),
                    getInnerHeight());
    addChild(m_info);

    const std::vector<HelpPart> parts = Help::sortedParts();
    m_list->clear();
    for (const HelpPart& part : parts) {
        auto item = std::make_shared<GUIHelpGroupItem>(m_list->getItemWidth(), part);
        item->init();
        m_list->addItem(item);
    }
    // The first chapter of the first part is a default only. A choice made earlier, by
    // showChapter() or before a repeated init(), stays. Nothing is announced here; the new widgets
    // get the choice when onOpen() runs.
    if (!parts.empty() && m_chapterId == 0) {
        m_partId = parts.front().m_fields.getInt(kHelpIdField);
        const std::vector<HelpChapter> chapters = Help::chaptersOf(m_partId);
        if (!chapters.empty()) m_chapterId = chapters.front().m_fields.getInt(kHelpIdField);
    }
    updateLayout();
}

// Chooses by part, by chapter or by both, then shows the result. A value of 0 or less means "not
// given", so with neither the window comes up on its current choice.
void GUIHelpWindow::showChapter(int partId, int chapterId) {
    logCall("showChapter", arg(partId) + "," + arg(chapterId));
    // A part alone leads to its first chapter in display order.
    if (partId > 0) {
        m_partId = partId;
        const std::vector<HelpChapter> chapters = Help::chaptersOf(partId);
        if (!chapters.empty()) m_chapterId = chapters.front().m_fields.getInt(kHelpIdField);
    }
    if (chapterId > 0) {
        m_chapterId = chapterId;
        // The chapter decides over the part: for part 2 and a chapter that belongs to part 3, the
        // stored part is 3, so the list expands the part that really holds the chapter.
        if (const HelpChapter* chapter = World::getInstance()->getHelpChapter(chapterId))
            m_partId = chapter->m_fields.getInt(kHelpOwnerField);
    }
    // An open window shows the new choice at once.
    if (isOpen())
        announceChoice();
    else
        open();
}

void GUIHelpWindow::announceChoice() {
    // Sends the stored ids to the parts, the chapter headers and the pane. An open window hears
    // its own event too and merely stores the same values again.
    Model::getInstance()->dispatch(BusEvent::kHelpChapterChosen, {{"chapterId", m_chapterId}, {"partId", m_partId}});
}

void GUIHelpWindow::onOpen() {
    // The announcement comes from the stored ids, so the window does not have to be listening yet.
    // It brings the list and the pane to the current choice.
    announceChoice();
    Model::getInstance()->addListener(BusEvent::kHelpChapterChosen, this);
    RecordableWindow<GUIWindow2>::onOpen();
}

void GUIHelpWindow::onClose() {
    // Stops listening but keeps both ids, so the next opening returns to the chapter that was
    // shown last.
    Model::getInstance()->removeListener(BusEvent::kHelpChapterChosen, this);
    RecordableWindow<GUIWindow2>::onClose();
}

void GUIHelpWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kHelpChapterChosen) {
        // Takes over a choice made by a click in the list, which reaches the window only as this
        // event. Without it, reopening would go back to the earlier chapter.
        m_partId = helpIntParam(params, "partId");
        m_chapterId = helpIntParam(params, "chapterId");
    }
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}
