/*
 * Turns a comma-separated payment setting into rows of payment offers, built once in the
 * constructor. The setting text is cut into pieces, and a piece's parsed amount decides whether
 * its row holds a pair of half-width offers or a single full-width one. The offers are also kept
 * in a flat list beside the widget tree, which is how a later phone change reaches them without
 * walking the rows.
 */
#include "modules/bank/GUIMobilePayments.h"

#include "core/utils/Format.h"
#include "gui/GuiUnits.h"
#include "modules/bank/GUIMobilePaymentItem.h"
#include "modules/bank/MobilePayUrl.h"
#include "records/Settings.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kPaymentsFixPayments = 7;

// Empty pieces are kept: "100,,200" gives "100", "" and "200", and an empty text gives one empty
// piece. The result therefore has at least one element, and the constructor builds at least one
// row.
std::vector<std::string> paymentsPieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == ',') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.push_back(piece);
    return pieces;
}

}  // namespace

GUIMobilePayments::GUIMobilePayments(int width, int userId, int payTypeId, bool goldMode, double rate,
                                     double ante, const std::string& currencyFormat, bool phoneRequired,
                                     const std::string& phone)
    : GUIFrame(width, 0) {
    setPadding(S(40.f), S(20.f), S(40.f), S(20.f));
    setLayoutAlign(0x11);
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(8.f));
    const std::string& fixed =
        World::getInstance()->getPaymentSettings().m_fields.getString(kPaymentsFixPayments);
    const std::vector<std::string> pieces = paymentsPieces(fixed);
    int order = 0;
    for (const std::string& piece : pieces) {
        const int amount = MobilePay::parseAmount(piece);
        auto row = GUIFrame::create(width - getPaddingLeft() - getPaddingRight(), 0);
        row->setAutoHeight(true);
        row->setLayout(kLayoutHorizontal, S(20.f));
        row->setLayoutAlign(6);
        // Half the spacing comes off each half so that the pair and the gap fit the row: an inner
        // width of 600 with spacing 20 gives 290 + 20 + 290.
        const int half = row->getInnerWidth() / 2 - row->getSpacing() / 2;
        auto first = std::make_shared<GUIMobilePaymentItem>(amount, amount < 0 ? row->getInnerWidth() : half, userId,
                                                            payTypeId, goldMode, rate, ante, currencyFormat,
                                                            phoneRequired, phone);
        first->init();
        m_items.push_back(first);
        row->addChild(first, 0.f, 0);
        if (amount >= 0) {
            // The partner offer has the same amount with goldMode inverted, so a pair covers both
            // modes whichever one the caller passed; goldMode just decides which is created first.
            auto second = std::make_shared<GUIMobilePaymentItem>(amount, half, userId, payTypeId, !goldMode, rate,
                                                                 ante, currencyFormat, phoneRequired, phone);
            second->init();
            m_items.push_back(second);
            row->addChild(second, 0.f, 0);
        }
        row->updateLayout();
        // Rising orders stack later rows lower: the first amount stays on top.
        addChild(row, 0.f, order++);
    }
    updateLayout();
}

GUIMobilePayments::~GUIMobilePayments() = default;

void GUIMobilePayments::setPhone(const std::string& phone) {
    for (const auto& item : m_items) item->setPhone(phone);
}
