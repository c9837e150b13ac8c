/*
 * Builds the list of servers a player picks from before creating a character. rebuild() turns the
 * shard directory into items inside a scrolling list, and a click on an item goes through
 * selectItem(), which remembers the choice and marks it in the list. next() hands the chosen code
 * to the host and moves on to character creation. The list owns the items, the page keeps just a
 * weak reference to the chosen one, and the host is a plain pointer that may be null.
 */
#include "gui/GuiUnits.h"
#include "modules/login/pages/Shards.h"

#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/login/FrameBase.h"
#include "modules/login/LoginWidgets.h"

namespace Modules::Login::Page::Shards {

namespace {

// The colour is a name looked up through Gui::getNamedColor. The texts in the name row pass width
// 0, the description passes the item's inner width.
std::shared_ptr<GUILabel> createLabel(const std::string& text, const std::string& font, int width,
                                      const char* colour) {
    auto label = GUILabel::create(text, font, width, 0, false);
    label->setColor(Gui::getNamedColor(colour));
    return label;
}

}  // namespace

// ---- the item ---------------------------------------------------------------------------------------

ItemFrame::ItemFrame() : Gui::Button::ActionAdapter::Widget<GUIFrame>(nullptr) {}

std::shared_ptr<ItemFrame> ItemFrame::create(const Varnok::Shard::Description& shard, int width) {
    auto item = std::make_shared<ItemFrame>();
    item->build(shard, width);
    item->init();
    return item;
}

void ItemFrame::build(const Varnok::Shard::Description& shard, int width) {
    using Varnok::Shard::Description;
    m_code = shard.getString(Description::kCode);
    auto normal = Tileset::create(0, Gui::Default::getLightYellowShadowH74Tileset(), 8);
    auto selected =
        Tileset::create(1, "static/data/gui/tilesets/general/buttons/btn_light_green_pressed_h74_", 8);
    // The order counts: updateLook() fetches the plain face as decoration 0 and the green one as
    // decoration 1.
    addDecoration(normal);
    addDecoration(selected);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(0x14);
    setSize(width, normal->getBordersHeight());
    setPadding(Gui::Units::S(20.f), Gui::Units::S(10.f), Gui::Units::S(20.f), Gui::Units::S(10.f));

    // Made after the size and padding are set, because its width is the item's inner width.
    auto row = GUIFrame::create(getInnerWidth(), 0);
    row->setLayout(kLayoutHorizontal, Gui::Units::S(10.f));
    row->setLayoutAlign(0x14);
    row->setAutoHeight(true);
    row->addChild(
        createLabel(shard.getString(Description::kNick), "static/data/font/large_bold.fnt", 0, "red"));
    row->addChild(createLabel("(" + shard.getString(Description::kTitle) + ")", "static/data/font/large.fnt",
                              0, "standart"));
    auto filler = GUIFrame::create();
    row->addChild(filler);
    auto flags = createLanguageFlags(shard);
    flags->setPadding(0, 0, 0, Gui::Units::S(10.f));
    row->addChild(flags);
    // Stretched once the labels and flags are in the row, so that the filler takes what they leave
    // and pushes the flags to the far end.
    Gui::fillRemainingWidth(filler);

    // Vertical frames stack from the bottom up, so the description is added first to lie under the
    // name row.
    addChild(createLabel(shard.getString(Description::kDescription), "static/data/font/normal.fnt",
                         getInnerWidth(), "standart"));
    addChild(row);
    updateLook();
}

void ItemFrame::setSelected(bool on) {
    // The base stores the state first, since updateLook() reads it back through isSelected().
    GUIFrame::setSelected(on);
    updateLook();
}

void ItemFrame::setPressed(bool on) {
    GUIFrame::setPressed(on);
    updateLook();
}

void ItemFrame::updateLook() {
    // Either state is enough, so a selected item stays green when the press on it ends.
    const bool green = isSelected() || isPressed();
    if (auto normal = getDecoration(0)) normal->setVisible(!green);
    if (auto selected = getDecoration(1)) selected->setVisible(green);
}

// ---- the page ---------------------------------------------------------------------------------------

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Выберите сервер")) {}

void Frame::rebuild() {
    removeAllChildren(true);
    m_listPanel.reset();
    m_selectedItem.reset();
    setLayout(kLayoutVertical, Gui::Units::S(20.f));
    setLayoutAlign(0x14);
    const int inner = getInnerWidth();

    m_listPanel = GUIListPanel::create(false, false);
    m_listPanel->setSpacing(Gui::Units::S(20.f));
    Detail::FrameBase* host = m_host;
    ButtonSpec back{true, localize("Назад"),
                    [host] {
                        if (host) host->goBack();
                    },
                    false};
    ButtonSpec forward{true, localize("Далее"), [this] { next(); }, false};
    const ButtonBar bar = createButtonBar(inner, back, forward, false);
    addChild(bar.bar);
    addChild(createSeparator(inner));
    addChild(m_listPanel);
    // Needs the button bar and the separator already added, as the list gets the space they leave.
    Gui::fillRemainingSize(m_listPanel);

    const std::string current = m_host ? m_host->getShardCode() : std::string();
    const auto& shards = getShardList().getShards();
    for (auto entry = shards.rbegin(); entry != shards.rend(); ++entry) {
        auto item = ItemFrame::create(entry->second, inner);
        // The item holds its own action, so a shared pointer in the lambda would form a cycle and
        // keep the item alive for good.
        std::weak_ptr<ItemFrame> weak = item;
        item->setAction([this, weak] {
            if (auto self = weak.lock()) selectItem(self);
        });
        const bool isCurrent = item->getCode() == current;
        // The current shard goes in at 0 and the others at 1, so items inserted after it land
        // behind it and it keeps the first place.
        m_listPanel->insertItem(item, isCurrent ? 0 : 1);
        if (isCurrent) selectItem(item);
    }
}

void Frame::selectItem(const std::shared_ptr<ItemFrame>& item) {
    m_selectedItem = item;
    if (m_listPanel && item) m_listPanel->selectItem(item);
}

void Frame::next() {
    auto item = m_selectedItem.lock();
    // Without a choice, or after the chosen item is gone, the button does nothing.
    if (!item || !m_host) return;
    // The code is stored before the page is left. m_host is a member, so this page has to exist
    // until createCharacter() is called.
    m_host->setShardCode(item->getCode());
    m_host->goBack();
    m_host->goBack();
    m_host->createCharacter();
}

void Frame::relayout() {
    PageBase::relayout();
    // The list is null until the first rebuild(), as the constructor does not build the page.
    if (m_listPanel) Gui::fillRemainingSize(m_listPanel);
}

}  // namespace Modules::Login::Page::Shards
