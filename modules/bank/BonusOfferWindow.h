#pragma once
// The purchase offer window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

namespace Modules {
namespace Bonus {

class OfferWindow : public MainScreen::LeastWindow {
public:
    explicit OfferWindow(bool flag)
        : LeastWindow("Modules::Bonus::OfferWindow", "Modules::Bonus::OfferWindow"), m_flag(flag) {
        logCall("construct", arg(flag));
    }
    bool getFlag() const { return m_flag; }

private:
    bool m_flag;
};

}  // namespace Bonus
}  // namespace Modules
