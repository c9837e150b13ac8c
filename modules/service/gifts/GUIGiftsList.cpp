/*
 * Groups the offered gift templates by type, sorts each group and shows one group as a grid of
 * cells. The catalogue has to be built before a type is shown, because showing a type only looks
 * it up there. Each cell carries its template id as its tag, and selection, press handling and the
 * posted event all rely on that tag. A press goes from the cell to the list, which marks the cell
 * and then posts the choice through Model; the message that the choice was cleared comes back the
 * same way.
 */
#include "modules/service/gifts/GUIGiftsList.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "records/ItemClassRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// "giftTpls" fields.
constexpr PropertyBag::Field kListTplId = 0;
constexpr PropertyBag::Field kListTplTitle = 1;
constexpr PropertyBag::Field kListTplType = 2;
constexpr PropertyBag::Field kListTplPicture = 4;
constexpr PropertyBag::Field kListTplQuality = 5;
constexpr PropertyBag::Field kListTplPrice = 6;
constexpr PropertyBag::Field kListTplMoneyType = 7;
constexpr PropertyBag::Field kListTplPersonal = 8;
constexpr PropertyBag::Field kListTplForClan = 9;
constexpr PropertyBag::Field kListTplValidity = 10;
constexpr PropertyBag::Field kListTplDenyAnonym = 13;
// "giftTypes" fields.
constexpr PropertyBag::Field kListTypeId = 0;

constexpr std::uint32_t kListCellAlign = GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY;       // 6
constexpr std::uint32_t kListRowAlign = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;         // 0x24
constexpr std::uint32_t kListCheckAlign = GUIWidget::kAlignRight | GUIWidget::kAlignCenterY;     // 10
constexpr const char* kListCellBackground = "static/data/gui/panels/panel_light_yellow";
constexpr const char* kListCheckMarkImage = "static/data/gui/greenCheckCircle.png";
// The background is created with this key and looked up by it again when the cell is selected or
// pressed, so both places must use the same value.
constexpr int kListBackgroundKey = 0;
// The cell's face as drawn unselected (its light yellow panel at half opacity on the window): the
// quality's colour of a title is darkened in its hue where this face would swallow it.
constexpr cocos2d::ccColor3B kListCellFace{228, 211, 160};
constexpr int kListPressCode = 310;

// An absent field reads as 0, so a template without a price is shown as free and one without a
// quality sorts after those with a positive quality.
int giftIntField(const PropertyBag& bag, PropertyBag::Field field) { return bag.count(field) ? bag.getInt(field) : 0; }
bool giftFlagField(const PropertyBag& bag, PropertyBag::Field field) { return bag.count(field) && bag.getBool(field); }

}  // namespace

namespace Gifts {

int tplId(const GiftTpl& gift) { return giftIntField(gift.m_fields, kListTplId); }
int tplType(const GiftTpl& gift) { return giftIntField(gift.m_fields, kListTplType); }
int tplPrice(const GiftTpl& gift) { return giftIntField(gift.m_fields, kListTplPrice); }
int tplMoneyType(const GiftTpl& gift) { return giftIntField(gift.m_fields, kListTplMoneyType); }
const std::string& tplTitle(const GiftTpl& gift) { return gift.m_fields.getString(kListTplTitle); }
bool tplForClan(const GiftTpl& gift) { return giftFlagField(gift.m_fields, kListTplForClan); }
bool tplDenyAnonym(const GiftTpl& gift) { return giftFlagField(gift.m_fields, kListTplDenyAnonym); }

// A personal gift needs a loaded user to check against; while there is none it counts as not
// offered, whereas other gifts pass without looking at the user.
bool isOffered(const GiftTpl& gift) {
    if (!giftFlagField(gift.m_fields, kListTplPersonal)) return true;
    const UserVO* user = World::getInstance()->getUserVO();
    return user && user->isGiftAvailable(tplId(gift));
}

// Quality outweighs price: quality 3 at price 10 comes before quality 2 at price 500. For two
// gifts equal in all three keys it returns false both ways, as std::list::sort requires of its
// comparison.
bool giftBefore(const GiftTpl& a, const GiftTpl& b) {
    const int qualityA = giftIntField(a.m_fields, kListTplQuality);
    const int qualityB = giftIntField(b.m_fields, kListTplQuality);
    if (qualityA != qualityB) return qualityA > qualityB;
    const int priceA = tplPrice(a);
    const int priceB = tplPrice(b);
    if (priceA != priceB) return priceA > priceB;
    // Byte order of the UTF-8 text; on a common prefix the shorter title first.
    const std::string& titleA = tplTitle(a);
    const std::string& titleB = tplTitle(b);
    return std::lexicographical_compare(titleA.begin(), titleA.end(), titleB.begin(), titleB.end(),
                                        [](char x, char y) {
                                            // Plain char may be signed, and then the bytes of
                                            // non-ASCII letters would be negative and sort before
                                            // Latin ones. The byte 0xD0 is 208 here, after 'A' at
                                            // 65, but would be -48 as a signed char.
                                            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                                        });
}

}  // namespace Gifts

// ---- the cell -----------------------------------------------------------------------------------

GUIGiftsRoomCell::GUIGiftsRoomCell(int width) : GUIFrame(width, S(200.f)) {
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kListCellAlign);
    setPadding(S(16.f), 0, S(16.f), 0);
    if (auto background = Tileset::create(kListBackgroundKey, kListCellBackground, 8)) addDecoration(background);
}

GUIGiftsRoomCell::~GUIGiftsRoomCell() { m_checkMark.reset(); }

// Rebuilds the whole content, so a cell can be given another template later. The new check mark
// starts hidden whatever was selected before; the caller has to select the cell again if it should
// stay marked.
void GUIGiftsRoomCell::setGift(const GiftTpl& gift, float loadDelay) {
    removeAllChildren(true);
    m_checkMark.reset();
    // The list compares this tag in selectGift and sends it as "giftId" on a press.
    setTag(Gifts::tplId(gift));
    World* world = World::getInstance();

    auto picture = GUILazySprite::create(std::string(), 0.f);
    picture->load(gift.m_fields.getString(kListTplPicture), loadDelay);
    addChild(picture);

    // The text column gets the inner width less S(140); the lower bound of 0 keeps a very narrow
    // cell from asking for a negative width.
    auto column = GUIFrame::create(std::max(0, getInnerWidth() - S(140.f)), getInnerHeight());
    column->setLayout(kLayoutVertical, S(4.f));
    column->setLayoutAlign(kListCellAlign);
    column->setPadding(S(8.f), 0, 0, 0);
    const int price = Gifts::tplPrice(gift);
    // A vertical frame stacks upwards from its first child: the price lies at the bottom, the
    // title on top.
    std::vector<std::shared_ptr<GUIWidget>> rows;
    // Exactly one of the two widgets becomes the first row, so the column has the same three rows
    // for paid and free gifts.
    if (price != 0) {
        auto money = GUIMoney::create(true, false, nullptr);
        if (Gifts::tplMoneyType(gift) == world->getEnumValue("moneyType", "real"))
            money->setReal(price);
        else
            money->setMoney(price, true);
        // The figures' light colours read on their dark plate, not on the cell's light face.
        money->addPlate();
        rows.push_back(money);
    } else {
        auto free = GUILabel::create(localize("бесплатно"), Gui::getNormalBoldFontPath(), 0, 0, false);
        free->setColor(Gui::getNamedColor("green"));
        rows.push_back(free);
    }
    auto validity = GUICustomRichTextView::create(static_cast<float>(column->getInnerWidth()), 0.f);
    // The style is a copy of the current one with only the colour changed, and it is pushed before
    // the text is set so that the text is built with it.
    RichTextStyle style = validity->currentStyle();
    style.m_color = Gui::getNamedColor("title");
    validity->pushStyle(style);
    validity->setText(localize("Срок годности") + ": <b>" +
                      Utils::formatDuration(giftIntField(gift.m_fields, kListTplValidity), false, 2) + "</b>");
    rows.push_back(validity);
    auto title = GUILabel::create(Gifts::tplTitle(gift), Gui::getNormalBoldFontPath(), column->getInnerWidth(), 0,
                                  false);
    title->setLineSpacing(S(-4.f));
    // Without a quality record the title is in "standart": the label's own white does not read on
    // the cell's light face.
    const Quality* quality = world->getQuality(giftIntField(gift.m_fields, kListTplQuality));
    title->setColor(quality ? Gui::readableOn(Utils::colorFromInt(quality->getColor().value), kListCellFace)
                            : Gui::getNamedColor("standart"));
    rows.push_back(title);
    for (const auto& row : rows) column->addChild(row);
    column->updateLayout();
    addChild(column);

    m_checkMark = GUISprite::create(kListCheckMarkImage);
    m_checkMark->setVisible(false);
    // Outside the layout the mark takes no room beside the picture and the column, so showing or
    // hiding it moves nothing; its place near the right edge is set by hand instead.
    m_checkMark->setLayoutIgnored(true);
    m_checkMark->setPosition(getWidth() - S(16.f), getHeight() / 2, kListCheckAlign);
    addChild(m_checkMark);
    updateLayout();
}

// A cell that has not been given a gift yet has no check mark, hence the test. The background goes
// from about half opacity (128 of 255) to full when selected.
void GUIGiftsRoomCell::setSelected(bool on) {
    GUIFrame::setSelected(on);
    if (m_checkMark) m_checkMark->setVisible(on);
    if (auto background = std::dynamic_pointer_cast<Tileset>(getDecoration(kListBackgroundKey)))
        background->setOpacity(on ? 255 : 128, false);
}

// Pressing changes the background's colour while selection changes its opacity, so a selected cell
// can show both at once. White restores the image's own colours.
void GUIGiftsRoomCell::setPressed(bool on) {
    GUIFrame::setPressed(on);
    if (auto background = std::dynamic_pointer_cast<Tileset>(getDecoration(kListBackgroundKey)))
        background->setColor(on ? cocos2d::ccColor3B{192, 192, 192} : cocos2d::ccColor3B{255, 255, 255});
}

// ---- the list -----------------------------------------------------------------------------------

GUIGiftsList::GUIGiftsList(int width, int height) : GUIFrame(width, height) {
    // A list narrower than one column still shows its gifts, one per row.
    m_columns = std::max(1, width / std::max(1, S(kColumnWidth)));
}

// Model was given a bare pointer to this list, so the listener must be removed before the object
// is gone, or a later event would reach a destroyed list.
GUIGiftsList::~GUIGiftsList() {
    Model::getInstance()->removeListener(BusEvent::kGiftChoiceCleared, this);
    m_cells.clear();
    m_giftsByType.clear();
}

// A filled catalogue is kept for the life of the list. A build that found no offered gift leaves
// the map empty, so the next call tries again.
void GUIGiftsList::buildCatalogue() {
    if (!m_giftsByType.empty()) return;
    World* world = World::getInstance();
    for (const auto& typeEntry : world->getGiftTypes()) {
        const int typeId = giftIntField(typeEntry.second.m_fields, kListTypeId);
        for (const auto& tplEntry : world->getGiftTpls()) {
            const GiftTpl& gift = tplEntry.second;
            // The map entry is created only on a match, so a type without offered gifts has no
            // entry, and a template whose type has no record is left out.
            if (Gifts::tplType(gift) == typeId && Gifts::isOffered(gift)) m_giftsByType[typeId].push_back(gift);
        }
    }
    for (auto& entry : m_giftsByType) entry.second.sort(Gifts::giftBefore);  // list::sort is stable
}

// Starts from an empty list each time. A type missing from the catalogue leaves the list empty but
// still listening.
void GUIGiftsList::showType(int giftTypeId) {
    clear();
    // A lookup with find adds nothing to the map; an empty entry made by operator[] would make
    // buildCatalogue believe its work was done.
    const auto found = m_giftsByType.find(giftTypeId);
    if (found != m_giftsByType.end()) {
        auto panel = GUIListPanel::create(false, false);
        panel->setSize(getInnerWidth(), getInnerHeight());
        panel->setTag(giftTypeId);
        addChild(panel);
        float delay = 0.f;
        std::shared_ptr<GUIFrame> row;
        for (const GiftTpl& gift : found->second) {
            // A row is made only when a gift needs one, so a full last row is not followed by an
            // empty one. With three columns, seven gifts give rows of 3, 3 and 1.
            if (!row) {
                row = GUIFrame::create(panel->getItemWidth(), 0);
                row->setAutoHeight(true);
                row->setLayout(kLayoutHorizontal, 0);
                row->setLayoutAlign(kListRowAlign);
                panel->addItem(row);
            }
            // Integer division: a row 1700 wide with three columns gives cells of 566 and leaves 2
            // over.
            auto cell = std::make_shared<GUIGiftsRoomCell>(row->getInnerWidth() / m_columns);
            cell->init();
            cell->setGift(gift, delay);
            cell->setTarget(this, kCellEventId);
            row->addChild(cell);
            // The row starts with height 0 and takes its height from its cells, so it is laid out
            // again after each one.
            row->updateLayout();
            m_cells.push_back(cell);
            // Spreads the picture requests out: the first cell has delay 0, the second 0.04 and
            // the tenth 0.36 seconds.
            delay += kLoadDelayStep;
            if (row->getChildCount() >= m_columns) row.reset();
        }
    }
    // Besides clearing any choice, this gives the new cells their dimmed unselected background,
    // which setGift does not set.
    selectGift(0);
    // clear() above removed the earlier registration, so showing one type after another does not
    // add this listener twice.
    Model::getInstance()->addListener(BusEvent::kGiftChoiceCleared, this);
}

void GUIGiftsList::clear() {
    m_cells.clear();
    removeAllChildren(true);
    Model::getInstance()->removeListener(BusEvent::kGiftChoiceCleared, this);
}

// An id that no cell has deselects them all; the callers in this class pass 0 for that.
void GUIGiftsList::selectGift(int giftTplId) {
    for (const auto& cell : m_cells) cell->setSelected(cell->getTag() == giftTplId);
}

void GUIGiftsList::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& /*point*/) {
    if (!sender || code != kListPressCode || eventId != kCellEventId) return;
    const int giftId = sender->getTag();
    // The cells are marked before the event is posted, so a listener that answers by clearing the
    // choice is not overruled afterwards.
    selectGift(giftId);
    EventParams params;
    params["giftId"] = giftId;
    Model::getInstance()->post(BusEvent::kGiftChosen, params);
}

void GUIGiftsList::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kGiftChoiceCleared) selectGift(0);
    GUIFrame::onEvent(eventId, sender, params);
}
