#pragma once
// The item name filter: the caption "Название предмета:" and a one-line edit field; Return in
// the field runs the confirm callback (an empty text too). The owner reads the field's text and
// ends its input.

#include <functional>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUILabel;
class GUIRichTextEdit;

class GUIFilterName : public GUIFrame {
public:
    using Callback = std::function<void(GUIWidget* sender, int eventId, int code, const UiEventPoint& point)>;

    GUIFilterName(int width, Callback callback);
    ~GUIFilterName() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The field's text (UTF-8).
    void setText(const std::string& text);

    const std::shared_ptr<GUIRichTextEdit>& getEdit() const { return m_edit; }
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }

private:
    std::shared_ptr<GUIRichTextEdit> m_edit;
    std::shared_ptr<GUILabel> m_caption;
    Callback m_callback;
};
