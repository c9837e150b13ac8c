#pragma once
// The daily bonus window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

namespace Modules {
namespace Bonus {

class DailyBonusWindow : public MainScreen::LeastWindow {
public:
    explicit DailyBonusWindow(bool flag)
        : LeastWindow("Modules::Bonus::DailyBonusWindow", "Modules::Bonus::DailyBonusWindow"), m_flag(flag) {
        logCall("construct", arg(flag));
    }
    bool getFlag() const { return m_flag; }

private:
    bool m_flag;
};

}  // namespace Bonus
}  // namespace Modules
