#include "gui/style/MoneyFrame.h"

#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUIMoney.h"

namespace Gui::Money {

namespace {
constexpr PropertyBag::Field kMoneyTypeCode = 2;
constexpr int kRealCode = 2;
}  // namespace

Frame::Frame(const MoneyType* type, int amount, bool large)
    : m_real(type && type->m_fields.getInt(kMoneyTypeCode) == kRealCode), m_amount(amount), m_large(large) {}

void Frame::init() {
    GUIFrame::init();
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setAutoWidth(true);
    setAutoHeight(true);
    m_money = GUIMoney::create(m_large, false, nullptr);
    if (!m_money) return;
    if (m_real)
        m_money->setReal(m_amount);
    else
        m_money->setMoney(m_amount, true);
    addChild(m_money, 0.f, 0);
}

std::shared_ptr<Frame> Frame::create(const MoneyType* type, int amount, bool large) {
    auto frame = std::make_shared<Frame>(type, amount, large);
    frame->init();
    return frame;
}

}  // namespace Gui::Money
