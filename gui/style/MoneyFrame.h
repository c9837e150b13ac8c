#pragma once
// A money amount in the currency of a "moneyTypes" record: the record's "code" 1 is game money
// (coins), 2 real money; any other code leaves the display as it starts. The frame follows the
// display's size. Main thread only.

#include <memory>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"

class GUIMoney;
namespace records {
struct BagRecord;
}

namespace Gui::Money {

class Frame : public GUIFrame {
public:
    static constexpr int kGameMoneyCode = 1;
    static constexpr int kRealMoneyCode = 2;

    /// The "moneyTypes" record's fields.
    Frame(const PropertyBag& moneyType, int amount, bool large);
    /// A "moneyTypes" record; none: game money.
    Frame(const records::BagRecord* type, int amount, bool large);
    ~Frame() override;
    void init() override;
    static std::shared_ptr<Frame> create(const records::BagRecord* type, int amount, bool large);
    static std::shared_ptr<Frame> create(const PropertyBag& moneyType, int amount, bool large);

    bool isReal() const { return m_code == kRealMoneyCode; }
    int getCode() const { return m_code; }
    int getAmount() const { return m_amount; }
    const std::shared_ptr<GUIMoney>& getMoney() const { return m_money; }

private:
    int m_code = kGameMoneyCode;
    int m_amount = 0;
    bool m_large = false;
    std::shared_ptr<GUIMoney> m_money;
};

}  // namespace Gui::Money
