/*
 * Shows a picture from an area's preloader movie with a randomly drawn caption and a button that
 * closes the window. showById() checks the player's setting, copies the record and starts the
 * loader; onMovieLoaded() then passes the movie to show(), which builds the children and opens the
 * frame. update() has to keep running for the loader to make progress. Closing releases the movie
 * and hides the window, so the same object can be shown again.
 */
#include "modules/location/TAreaPreloaderWnd.h"

#include <string>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFAnimation.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUISprite.h"
#include "gui/ModuleRequests.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Fields of the "areaPreloaders" records.
constexpr int kPreSwfField = 0;
// A map from number to text; show() draws a key counted from 0.
constexpr int kPreCaptionsField = 1;
// This and the five positions below are in the movie's units, which show() doubles before use.
constexpr int kPrePosXField = 2;
constexpr int kPrePosYField = 3;
constexpr int kPreTextPosXField = 4;
constexpr int kPreTextPosYField = 5;
constexpr int kPreButtonPosXField = 6;
constexpr int kPreButtonPosYField = 7;

constexpr std::uint32_t kPreAlignCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;  // 3
constexpr std::uint32_t kPreAlignLeftTop = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;         // 20
constexpr std::uint32_t kPreAlignLeftBottom = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;   // 36

float s(float v) {
    return scaleToScreen(v);
}

}  // namespace

TAreaPreloaderWnd::TAreaPreloaderWnd() {
    setName("areaPreloader");
    // The window starts closed, hidden and not visible; show() reverses all three at its end.
    clearFlags(kFlagOpen);
    setHidden(true);
    setReleaseWithoutPress(true);
    setPopAnimation(true);
    setRaiseOnActivate(true);
    setEndsTextInput(true);
    // Not drawn until shown.
    cocos2d::CCNode::setVisible(false);
}

TAreaPreloaderWnd::~TAreaPreloaderWnd() = default;

// Drops the record and the loader as well as the widgets, so whoever still needs them must take
// copies first.
void TAreaPreloaderWnd::clear() {
    removeAllChildren(true);
    m_loader.reset();
    m_preloader.reset();
    m_movie.reset();
    m_picture.reset();
    m_continueButton.reset();
    m_caption.reset();
}

void TAreaPreloaderWnd::show(const std::shared_ptr<TSWFDefinition>& definition,
                             const AreaPreloader& preloader) {
    // Empties m_movie and m_preloader before the arguments are read, so neither argument may refer
    // to those members.
    clear();
    m_movie = definition;
    m_preloader = preloader;
    const PropertyBag& fields = m_preloader->m_fields;
    float screenWidth = 0.f, screenHeight = 0.f;
    if (auto screen = World::getInstance()->getMainGUI()) {
        screenWidth = static_cast<float>(screen->getWidth());
        screenHeight = static_cast<float>(screen->getHeight());
    }
    // The scaled margin by which the button and the caption are shifted from their places in the
    // record.
    const int k = static_cast<int>(s(50.f));

    std::shared_ptr<cocos2d::CCTexture2D> texture;
    std::pair<float, float> offset(0.f, 0.f);
    if (definition) {
        TSWFAnimation animation(definition);
        // The animation is needed only to reach the texture and its offset. Without a definition
        // or the symbol, the texture stays null and the window falls back to the button alone.
        if (animation.attachSymbol("object")) {
            texture = animation.getBitmapTexture();
            offset = animation.getOffset();
        }
    }

    m_continueButton = GUIFrameButton::createWithText(localize("Продолжить"), "Green");
    m_continueButton->setTarget(this, 0);
    if (texture) {
        // Doubled like the record's positions, so that subtracting it turns movie coordinates into
        // coordinates from the picture's corner.
        const cocos2d::CCPoint origin(s(offset.first * 2.f), s(offset.second * 2.f));
        m_picture = GUISprite::create(texture);
        addChild(m_picture, 0.f, 0);
        m_picture->setPosition(0, 0, kPreAlignLeftBottom);
        // The record's position counts from the screen's centre, with y downwards. Where s()
        // changes nothing, a 1000 x 700 screen and a position of (30, 20) put the window's centre
        // at (560, 310).
        setPosition(
            Utils::serverInt(s(static_cast<float>(fields.getInt(kPrePosXField)) * 2.f) + screenWidth / 2.f),
            Utils::serverInt(screenHeight / 2.f - static_cast<float>(fields.getInt(kPrePosYField)) * 2.f),
            kPreAlignCentred);
        setSize(m_picture->getWidth(), m_picture->getHeight());
        const float pictureHeight = static_cast<float>(m_picture->getHeight());

        addChild(m_continueButton, 0.f, 0);
        // Worked in x with s() changing nothing: position 150, offset -100 and a button 120 wide
        // give 300 + 200 - (120 + 50) = 330. In y the record's value is subtracted from the
        // picture's height, because widgets count upwards.
        m_continueButton->setPosition(
            Utils::serverInt(s(static_cast<float>(fields.getInt(kPreButtonPosXField)) * 2.f) - origin.x -
                             static_cast<float>(m_continueButton->getWidth() + k)),
            Utils::serverInt(pictureHeight + origin.y -
                             s(static_cast<float>(fields.getInt(kPreButtonPosYField)) * 2.f) +
                             static_cast<float>(m_continueButton->getHeight() + k)),
            kPreAlignLeftTop);

        m_caption = GUICustomRichTextView::create(s(720.f), 0.f);
        // A copy of the current style is changed and pushed before the text is set, so that the
        // caption is written in it.
        RichTextStyle style = m_caption->currentStyle();
        style.m_color = cocos2d::ccColor3B{255, 255, 221};
        style.m_hAlign = 0;
        style.m_fontPath = Gui::getNormalFontPath();
        style.m_bold = true;
        m_caption->pushStyle(style);
        const auto& captions = fields.get<AmfLongMap<std::string>>(kPreCaptionsField);
        // With three captions the draw is 0, 1 or 2. The key is looked up rather than assumed, so
        // a gap in the numbering leaves the caption empty.
        const int drawn = Utils::randomInt(0, static_cast<int>(captions.size()) - 1);
        const auto caption = captions.find(drawn);
        if (caption != captions.end()) m_caption->setText(caption->second);
        m_caption->setPosition(Utils::serverInt(s(static_cast<float>(fields.getInt(kPreTextPosXField)) * 2.f) -
                                                origin.x - static_cast<float>(k)),
                               Utils::serverInt(pictureHeight + origin.y -
                                                s(static_cast<float>(fields.getInt(kPreTextPosYField)) * 2.f) +
                                                static_cast<float>(k)),
                               kPreAlignLeftTop);
        addChild(m_caption, 0.f, 0);
    } else {
        // Without the picture the button alone lets the player go on.
        addChild(m_continueButton, 0.f, 0);
        // The frame shrinks to the button, which then stands in the middle of the screen.
        setSize(m_continueButton->getWidth(), m_continueButton->getHeight());
        m_continueButton->setPosition(0, 0, kPreAlignLeftBottom);
        setPosition(static_cast<int>(screenWidth / 2.f), static_cast<int>(screenHeight / 2.f),
                    kPreAlignCentred);
    }
    setHidden(false);
    cocos2d::CCNode::setVisible(true);
    GUIWidget::open();
}

void TAreaPreloaderWnd::showById(int preloaderId) {
    World* world = World::getInstance();
    const core::Amf& setting = world->getUserVO()->getGlobalSettings().get("showLocationPreloader");
    // A setting that is missing, null or false means no preloader, and the window stays as it was.
    if (setting.isUndefined() || setting.isNull() || !setting.toBool()) return;
    const AreaPreloader* preloader = world->getAreaPreloader(preloaderId);
    if (!preloader) {
        m_preloader.reset();
        return;
    }
    m_preloader = *preloader;
    // The callback holds the window weakly, so a pending load does not keep it alive and does
    // nothing once it is gone. The window must already be owned by a shared pointer here.
    std::weak_ptr<TAreaPreloaderWnd> self = std::static_pointer_cast<TAreaPreloaderWnd>(getSharedPtr());
    m_loader.setCallback([self] {
        if (auto window = self.lock()) window->onMovieLoaded();
    });
    // A movie loaded now has run the callback already; one kept from before has not.
    m_calledBack = false;
    // The flag keeps the movie from being shown twice: if load() has already run the callback,
    // onMovieLoaded() is not called again.
    if (!m_loader.load(m_preloader->m_fields.getString(kPreSwfField)) && !m_calledBack) onMovieLoaded();
}

void TAreaPreloaderWnd::onMovieLoaded() {
    m_calledBack = true;
    // Held locally because show() resets the loader through clear(). Without a movie or a record
    // the window simply stays closed.
    std::shared_ptr<TSWFDefinition> definition = m_loader.getDefinition();
    if (!definition || !m_preloader) return;
    const AreaPreloader preloader = *m_preloader;  // show() clears the window first
    show(definition, preloader);
}

void TAreaPreloaderWnd::update(float dt) {
    m_loader.update();
    GUIFrame::update(dt);
}

void TAreaPreloaderWnd::onClose() {
    GUIFrame::onClose();
    clear();
    cocos2d::CCNode::setVisible(false);
}

void TAreaPreloaderWnd::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                      const UiEventPoint& /*point*/) {
    // The sender is tested for null first because the button is null after clear(), and two nulls
    // would compare equal. The window closes under the name set in the constructor.
    if (code == kUiClicked && sender && sender == m_continueButton.get()) closeModule(getName());
}
