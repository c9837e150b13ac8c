#pragma once
// A money amount in the currency of a "moneyTypes" record: the record's "code" 1 is game money
// (coins), 2 real money. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"

class GUIMoney;
struct MoneyType;

namespace Gui::Money {

class Frame : public GUIFrame {
public:
    /// No record: game money.
    Frame(const MoneyType* type, int amount, bool large);
    void init() override;
    static std::shared_ptr<Frame> create(const MoneyType* type, int amount, bool large);

    bool isReal() const { return m_real; }
    int getAmount() const { return m_amount; }
    const std::shared_ptr<GUIMoney>& getMoney() const { return m_money; }

private:
    bool m_real = false;
    int m_amount = 0;
    bool m_large = false;
    std::shared_ptr<GUIMoney> m_money;
};

}  // namespace Gui::Money
