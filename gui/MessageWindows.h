#pragma once
// The standard dialogs: a question window with caller content and two answer buttons
// ("msgWindow"), an information window with a title and a wrapped text ("infoWindow"), and a text
// input window with a prompt, a field and two buttons ("editTextWindow"). The main screen makes
// each once and reuses it; every show rebuilds the content from the parameter record and opens
// the window. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "gui/GUIWindow2.h"

class GUIRichTextEdit;

namespace Gui::Message {

struct MessageParams {
    std::shared_ptr<GUIWidget> content;
    std::string title = "Информация";
    std::string yesCaption = "Да";
    std::string noCaption = "Нет";
    std::function<void()> onYes;
    std::function<void()> onNo;
};

struct EditTextParams {
    std::string prompt = "Имя игрока";
    std::string title = "Заголовок";
    std::string okCaption = "Да";
    std::string cancelCaption = "Нет";
    /// Receives the entered text as UTF-8.
    std::function<void(const std::string&)> onOk;
    std::function<void()> onCancel;
    /// Runs when the window closes without either button having run its callback.
    std::function<void()> onDismiss;
};

class Window : public GUIWindow2 {
public:
    Window();
    static std::shared_ptr<Window> create();
    void show(const MessageParams& params);
    const std::shared_ptr<GUIFrame>& getContentFrame() const { return m_content; }

private:
    std::shared_ptr<GUIFrame> m_content;
    MessageParams m_params;
};

class InfoWindow : public GUIWindow2 {
public:
    InfoWindow();
    static std::shared_ptr<InfoWindow> create();
    void init() override;
    void show(const std::string& title, const std::string& text);
    const std::shared_ptr<GUIFrame>& getContentFrame() const { return m_content; }

private:
    std::shared_ptr<GUIFrame> m_content;
};

class GUIEditTextWnd : public GUIWindow2 {
public:
    GUIEditTextWnd();
    static std::shared_ptr<GUIEditTextWnd> create();
    void init() override;
    void show(const EditTextParams& params);
    /// Runs on dismiss when neither button answered.
    void onClose() override;
    const std::shared_ptr<GUIFrame>& getContentFrame() const { return m_content; }
    const std::shared_ptr<GUIRichTextEdit>& getInput() const { return m_input; }
    bool isAnswered() const { return m_answered; }
    bool isCancelled() const { return m_cancelled; }

private:
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIRichTextEdit> m_input;
    bool m_answered = false;
    bool m_cancelled = false;
    EditTextParams m_params;
};

}  // namespace Gui::Message
