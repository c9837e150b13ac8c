/*
 * Builds the rows of an auction lot list and the clickable header above them from the same kind of
 * column specs. A row sizes itself from its specs in init and makes its panel and columns in
 * buildContent, at once or later when deferred; makeColumn turns a spec's key into the widget that
 * shows that part of the lot. A lot's values are read when a column is made, so a changed lot
 * needs a new row. A click on a header moves the selection, hands the new order to the page and
 * asks the page to query again.
 */
#include "modules/store/GUILotItem.h"

#include <cstdint>

#include <boost/format.hpp>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "world/widgets/GUIBadge.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/store/GUIAuctionBasePage.h"
#include "modules/store/GUILotIcon.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kSellerNick = 2;
constexpr int kLotRowEvent = -51;
constexpr int kColumnHeaderEvent = -52;
const char* const kRowPanel = "static/data/gui/panels/panel2";
const char* const kRowSeparator = "static/data/gui/separators/dotted_vertical.png";
const char* const kHeaderSeparator = "static/data/gui/separators/vertical_yellow.png";
const char* const kHeaderBottom = "static/data/gui/panels/panel11B.png";
const char* const kHeaderCentre = "static/data/gui/panels/panel11C.png";
// The plate's opacity at rest: at half, the page's tan shows through and the white caption reads
// at 3.6:1; the selected or pressed header is opaque.
constexpr std::uint8_t kHeaderRestOpacity = 208;
/// The light face of a lot's row at rest, as drawn.
const cocos2d::ccColor3B kLotRowFace{230, 214, 178};
const char* const kHeaderTop = "static/data/gui/panels/panel11T.png";

// These are the keys makeColumn can build. Keep the two in step: a key missing here gets no share
// of the row's width in init, although its column would be made.
bool isLotColumnKey(const std::string& key) {
    return key == "title" || key == "time" || key == "level" || key == "price" || key == "buyout";
}

bool rowIsStoreOffer(const Lot& lot) { return lot.getLimitedStoreOffer() || lot.getStoreOffer(); }

const ItemTpl* lotTemplate(const Lot& lot) { return World::getInstance()->getItemTpl(lot.getItem().getItemTplId()); }

void setDecorationOpacity(GUIWidget& widget, int opacity) {
    // Index 0 is the background panel that init or buildContent added. If that decoration is
    // absent or is not a Tileset, the cast gives null and nothing changes, so a widget whose panel
    // could not be made is accepted.
    if (auto tileset = std::dynamic_pointer_cast<Tileset>(widget.getDecoration(0))) tileset->setOpacity(opacity, false);
}

/// A money display of the auction columns: normal font, bold, fields fitted to their text, on
/// their own plate (the row's face is light, or brown where selected), shortened when wider than
/// the column allows.
std::shared_ptr<GUIMoney> columnMoney(int amount, bool real, int maxWidth) {
    auto money = GUIMoney::create(false, false, nullptr);
    money->setFieldsAutoSize(true);
    if (real)
        money->setReal(amount);
    else
        money->setMoney(amount, true);
    // The plate goes on before the width is measured, so the comparison with the column's limit is
    // made on the display as it will be shown.
    money->addPlate();
    if (money->getWidth() > maxWidth) {
        money->useDots();
        money->updateLayout();
    }
    return money;
}

}  // namespace

int lotPricePerPiece(int amount, const Lot& lot) {
    const int count = std::max(1, lot.getItem().getPlace("auction"));
    // Rounds up through the remainder: 100 for 3 pieces is 33 with 1 left over, so 34, while 99
    // for 3 stays 33. Adding count - 1 before dividing would give the same for positive amounts
    // but could overflow near the largest int.
    return amount / count + (amount % count != 0 ? 1 : 0);
}

// ---- the row -----------------------------------------------------------------------------------

GUILotItem::GUILotItem(const Lot& lot, const ColumnSpecs& specs, bool deferred)
    : DeferredRow(0, S(140.f)), m_specs(specs), m_lot(lot), m_deferred(deferred) {}

GUILotItem::~GUILotItem() = default;

void GUILotItem::init() {
    GUIFrame::init();
    setName("auction_lot_" + std::to_string(m_lot.getItem().getItemTplId()));
    // The width the columns give it (no paddings across, no spacing), before they exist.
    int width = 0;
    for (const ColumnSpec& spec : m_specs)
        if (isLotColumnKey(spec.key)) width += spec.width;
    setWidth(width);
    setIgnoreInput(false);
    if (!m_deferred) makeContent();
}

void GUILotItem::buildContent() {
    auto panel = Tileset::create(0, kRowPanel, 8);
    int bottom = 0;
    int top = 0;
    if (panel) {
        // The selection is read here because a deferred row can be selected before it has a panel;
        // setSelected then finds no decoration to change, and this line catches up.
        panel->setOpacity(isSelected() ? 255 : 128, false);
        addDecoration(panel);
        bottom = panel->getBottomBorder() - S(4.f);
        top = panel->getTopBorder() - S(4.f);
    }
    // Padding has to be set before the height is taken: columns and separators get the room
    // between the panel's borders, not the whole row.
    setPadding(0, bottom, 0, top);
    const int height = getHeight() - getPaddingBottom() - getPaddingTop();
    int x = 0;
    bool first = true;
    for (const ColumnSpec& spec : m_specs) {
        if (!first) {
            auto separator = GUISeparator::create(kRowSeparator, height, true);
            // Separators stay out of the horizontal layout and are placed by hand at the running
            // x. Were they laid out too, they would push the columns apart and widen the row
            // beyond the width set in init.
            separator->setLayoutIgnored(true);
            separator->setPosition(x, getPaddingBottom(), kAlignLeft | kAlignBottom);
            addChild(separator);
        }
        if (auto column = makeColumn(spec, m_lot, height)) addChild(column);
        x += spec.width;
        first = false;
    }
    // Laid out once the columns are in: the width they give is the one the row already has.
    setLayout(kLayoutHorizontal, 0);
    setAutoWidth(true);
}

void GUILotItem::setSelected(bool on) {
    GUIFrame::setSelected(on);
    setDecorationOpacity(*this, isSelected() ? 255 : 128);
}

std::shared_ptr<GUIWidget> GUILotItem::makeColumn(const ColumnSpec& spec, const Lot& lot, int height) {
    const cocos2d::CCSize size(static_cast<float>(spec.width), static_cast<float>(height));
    std::shared_ptr<GUIWidget> column;
    if (spec.key == "title")
        column = std::make_shared<GUIColTitle>(size, lot, spec.hideSeller != 0);
    else if (spec.key == "time")
        column = std::make_shared<GUIColTime>(size, lot);
    else if (spec.key == "level")
        column = std::make_shared<GUIColLevel>(size, lot);
    else if (spec.key == "price")
        column = std::make_shared<GUIColBid>(size, lot);
    else if (spec.key == "buyout")
        column = std::make_shared<GUIColBuyout>(size, lot);
    // init is called here, after construction, so callers receive a finished column and must not
    // init it again. An unknown key leaves column null, and buildContent skips it.
    if (column) column->init();
    return column;
}

// ---- the title column --------------------------------------------------------------------------

GUIColTitle::GUIColTitle(const cocos2d::CCSize& size, const Lot& lot, bool hideSeller)
    : GUIFrame(size), m_lot(lot), m_hideSeller(hideSeller) {}

GUIColTitle::~GUIColTitle() = default;

void GUIColTitle::init() {
    GUIFrame::init();
    auto icon = std::make_shared<GUILotIcon>(m_lot);
    icon->init();
    // The icon is placed by hand at the left edge; the wide left padding set below keeps the
    // seller and title clear of it, and the vertical layout stacks those two alone.
    icon->setLayoutIgnored(true);
    icon->setPosition(S(16.f), getHeight() / 2, kAlignLeft | kAlignCenterY);
    addChild(icon);
    setPadding(S(160.f), 0, 0, 0);
    setLayout(kLayoutVertical, S(4.f));
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    const bool offer = rowIsStoreOffer(m_lot);
    if (!m_hideSeller) {
        // Names from the server are shown as they are, never read as markup.
        auto seller = GUILabel::create(m_lot.getUser().m_fields.getString(kSellerNick),
                                       offer ? Gui::getNormalBoldFontPath() : Gui::getNormalFontPath(), 0, 0, false);
        seller->setColor(offer ? cocos2d::ccColor3B{255, 0, 0} : cocos2d::ccColor3B{64, 64, 64});
        seller->setName("seller");
        addChild(seller);
    }
    const ItemTpl* tpl = lotTemplate(m_lot);
    // The wrap width is the inner width, so the padding above must already be set or the title
    // would run under the icon. A missing template leaves an empty title, and a missing quality
    // leaves the label's default colour.
    auto title = GUILabel::create(tpl ? tpl->m_fields.getString(ItemTplBase::kTitle) : std::string(),
                                  Gui::getNormalBoldFontPath(), getInnerWidth(), 0, false);
    title->setLineSpacing(-8);
    if (tpl)
        if (const Quality* quality = World::getInstance()->getQuality(tpl->m_fields.getInt(ItemTplBase::kQuality)))
            // The quality's colour in its own hue, darkened where the row's light face would
            // swallow it (the rare blue).
            title->setColor(Gui::readableOn(Utils::colorFromInt(quality->getColor().value), kLotRowFace));
    title->setName("title");
    addChild(title);
}

// ---- the simple columns ------------------------------------------------------------------------

GUILotColumn::GUILotColumn(const cocos2d::CCSize& size, const Lot& lot) : m_lot(lot) {
    // The size arrives as floats made from whole pixel widths in makeColumn, so the casts drop
    // nothing at ordinary sizes.
    setSize(static_cast<int>(size.width), static_cast<int>(size.height));
}

GUILotColumn::~GUILotColumn() = default;

void GUILotColumn::addCentred(const std::shared_ptr<GUIWidget>& child) {
    child->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    cocos2d::CCNode::addChild(child);
}

// Stands for a value the lot does not have: no level, no bid on a store offer, no buyout price.
void GUILotColumn::addDash() {
    auto dash = GUILabel::create(localize("-"), Gui::getInvertFontPath(), 0, 1, false);
    dash->setColor(Gui::getNamedColor("dark"));  // the row's face is light; half drawn, it still reads
    dash->setOpacity(192);
    dash->setName("dash");
    addCentred(dash);
}

void GUIColTime::init() {
    GUILotColumn::init();
    auto view = GUICustomRichTextView::create(static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    RichTextStyle style = view->currentStyle();
    style.m_hAlign = 2;
    std::string text;
    std::string colour = "standart";
    const std::string& status = m_lot.getStatus();
    // Store offers are tested before the status, so they show a dash whatever their status says.
    // The branches choose just the text, a colour name and the weight; the colour is resolved once
    // after them.
    if (m_lot.getLimitedStoreOffer() || m_lot.getStoreOffer()) {
        text = "-";
    } else if (status == "normal" || status == "buyout") {
        colour = "brown";
        style.setBold(true);
        text = localize(status == "normal" ? "Завершен" : "Выкуплен");
    } else if (status == "cancel") {
        style.setBold(true);
        text = localize("Отменен");
    } else {
        // The value counts up from the lot's time plus one, doubled: a time of 0 gives 2, a time
        // of 3 gives 8. An unrecognised status also ends up in this branch.
        const int halfHours = Utils::serverInt((m_lot.getTime() + 1) * 2);
        text = Utils::replaceAll(localize("менее %s ч."), "%s", "<b>" + std::to_string(halfHours) + "</b>");
    }
    style.m_color = Gui::getNamedColor(colour);
    // The style is pushed before the text is set, so that the text is laid out with it; the bold
    // tags around the number then add to it.
    view->pushStyle(style);
    view->setText(text);
    view->setName("time");
    addCentred(view);
}

void GUIColLevel::init() {
    GUILotColumn::init();
    const ItemTpl* tpl = lotTemplate(m_lot);
    // A missing template reads as level 0 and shows the same dash as an item without a level
    // requirement.
    const int level = tpl ? tpl->m_fields.getInt(ItemTplBase::kLevel) : 0;
    if (level < 1) {
        addDash();
        return;
    }
    auto label = GUILabel::create(std::to_string(level), Gui::getInvertFontPath(), 0, 1, false);
    // The invert font's white glyphs in "title": the row's face is light.
    label->setColor(Gui::getNamedColor("title"));
    label->setName("level");
    addCentred(label);
}

void GUIColBid::init() {
    GUILotColumn::init();
    if (rowIsStoreOffer(m_lot)) {
        addDash();
        return;
    }
    auto money = columnMoney(m_lot.getPrice(), false, getWidth() - S(8.f));
    money->setName("money");
    addCentred(money);
    std::shared_ptr<GUILabel> state;
    // Being outbid is tested first, so a lot with both flags set shows the outbid caption and not
    // the player's own bid.
    if (m_lot.getBid()) {
        state = GUILabel::create(localize("Перебита"), Gui::getNormalBoldFontPath(), 0, 1, false);
        state->setColor(Gui::getNamedColor("brown"));
    } else if (m_lot.getMyBid()) {
        state = GUILabel::create(localize("Ваша ставка"), Gui::getNormalBoldFontPath(), 0, 1, false);
        state->setColor(Gui::getNamedColor("green"));
    }
    if (state) {
        state->setName("bidState");
        state->setPosition(getWidth() / 2, getHeight() - 6, kAlignCenterX | kAlignTop);
        cocos2d::CCNode::addChild(state);
    }
    // Input is switched on for the tooltip. A store offer returned earlier with its dash, so it
    // gets neither. The tooltip uses the rounded-up piece price: a bid of 100 on 3 pieces shows
    // 34.
    setIgnoreInput(false);
    setAltText(localize("Цена за штуку") + ": " +
                   formatString("{money %i}", lotPricePerPiece(m_lot.getPrice(), m_lot)),
               true);
}

void GUIColBuyout::init() {
    GUILotColumn::init();
    const int buyout = m_lot.getBuyout();
    if (buyout == 0) {
        addDash();
        return;
    }
    const int perPiece = lotPricePerPiece(buyout, m_lot);
    std::string tooltip;
    // Badges win over the money type: when the lot names a badge, the buyout is an amount of that
    // badge and getMoneyType is not looked at.
    if (m_lot.getBadge() != 0) {
        auto badge = GUIBadge::create(m_lot.getBadge(), buyout, false);
        badge->setName("badge");
        addCentred(badge);
        tooltip = (boost::format("{badge %i, %i}") % m_lot.getBadge() % perPiece).str();
    } else {
        // The test for nonzero comes first so that a lot with money type 0 counts as game money
        // whatever number the enum lookup returns for "real".
        const bool real = m_lot.getMoneyType() != 0 &&
                          m_lot.getMoneyType() == World::getInstance()->getEnumValue("moneyType", "real");
        auto money = columnMoney(buyout, real, getWidth() - S(8.f));
        money->setName(real ? "real" : "money");
        addCentred(money);
        // The markup tag follows the same choice as the display above, so the tooltip's currency
        // matches the column's.
        tooltip = formatString(real ? "{real %i}" : "{money %i}", perPiece);
    }
    setIgnoreInput(false);
    setAltText(localize("Цена за штуку") + ": " + tooltip, true);
}

// ---- the header --------------------------------------------------------------------------------

GUILotsHeader::GUILotsHeader(GUIAuctionBasePage* page, const ColumnSpecs& specs, const std::string& order)
    : GUIFrame(0, S(80.f)), m_specs(specs), m_page(page), m_order(order) {}

GUILotsHeader::~GUILotsHeader() = default;

void GUILotsHeader::init() {
    GUIFrame::init();
    setLayout(kLayoutHorizontal, 0);
    setAutoWidth(true);
    const int height = getHeight() - getPaddingBottom() - getPaddingTop();
    int x = 0;
    bool first = true;
    for (const ColumnSpec& spec : m_specs) {
        auto header = std::make_shared<GUIColumnHeader>(spec, height);
        header->init();
        header->setTarget(this, kColumnHeaderEvent);
        addChild(header);
        // Marks the column the list is already sorted by. If no spec has that key, no header
        // starts selected.
        if (spec.key == m_order) selectChild(header);
        if (!first) {
            auto separator = GUISeparator::create(kHeaderSeparator, height, true);
            separator->setLayoutIgnored(true);
            separator->setPosition(x, getPaddingBottom(), kAlignLeft | kAlignBottom);
            addChild(separator);
        }
        x += spec.width;
        first = false;
    }
}

void GUILotsHeader::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    auto* header = dynamic_cast<GUIColumnHeader*>(sender);
    // A click on the selected header goes to the base class like any foreign event, so it neither
    // flips the order nor repeats the query.
    if (eventId != kColumnHeaderEvent || code != kUiClicked || !header || header->isSelected()) {
        GUIFrame::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    for (const auto& child : getChildren())
        if (auto other = std::dynamic_pointer_cast<GUIColumnHeader>(child)) other->setSelected(other.get() == header);
    m_order = header->getSpec().key;
    if (m_page) {
        // The order has to be stored on the page before the query, which would otherwise ask for
        // the old sorting. A header without a page just moves its selection.
        m_page->setOrder(m_order);
        m_page->query();
    }
}

GUIColumnHeader::GUIColumnHeader(const ColumnSpec& spec, int height) : m_spec(spec) {
    setSize(spec.width, height);
}

GUIColumnHeader::~GUIColumnHeader() = default;

void GUIColumnHeader::init() {
    GUIWidget::init();
    setIgnoreInput(false);
    if (auto panel = Tileset::createVertical(0, kHeaderBottom, kHeaderCentre, kHeaderTop, 8)) {
        panel->setOpacity(kHeaderRestOpacity, false);
        addDecoration(panel);
    }
    m_label = GUILabel::create(m_spec.title, Gui::getInvertFontPath(), 0, 1, false);
    // A title 120 wide in a column of 100 is replaced by the spec's short title. The replacement
    // is not measured again, so short titles must be chosen to fit their column.
    if (m_label->getWidth() > getWidth())
        m_label = GUILabel::create(m_spec.shortTitle, Gui::getInvertFontPath(), 0, 1, false);
    m_label->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    cocos2d::CCNode::addChild(m_label);
}

// Empty until init has made the label.
std::string GUIColumnHeader::getCaption() const { return m_label ? m_label->getText() : std::string(); }

void GUIColumnHeader::applyLook() {
    // Either flag makes the plate opaque, so ending a press on the selected header does not fade
    // it back to the rest opacity.
    setDecorationOpacity(*this, isSelected() || isPressed() ? 255 : kHeaderRestOpacity);
}

void GUIColumnHeader::setSelected(bool on) {
    GUIWidget::setSelected(on);
    applyLook();
}

void GUIColumnHeader::setPressed(bool on) {
    GUIWidget::setPressed(on);
    applyLook();
}
