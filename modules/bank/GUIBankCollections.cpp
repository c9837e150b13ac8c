/*
 * Lays out up to two collection panels in a row from the payment settings. The constructor gives
 * both the same width from panelWidth and creates each one only if the world knows its collection.
 * The panels then follow the player's data on their own, so the strip has nothing to update.
 */
#include "modules/bank/GUIBankCollections.h"

#include "data/AchievementToItemRecords.h"
#include "gui/GuiUnits.h"
#include "modules/bank/GUIBankCollection.h"
#include "records/Settings.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Field numbers in the payment settings: three for the discount panel, three for the bonus panel.
constexpr PropertyBag::Field kStripDiscountCollection = 0;
constexpr PropertyBag::Field kStripDiscountDescription = 1;
constexpr PropertyBag::Field kStripDiscountValue = 2;
constexpr PropertyBag::Field kStripBonusCollection = 3;
constexpr PropertyBag::Field kStripBonusDescription = 4;
constexpr PropertyBag::Field kStripBonusItem = 5;

}  // namespace

GUIBankCollections::GUIBankCollections(int width) {
    setLayout(kLayoutHorizontal, S(8.f));
    setSize(width, 0);
    setAutoHeight(true);
    setPadding(S(40.f), S(20.f), S(40.f), S(20.f));
    const int panel = panelWidth(width);
    World* world = World::getInstance();
    const PropertyBag& settings = world->getPaymentSettings().m_fields;
    if (const auto* collection = world->getCollection(settings.getInt(kStripDiscountCollection))) {
        // The reward item is 0 here and the discount is 0 for the other panel; a discount other
        // than 0 is what makes a GUIBankCollection a discount panel.
        m_discount =
            std::make_shared<GUIBankCollection>(*collection, settings.getString(kStripDiscountDescription),
                                                settings.getInt(kStripDiscountValue), 0, panel);
        m_discount->init();
        addChild(m_discount, 0.f, 0);
    }
    if (const auto* collection = world->getCollection(settings.getInt(kStripBonusCollection))) {
        m_bonus = std::make_shared<GUIBankCollection>(*collection, settings.getString(kStripBonusDescription),
                                                      0, settings.getInt(kStripBonusItem), panel);
        m_bonus->init();
        addChild(m_bonus, 0.f, 0);
    }
    updateLayout();
}

GUIBankCollections::~GUIBankCollections() = default;

std::shared_ptr<GUIBankCollections> GUIBankCollections::create(int width) {
    auto strip = std::make_shared<GUIBankCollections>(width);
    strip->init();
    return strip;
}

// With S(x) equal to x, a strip 1000 wide gives 4 + (1000 - 80) / 2 = 464.
int GUIBankCollections::panelWidth(int width) {
    return S(8.f) / 2 + (width - S(40.f) - S(40.f)) / 2;
}
