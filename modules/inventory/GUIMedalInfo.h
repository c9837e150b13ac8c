#pragma once
// The medal card. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "core/events/EventParams.h"
#include "engine/cache/GetParam.h"
#include "game/script/ScriptClient.h"
#include "modules/main_screen/LeastForm.h"

class GUIMedalInfo : public MainScreen::LeastWindow {
public:
    GUIMedalInfo() : LeastWindow("GUIMedalInfo", "GUIMedalInfo") {}
    /// Fills the card from the parameters (title, quality, reply and chat buttons) and keeps
    /// them ("dropGift": the gift the card offers to drop).
    void fill(const EventParams& params) {
        logCall("fill", std::to_string(params.size()));
        m_params = params;
    }
    /// Keeps the card's opening parameters.
    void setup(const EventParams& params) {
        logCall("setup");
        m_params = params;
    }
    /// Sends "dropGift" for the gift of the opening parameters and closes; nothing when it is 0.
    void confirmDropGift() {
        const int giftId = getParam<int>(m_params, "dropGift", 0);
        logCall("confirmDropGift", arg(giftId));
        if (giftId == 0) return;
        ScriptClient::dropGift(giftId);
        close();
    }

private:
    EventParams m_params;
};
