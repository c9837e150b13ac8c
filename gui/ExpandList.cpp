#include "gui/ExpandList.h"

#include <algorithm>

#include "gui/GuiUnits.h"

#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"

namespace Gui::Expand {

namespace {

using Gui::Units::S;

const char* const kConnector = "static/data/gui/auction/auction_connecter.png";
const char* const kConnectorEnd = "static/data/gui/auction/auction_connecter_end.png";
constexpr std::uint32_t kLeftTop = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;

}  // namespace

int getRowHeight() {
    return S(140);
}

namespace Detail::Button {

Frame::Frame(std::function<void()> action, int width)
    : Gui::Button::ClickableTilesetButton(
          std::move(action), Gui::Default::getYellowGradientButtonTilesetRef(),
          Gui::Button::PressedLook(Gui::Default::getLightGreenButtonTilesetRef()),
          Gui::Button::WidthForm{width}) {}

Frame::~Frame() = default;

}  // namespace Detail::Button

namespace Item {

Frame::Frame(Observer* observer, std::shared_ptr<GUIWidget> content, int width)
    : Detail::Button::Frame([this] { report(); }, width),
      m_observer(observer),
      m_content(std::move(content)) {
    if (m_content) {
        // A taller content makes the row taller than the face.
        if (m_content->getHeight() > getInnerHeight()) setHeight(getHeight() + m_content->getHeight() - getInnerHeight());
        m_content->setSize(getInnerWidth(), getInnerHeight());
        addChild(m_content);
    }
}

Frame::~Frame() = default;

void Frame::report() {
    if (m_observer) m_observer->onItemClicked(std::static_pointer_cast<Frame>(getSharedPtr()));
}

}  // namespace Item

namespace GroupItem {

Frame::Frame(GroupItem::Observer* listObserver, int width, std::shared_ptr<GUIWidget> header)
    : m_listObserver(listObserver), m_header(std::move(header)) {
    setWidth(width);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kLeftTop);
    setAutoHeight(true);

    m_headerButton = std::make_shared<Detail::Button::Frame>([this] { toggle(); }, getInnerWidth());
    m_headerButton->init();
    if (m_header && m_header->getHeight() > m_headerButton->getInnerHeight())
        m_headerButton->setHeight(m_headerButton->getHeight() + m_header->getHeight() - m_headerButton->getInnerHeight());
    if (m_header) m_header->setSize(m_headerButton->getInnerWidth(), m_headerButton->getInnerHeight());

    m_body = GUIFrame::create();
    m_body->setWidth(getInnerWidth());
    m_body->setLayout(kLayoutHorizontal, 0);
    m_body->setLayoutAlign(kLeftTop);
    m_body->setAutoHeight(true);
    m_body->setVisible(false);

    m_connectors = GUIFrame::create();
    m_connectors->setPadding(S(16), 0, 0, 0);
    const auto measure = GUISprite::create(kConnector);
    m_connectors->setWidth(getPaddingLeft() + measure->getWidth());
    m_connectors->setLayout(kLayoutVertical, 0);
    m_connectors->setLayoutAlign(kLeftTop);
    m_connectors->setAutoHeight(true);

    m_rows = GUIFrame::create();
    m_rows->setLayout(kLayoutVertical, 0);
    m_rows->setLayoutAlign(kLeftTop);
    m_rows->setAutoHeight(true);

    m_body->addChild(m_connectors);
    m_body->addChild(m_rows);
    if (m_header) m_headerButton->addChild(m_header);
    addChild(m_body);
    addChild(m_headerButton);
    Gui::fillRemainingWidth(m_rows);
}

Frame::~Frame() {
    if (!m_rows) return;
    for (const auto& row : m_rows->getChildren())
        if (auto* item = dynamic_cast<Item::Frame*>(row.get())) item->setObserver(nullptr);
}

int Frame::addConnector() {
    std::shared_ptr<GUISprite> connector;
    if (m_rows->getChildCount() == 0) {
        m_body->setPadding(0, S(4), 0, S(4));
        connector = GUISprite::create(kConnectorEnd);
    } else {
        connector = GUISprite::create(kConnector);
    }
    m_connectors->addChild(connector, 0.f, 0);
    return connector->getHeight();
}

void Frame::addWidget(const std::shared_ptr<GUIWidget>& widget) {
    if (!widget) return;
    if (dynamic_cast<List::Frame*>(widget.get())) {
        m_rows->addChild(widget, 0.f, 0);
        return;
    }
    const int h = addConnector();
    if (h != 0) widget->setHeight(h);
    m_rows->addChild(widget, 0.f, 0);
}

void Frame::addItem(const std::shared_ptr<GUIWidget>& content) {
    const int h = addConnector();
    auto item = std::make_shared<Item::Frame>(this, content, m_rows->getInnerWidth());
    item->init();
    if (h != 0) {
        item->setAutoHeight(false);
        item->setHeight(std::max(h, item->getHeight()));
    }
    m_rows->addChild(item, 0.f, 0);
}

void Frame::setExpanded(bool expanded) {
    m_body->setVisible(expanded);
    updateLayout();
    if (m_body->isVisible()) {
        m_headerButton->setSelected(true);
        return;
    }
    m_headerButton->setSelected(false);
    if (m_selectedItem) {
        m_selectedItem->setSelected(false);
        m_selectedItem.reset();
    }
}

bool Frame::isExpanded() const {
    return m_body->isVisible();
}

std::shared_ptr<Item::Frame> Frame::getItemAt(int index) const {
    return std::dynamic_pointer_cast<Item::Frame>(m_rows->getChildAt(index));
}

std::shared_ptr<List::Frame> Frame::getListAt(int index) const {
    return std::dynamic_pointer_cast<List::Frame>(m_rows->getChildAt(index));
}

int Frame::getItemCount() const {
    return m_rows->getChildCount();
}

int Frame::getItemWidth() const {
    return m_rows->getInnerWidth();
}

void Frame::selectItem(const std::shared_ptr<Item::Frame>& item) {
    onItemClicked(item);
}

void Frame::onItemClicked(std::shared_ptr<Item::Frame> item) {
    if (m_selectedItem) m_selectedItem->setSelected(false);
    m_selectedItem = std::move(item);
    if (!m_selectedItem) return;
    m_selectedItem->setSelected(true);
    if (m_listObserver) m_listObserver->onItemSelected(m_selectedItem);
}

void Frame::toggle() {
    setExpanded(!isExpanded());
    if (m_listObserver) m_listObserver->onGroupToggled(std::static_pointer_cast<Frame>(getSharedPtr()));
}

}  // namespace GroupItem

namespace TitleItem {

Frame::Frame(int width, const std::string& text) {
    setWidth(width);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignTop);
    setAutoHeight(true);
    setPadding(S(20), S(20), S(20), S(20));
    m_label = GUILabel::create(text, "static/data/font/large_bold.fnt", getInnerWidth(), 1, false);
    m_label->setColor(Gui::getNamedColor("standart"));
    addChild(m_label);
}

Frame::~Frame() = default;

}  // namespace TitleItem

namespace List {

Frame::Frame(List::Observer* observer, int width, int height, bool plain) : m_observer(observer) {
    setSize(width, height);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kLeftTop);
    if (plain) {
        setAutoHeight(true);
        return;
    }
    m_panel = GUIListPanel::create(false, false);
    m_panel->setSize(getInnerWidth(), getInnerHeight());
    addChild(m_panel);
}

Frame::~Frame() {
    for (int i = 0, n = rowCount(); i < n; ++i)
        if (auto* group = dynamic_cast<GroupItem::Frame*>(rowAt(i).get())) group->setListObserver(nullptr);
}

int Frame::rowWidth() const {
    return m_panel ? m_panel->getInnerWidth() : getInnerWidth();
}

std::shared_ptr<GUIWidget> Frame::rowAt(int index) const {
    return m_panel ? m_panel->getItemAt(index) : getChildAt(index);
}

int Frame::rowCount() const {
    return m_panel ? m_panel->getItemCount() : getChildCount();
}

void Frame::appendRow(const std::shared_ptr<GUIWidget>& row) {
    if (m_panel)
        m_panel->addItem(row);
    else
        addChild(row, 0.f, getChildCount());
}

std::shared_ptr<GroupItem::Frame> Frame::addGroup(const std::shared_ptr<GUIWidget>& header) {
    auto group = std::make_shared<GroupItem::Frame>(this, rowWidth(), header);
    group->init();
    appendRow(group);
    return group;
}

std::shared_ptr<TitleItem::Frame> Frame::addTitle(const std::string& text) {
    auto title = std::make_shared<TitleItem::Frame>(rowWidth(), text);
    title->init();
    appendRow(title);
    return title;
}

void Frame::clear() {
    m_expandedGroup.reset();
    for (int i = 0, n = rowCount(); i < n; ++i)
        if (auto* group = dynamic_cast<GroupItem::Frame*>(rowAt(i).get())) group->setListObserver(nullptr);
    if (m_panel)
        m_panel->clear();
    else
        removeAllChildren(true);
}

void Frame::expandGroup(const std::shared_ptr<GroupItem::Frame>& group) {
    if (!group) return;
    group->expand();
    onGroupToggled(group);
}

std::shared_ptr<GroupItem::Frame> Frame::getGroupAt(int index) const {
    return std::dynamic_pointer_cast<GroupItem::Frame>(rowAt(index));
}

std::pair<int, int> Frame::getGroupRange() const {
    return {0, rowCount()};
}

void Frame::setListPadding(int left, int bottom, int right, int top) {
    if (m_panel)
        m_panel->setPadding(left, bottom, right, top);
    else
        setPadding(left, bottom, right, top);
}

void Frame::scrollToItem(const std::shared_ptr<GUIWidget>& item) {
    if (m_panel) m_panel->scrollToItem(item);
}

void Frame::removeTopShadow() {
    if (m_panel) m_panel->setLeadingEdgeWidgets(nullptr, nullptr);
}

void Frame::setSize(int width, int height) {
    GUIFrame::setSize(width, height);
    if (m_panel) Gui::fillRemainingSize(m_panel);
}

void Frame::onGroupToggled(std::shared_ptr<GroupItem::Frame> group) {
    if (!group) return;
    if (group->isExpanded() && m_expandedGroup && m_expandedGroup != group) {
        const std::shared_ptr<GroupItem::Frame> previous = m_expandedGroup;
        previous->collapse();
        if (m_observer) m_observer->onGroupToggled(previous);
    }
    m_expandedGroup = group->isExpanded() ? group : nullptr;
    if (m_observer) m_observer->onGroupToggled(group);
}

void Frame::onItemSelected(std::shared_ptr<Item::Frame> item) {
    if (m_observer) m_observer->onItemSelected(std::move(item));
}

}  // namespace List

}  // namespace Gui::Expand
