#pragma once
// The strip of the bank's collection panels above the purchase methods: the discount collection
// and the bonus collection of "paymentSettings", side by side; a collection without a template
// leaves its panel out. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"

class GUIBankCollection;

class GUIBankCollections : public GUIFrame {
public:
    explicit GUIBankCollections(int width);
    ~GUIBankCollections() override;

    static std::shared_ptr<GUIBankCollections> create(int width);

    /// The panel width for the strip width: half the spacing plus half the inner width.
    static int panelWidth(int width);

    /// The panels in their order, null where left out.
    const std::shared_ptr<GUIBankCollection>& getDiscountPanel() const { return m_discount; }
    const std::shared_ptr<GUIBankCollection>& getBonusPanel() const { return m_bonus; }

private:
    std::shared_ptr<GUIBankCollection> m_discount;
    std::shared_ptr<GUIBankCollection> m_bonus;
};
