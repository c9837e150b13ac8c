#pragma once
// The frame of the promotional bonus windows: no top border, no close button, the wide red
// ribbon, the promotional picture ("specOfferPicture") and a localized caption image above the
// content, centred on the screen. A subclass gives the content builder and the caption image.

#include <functional>
#include <memory>
#include <string>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIFrame;

namespace Modules {
namespace Bonus {

class WindowBase : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    using ContentBuilder = std::function<void(const std::shared_ptr<GUIFrame>&)>;

    void onOpen() override;
    void onClose() override;

    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::string& getCaptionImage() const { return m_captionImage; }

protected:
    WindowBase(const std::string& className, ContentBuilder builder, std::string captionImage);

    void clearContent();
    void build();

private:
    std::shared_ptr<GUIFrame> makeHeader();

    ContentBuilder m_builder;
    std::shared_ptr<GUIFrame> m_content;
    std::string m_captionImage;
};

}  // namespace Bonus
}  // namespace Modules
