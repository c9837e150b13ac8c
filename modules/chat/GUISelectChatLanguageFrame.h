#pragma once
// The chat language chooser: one flag per chat language of the player other than the chosen
// one. A click chooses the language and closes the chooser's popup.

#include <memory>

#include "gui/GUIFrame.h"

class GUISelectChatLanguageFrame : public GUIFrame {
public:
    static constexpr int kLanguageId = -167;

    GUISelectChatLanguageFrame();
    ~GUISelectChatLanguageFrame() override;

    static std::shared_ptr<GUISelectChatLanguageFrame> create();

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// An entry with the flag of the language, tagged with it.
    void addLanguage(int language);
};
