/*
 * Shows a waiting gear and, with a message, counts down to a server time. show() prepares the
 * timer and the abort button and opens the frame; after that GUILoaderTimer::update() drives the
 * countdown. One callback serves both ways out: the time-out, which hides the loader through the
 * main GUI, and the abort button, which goes through onAbort(). Closing drops the abort button, so
 * each show() starts with a button bound to its own callback.
 */
#include "gui/GuiUnits.h"
#include "core/utils/ServerNumbers.h"
#include "modules/main_screen/hud/GUILoader.h"

#include <cmath>
#include <utility>

#include "core/utils/Hooks.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/ModuleRequests.h"
#include "gui/widgets/GUISimpleGear.h"
#include "modules/location/ModalVeil.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace {

constexpr const char* kFont = "static/data/font/normal_gradient.fnt";

}  // namespace

// ---- the countdown --------------------------------------------------------------------------

GUILoaderTimer::GUILoaderTimer() = default;
GUILoaderTimer::~GUILoaderTimer() = default;

std::shared_ptr<GUILoaderTimer> GUILoaderTimer::create() {
    auto timer = std::make_shared<GUILoaderTimer>();
    timer->init();
    return timer;
}

void GUILoaderTimer::init() {
    clearFlags(kFlagOpen);
    setLayout(kLayoutVertical, Gui::Units::S(10.f));
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setAutoWidth(true);
    setAutoHeight(true);
    m_textLabel = GUILabel::create("", kFont, Gui::Units::S(900.f), 1, false);
    m_countdownLabel = GUILabel::create("", kFont, 0, 1, false);
    // The layout stacks upward: the message shows above the countdown.
    addChild(m_countdownLabel, 0.f, 0);
    addChild(m_textLabel, 0.f, 1);
}

// The countdown stays blank until the next tick of update(), which comes after at most one second
// of visible time.
void GUILoaderTimer::start(const std::string& message, double endTime) {
    m_endTime = endTime;
    m_textLabel->setText(message);
    m_countdownLabel->setText("");
    updateLayout();
}

void GUILoaderTimer::setTimeoutCallback(const std::function<void()>& callback) {
    m_onTimeout = callback;
}

void GUILoaderTimer::update(float dt) {
    if (isVisible()) {
        m_tickLeft -= dt;
        if (!(m_tickLeft > 0.f)) {
            // The time left is taken from the server clock at each tick, so uneven frames do not
            // add up to an error. Fractions are cut off: 12.8 seconds show as 12, and 0.9 becomes
            // 0 and already counts as run out.
            const double left = std::trunc(m_endTime - Utils::serverTime());
            if (!(left > 0.0)) {
                if (m_onTimeout) {
                    // Hiding the loader may drop the last owner of this timer: keep it for the walk.
                    auto keep = std::static_pointer_cast<GUILoaderTimer>(getSharedPtr());
                    // The callback is taken out of the member before anything else runs, so it
                    // fires once, and a new one set during hideLoader() or the callback is not
                    // wiped. The explicit null is needed because a moved-from std::function has no
                    // specified content.
                    std::function<void()> callback = std::move(m_onTimeout);
                    m_onTimeout = nullptr;
                    // Hiding comes before the callback, so a loader that the callback opens is not
                    // closed again by this line.
                    if (auto gui = World::getInstance()->getMainGUI()) gui->hideLoader();
                    callback();
                }
                m_countdownLabel->setText("(" + localizeCopy("еще чуть-чуть") + ")");
            } else {
                m_countdownLabel->setText("(" + std::to_string(Utils::serverInt(left)) + " " +
                                          localizeCopy("сек.") + ")");
            }
            updateLayout();
            m_tickLeft = 1.f;
        }
    }
    GUIFrame::update(dt);
}

// ---- the loader -----------------------------------------------------------------------------

GUILoader::GUILoader(const std::string& name) : RecordableFrame("GUILoader", name) {}
GUILoader::~GUILoader() = default;

std::shared_ptr<GUILoader> GUILoader::create(const std::string& name) {
    // The loader must be owned by a shared_ptr before show() is used, as that calls getSharedPtr()
    // for the abort button.
    auto loader = std::make_shared<GUILoader>(name);
    loader->init();
    return loader;
}

void GUILoader::init() {
    setAutoHeight(true);
    setAutoWidth(true);
    setLayout(kLayoutVertical, Gui::Units::S(8.f));
    setRaiseOnActivate(true);
    m_gear = GUISimpleGear::create(180.f);
    addChild(m_gear, 1.f, 0);
    m_timer = GUILoaderTimer::create();
    addChild(m_timer, 2.f, 1);
}

void GUILoader::show(const std::string& message, double endTime, bool abortable,
                     const std::function<void()>& callback) {
    // Closing first removes the old abort button through onClose(). If it stayed, the test below
    // would skip making a new one, and the button would still run the previous callback.
    if (isOpen()) close();
    m_hasText = !message.empty();
    if (abortable && !m_abortButton) {
        m_abortButton = GUIFrameButton::createWithText(localizeCopy("Прервать"), "Green");
        // The loader owns the button and the button owns this action, so a shared_ptr captured
        // here would form a cycle and keep the loader alive.
        std::weak_ptr<GUILoader> self = std::static_pointer_cast<GUILoader>(getSharedPtr());
        m_abortButton->setAction([self, callback] { onAbort(self, callback); });
        addChild(m_abortButton, 3.f, 2);
    }
    // Without an abort button clicks pass through the loader.
    setIgnoreInput(!m_abortButton);
    m_timer->setVisible(m_hasText);
    if (m_hasText) {
        m_timer->start(message, endTime);
        m_timer->setTimeoutCallback(callback);
    } else {
        // Without a message the end time is ignored and no time-out runs; the callback can then be
        // reached only through the abort button.
        m_timer->setTimeoutCallback(nullptr);
    }
    updateLayout();
    open();
}

// Static and given a weak pointer, so it does not depend on the loader still existing: if it is
// gone, only the closing is skipped.
void GUILoader::onAbort(const std::weak_ptr<GUILoader>& loader, const std::function<void()>& callback) {
    ScriptClient::interruptAction();
    if (auto self = loader.lock()) closeModule(self->getName());
    if (callback) callback();
}

void GUILoader::visit() {
    // Drawn before the frame's own content; the other way round the veil would darken the gear and
    // the message as well.
    if (m_hasText && isVisible() && !isHidden()) Location::drawModalVeil(*this, kVeilTime);
    GUIFrame::visit();
}

void GUILoader::onClose() {
    GUIFrame::onClose();
    if (m_abortButton) {
        // Moving the pointer out leaves m_abortButton null before the removal starts, which is the
        // state show() tests for.
        auto button = std::move(m_abortButton);
        removeChild(std::shared_ptr<GUIWidget>(button), true);
    }
}
