/*
 * Cross-slides a fashion picture and its background, using two sprites per layer: one on display
 * and one that receives the next image. A pair chosen on the bus reaches show(), which starts the
 * loads. The image event then either puts the new image in place or starts a slide, update() moves
 * both sprites, and the finish methods swap the two pointers. Whether the displayed sprite is
 * visible decides between sliding and appearing in place. The composite joins the preview to the
 * strip, whose refresh() feeds it over the bus, so the preview must exist before onShow().
 */
#include "modules/spellbook/dressroom/GUIFashionViewer.h"

#include <algorithm>
#include <utility>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "modules/spellbook/dressroom/GUIFashionPanels.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kFashionPicture = 4;    // "fashionTpls" "picture"
constexpr PropertyBag::Field kFashionBgPicture = 4;  // "fashionBgTpls" "picture"

// A missing key or a value of another type gives 0, because the pointer form of any_cast returns
// null instead of throwing. show() takes 0 as "leave this layer alone", so an event may carry a
// single id.
int intParam(const EventParams& params, const char* key) {
    auto it = params.find(key);
    const int* value = it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
    return value ? *value : 0;
}

}  // namespace

// ---- the preview -------------------------------------------------------------------------------

GUIFashionPictureViewer::GUIFashionPictureViewer(int width, int height) : GUIFrame(width, height) {
    setLayout(kLayoutNone, 0);
    setClipping(true, true);
    const float iw = static_cast<float>(getInnerWidth()), ih = static_cast<float>(getInnerHeight());
    const float sx = iw / kDesignWidth, sy = ih / kDesignHeight;
    // The background takes the larger ratio and covers the frame, with the excess clipped; the
    // picture takes the smaller one and fits whole. For images of the design size, an inner area
    // of 448 x 624 gives sx 0.5 and sy 1, so the background is scaled by 1 and the picture by 0.5.
    const float sBack = std::max(sx, sy), sPic = std::min(sx, sy);
    const auto sprite = [this](float scale) {
        auto s = GUILazySprite::create(std::string(), 0.f);
        s->setScale(scale);
        s->setVisible(false);
        s->addListener(GUISprite::kImageChangedEvent, this);
        return s;
    };
    m_background = sprite(sBack);
    m_nextBackground = sprite(sBack);
    m_nextPicture = sprite(sPic);
    m_picture = sprite(sPic);
    // Siblings of equal order are drawn as added, so both pictures lie over both backgrounds.
    // Later swaps stay within a pair and keep it so.
    for (const auto& s : {m_background, m_nextBackground, m_nextPicture, m_picture}) {
        addChild(s, 0.f, 0);
        centre(s, static_cast<float>(getWidth()) / 2.f);
    }
    Model::getInstance()->addListener(BusEvent::kFashionChosen, this);
}

GUIFashionPictureViewer::~GUIFashionPictureViewer() {
    // Both kinds of registration were made with a bare this, and the getters let a sprite outlive
    // the viewer, so each must be undone here.
    Model::getInstance()->removeListener(BusEvent::kFashionChosen, this);
    for (const auto& s : {m_background, m_nextBackground, m_nextPicture, m_picture})
        if (s) s->removeListener(GUISprite::kImageChangedEvent, this);
}

void GUIFashionPictureViewer::centre(const std::shared_ptr<GUILazySprite>& sprite, float x) {
    sprite->setPosition(static_cast<int>(x), getHeight() / 2, kAlignCenterX | kAlignCenterY);
}

// Repeating the id already held does nothing, so the same pair can be posted again without
// restarting a slide. The two layers are handled independently.
void GUIFashionPictureViewer::show(int fashionId, int fashionBgId) {
    World* world = World::getInstance();
    const bool fashionChanged = fashionId != 0 && fashionId != m_fashionId;
    if (fashionChanged) m_fashionId = fashionId;
    if (fashionBgId != 0 && fashionBgId != m_fashionBgId) {
        // The sprite still sliding in is the one about to be loaded. Ending the slide first makes
        // it the displayed one and frees the other for the new image.
        if (m_backgroundSlideLeft > 0.f) finishBackgroundSlide();
        m_fashionBgId = fashionBgId;
        if (const FashionBgTpl* bg = world->getFashionBgTpl(fashionBgId))
            m_nextBackground->load(bg->m_fields.getString(kFashionBgPicture), 0.f);
    }
    if (fashionChanged) {
        if (m_pictureSlideLeft > 0.f) finishPictureSlide();
        if (const FashionTpl* f = world->getFashionTpl(fashionId))
            m_nextPicture->load(f->m_fields.getString(kFashionPicture), 0.f);
    }
}

void GUIFashionPictureViewer::finishBackgroundSlide() {
    centre(m_nextBackground, static_cast<float>(getWidth()) / 2.f);
    m_background->load(std::string(), 0.f);
    // The old sprite is hidden before the swap, since afterwards m_background names the new one.
    // The pair then stands as after any change: one sprite displayed at the centre, the other
    // hidden and waiting for a load.
    m_background->setVisible(false);
    std::swap(m_background, m_nextBackground);
    m_backgroundSlideLeft = 0.f;
}

void GUIFashionPictureViewer::finishPictureSlide() {
    centre(m_nextPicture, static_cast<float>(getWidth()) / 2.f);
    m_picture->load(std::string(), 0.f);
    m_picture->setVisible(false);
    std::swap(m_picture, m_nextPicture);
    m_pictureSlideLeft = 0.f;
}

void GUIFashionPictureViewer::onHide() {
    // With the ids cleared, choosing the same pair after reopening loads it again. With the
    // displayed sprites hidden, the next arrivals appear in place instead of sliding.
    m_fashionId = m_fashionBgId = 0;
    m_backgroundSlideLeft = m_pictureSlideLeft = 0.f;
    for (const auto& s : {m_background, m_nextBackground, m_nextPicture, m_picture}) {
        s->load(std::string(), 0.f);
        s->setVisible(false);
    }
}

void GUIFashionPictureViewer::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kFashionChosen) {
        show(intParam(params, "fashionId"), intParam(params, "fashionBgId"));
    } else if (eventId == GUISprite::kImageChangedEvent && sender) {
        const float half = static_cast<float>(getWidth()) / 2.f;
        if (sender == m_nextBackground.get()) {
            m_nextBackground->setVisible(true);
            if (m_background->isVisible()) {
                // The new background starts one old width to the right. In a viewer 400 wide with
                // an old background of 600, half is 200 and the new centre is 800.
                centre(m_nextBackground, half + static_cast<float>(m_background->getWidth()));
                m_backgroundSlideLeft = m_slideDuration;
            } else {
                finishBackgroundSlide();
            }
        } else if (sender == m_nextPicture.get()) {
            m_nextPicture->setVisible(true);
            if (m_picture->isVisible()) {
                // Mirrored for the picture: with half 200 and an old width of 300, the new centre
                // starts at -100.
                centre(m_nextPicture, half - static_cast<float>(m_picture->getWidth()));
                m_pictureSlideLeft = m_slideDuration;
            } else {
                finishPictureSlide();
            }
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIFashionPictureViewer::update(float dt) {
    const float half = static_cast<float>(getWidth()) / 2.f;
    if (m_backgroundSlideLeft > 0.f) {
        m_backgroundSlideLeft -= dt;
        // A long frame may overshoot, such as 0.05 s left and a dt of 0.1; finishing then sets the
        // exact end position and resets the timer to 0.
        if (m_backgroundSlideLeft <= 0.f) {
            finishBackgroundSlide();
        } else {
            const float width = static_cast<float>(m_background->getWidth());
            const float d = Utils::interpolate(0.f, width, m_slideDuration - m_backgroundSlideLeft, m_slideDuration);
            // Both sprites shift by the same d, which keeps their centres one old width apart.
            // With half 200, width 600 and d 150 they stand at 50 and 650.
            centre(m_background, half - d);
            centre(m_nextBackground, half + width - d);
        }
    }
    if (m_pictureSlideLeft > 0.f) {
        m_pictureSlideLeft -= dt;
        if (m_pictureSlideLeft <= 0.f) {
            finishPictureSlide();
        } else {
            const float width = static_cast<float>(m_picture->getWidth());
            const float e = Utils::interpolate(0.f, width, m_slideDuration - m_pictureSlideLeft, m_slideDuration);
            centre(m_picture, half + e);
            centre(m_nextPicture, half - width + e);
        }
    }
    GUIWidget::update(dt);
}

// ---- the composite -----------------------------------------------------------------------------

GUIMiniFashionViewer::GUIMiniFashionViewer(int width, int height) : GUIFrame(width, height) {
    setLayout(kLayoutNone, 0);
    m_bottomPanel = std::make_shared<GUIFashionBottomPanel>(width);
    m_bottomPanel->init();
    // The strip gets order 1 and the preview 0, so the strip stays on top although it is added
    // first.
    addChild(m_bottomPanel, 1.f, 0);
    m_bottomPanel->setPosition(0, 0, kAlignLeft | kAlignBottom);
    m_pictureViewer = std::make_shared<GUIFashionPictureViewer>(width, height);
    m_pictureViewer->init();
    addChild(m_pictureViewer, 0.f, 0);
    m_pictureViewer->setPosition(0, height, kAlignLeft | kAlignTop);
}

GUIMiniFashionViewer::~GUIMiniFashionViewer() = default;

// No direct call to the preview is needed: the pair that refresh() posts reaches it through its
// own bus listener.
void GUIMiniFashionViewer::onShow() { m_bottomPanel->refresh(); }

void GUIMiniFashionViewer::onHide() {
    m_bottomPanel->onHide();
    m_pictureViewer->onHide();
}
