/*
 * Builds the shared shell of the bonus windows at each opening and drops it after closing. build()
 * creates the content frame, lets the subclass's builder fill it, then adds the header and centres
 * the window. The steps share m_content, which is empty whenever nothing is built.
 */
#include "modules/bank/BonusWindowBase.h"

#include "gui/GUIBatchSprite.h"
#include "gui/GUIFrame.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/Tileset.h"
#include "world/World.h"

using Gui::Units::S;

namespace Modules {
namespace Bonus {
namespace {

constexpr int kSettingsSpecOfferPicture = 71;
constexpr std::uint32_t kBaseAlignCentred = 3, kBaseAlignTopCentre = 17, kBaseAlignTopLeft = 20,
                        kBaseAlignLeftBottom = 36;

}  // namespace

WindowBase::WindowBase(const std::string& className, ContentBuilder builder, std::string captionImage)
    : RecordableWindow<GUIWindow2>(className, "bonusWindow", 1, 0),
      m_builder(std::move(builder)),
      m_captionImage(std::move(captionImage)) {
    setReleaseWithoutPress(true);
    setPadding(getPaddingLeft(), getPaddingBottom(), getPaddingRight(), getPaddingTop() - S(50.f));
    // The cast gives null when decoration 0 is absent or no Tileset, and the border then stays as
    // it is.
    if (auto frame = std::dynamic_pointer_cast<Tileset>(getDecoration(0)))
        for (int piece : {7, 8, 9}) frame->setPiece(piece, "", true);
}

void WindowBase::onOpen() {
    // Clearing first keeps a second opening without a close from stacking another content frame.
    clearContent();
    build();
    RecordableWindow<GUIWindow2>::onOpen();
}

void WindowBase::onClose() {
    // The base closes while the content still exists; the content goes only afterwards.
    RecordableWindow<GUIWindow2>::onClose();
    clearContent();
}

void WindowBase::clearContent() {
    if (!m_content) return;
    m_content->removeAllChildren(true);
    removeChild(m_content, true);
    m_content.reset();
}

void WindowBase::build() {
    setSize(0, 0);
    setPosition(0, 0, kBaseAlignLeftBottom);
    setCloseButtonVisible(false);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kBaseAlignTopLeft);
    setAutoWidth(true);
    setAutoHeight(true);
    m_content = GUIFrame::create();
    m_content->setLayout(kLayoutVertical, S(20.f));
    m_content->setLayoutAlign(kBaseAlignTopCentre);
    m_content->setAutoHeight(true);
    m_content->setPadding(S(260.f), S(40.f), S(20.f), S(80.f));
    if (m_builder) m_builder(m_content);
    addChild(m_content);
    // The header comes after the builder because makeHeader() places it by the content's height.
    // It is left out of the layout, so it takes no room there.
    m_content->addChild(makeHeader());
    // shared_from_this() needs a window already owned by a shared_ptr, so build() can't be called
    // from the constructor.
    centerOnScreen(std::static_pointer_cast<GUIWidget>(shared_from_this()), kBaseAlignCentred);
    setAutoWidth(false);
    setAutoHeight(false);
}

std::shared_ptr<GUIFrame> WindowBase::makeHeader() {
    World* world = World::getInstance();
    auto header = GUIFrame::create();
    auto place = [&header](const std::shared_ptr<GUIWidget>& image, float x, float y) {
        image->setLayoutIgnored(true);
        image->setPosition(static_cast<int>(x), static_cast<int>(y), kBaseAlignTopLeft);
        header->addChild(image);
    };
    auto ribbon = GUIBatchSprite::create("static/data/gui/quests/ribbonWideRed.png", 1);
    place(ribbon, -S(70.f), S(90.f) + S(20.f));
    place(GUILazySprite::create(world->getSettings().m_fields.getString(kSettingsSpecOfferPicture), 0.f), -S(200.f),
          S(372.f));
    place(GUISprite::create(world->getLocalePath(m_captionImage)), S(360.f), S(50.f) + S(20.f));
    header->setLayoutIgnored(true);
    header->setPosition(0, m_content->getHeight() - S(20.f), kBaseAlignLeftBottom);
    // The ribbon starts S(70) left of the content and is S(140) wider, so it sticks out equally on
    // both sides: in S units, a ribbon of 900 gives a content width of 760 and spans -70 to 830.
    m_content->setSize(ribbon->getWidth() - S(140.f), m_content->getHeight());
    return header;
}

}  // namespace Bonus
}  // namespace Modules
