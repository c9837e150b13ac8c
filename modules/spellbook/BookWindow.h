#pragma once
// The spell book. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

namespace Gui {
namespace Book {

class Window : public MainScreen::LeastWindow {
public:
    explicit Window(bool flag) : LeastWindow("Gui::Book::Window", "Gui::Book::Window"), m_flag(flag) {
        logCall("construct", arg(flag));
    }
    bool getFlag() const { return m_flag; }

private:
    bool m_flag;
};

}  // namespace Book
}  // namespace Gui
