/*
 * Wraps a money display in a frame that takes its size from it. The constructors only store the
 * currency code, the amount and the size flag; init() makes the display and adds it, so both
 * create() functions call init() once make_shared has returned. If no display can be made, init()
 * stops early: the frame has no child and getMoney() returns null.
 */
#include "gui/style/MoneyFrame.h"

#include "gui/GUIMoney.h"
#include "records/FieldReaders.h"

namespace Gui::Money {

namespace {
constexpr PropertyBag::Field kMoneyTypeCode = 2;
}  // namespace

Frame::Frame(const PropertyBag& moneyType, int amount, bool large)
    : m_code(moneyType.getInt(kMoneyTypeCode)), m_amount(amount), m_large(large) {}

Frame::Frame(const records::BagRecord* type, int amount, bool large)
    : m_code(type ? type->m_fields.getInt(kMoneyTypeCode) : kGameMoneyCode), m_amount(amount), m_large(large) {}

Frame::~Frame() = default;

void Frame::init() {
    GUIFrame::init();
    m_money = GUIMoney::create(m_large, false, nullptr);
    if (!m_money) return;
    if (m_code == kGameMoneyCode)
        m_money->setMoney(m_amount, true);
    else if (m_code == kRealMoneyCode)
        m_money->setReal(m_amount);
    m_money->setFieldsAutoSize(true);
    addChild(m_money, 0.f, 0);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);
    setAutoWidth(true);
    setAutoHeight(true);
    // Called last, so that the layout works with the child, the alignment and the auto size flags
    // set above.
    updateLayout();
}

std::shared_ptr<Frame> Frame::create(const records::BagRecord* type, int amount, bool large) {
    auto frame = std::make_shared<Frame>(type, amount, large);
    frame->init();
    return frame;
}

std::shared_ptr<Frame> Frame::create(const PropertyBag& moneyType, int amount, bool large) {
    auto frame = std::make_shared<Frame>(moneyType, amount, large);
    frame->init();
    return frame;
}

}  // namespace Gui::Money
