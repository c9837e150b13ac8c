#pragma once
// A recipient of the chat input: a box with the recipient's nick that the input line holds. Kind
// 1 is a private message. Narrow form: the nick and the kind.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUIRichChatEdit;

class GUIChatUserBox : public GUIFrame {
public:
    GUIChatUserBox(std::weak_ptr<GUIRichChatEdit> input, std::string nick, int kind)
        : m_input(std::move(input)), m_nick(std::move(nick)), m_kind(kind) {}

    static std::shared_ptr<GUIChatUserBox> create(const std::weak_ptr<GUIRichChatEdit>& input,
                                                  const std::string& nick, int kind) {
        auto box = std::make_shared<GUIChatUserBox>(input, nick, kind);
        box->init();
        return box;
    }

    const std::string& getNick() const { return m_nick; }
    int getKind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    std::shared_ptr<GUIRichChatEdit> getInput() const { return m_input.lock(); }

private:
    std::weak_ptr<GUIRichChatEdit> m_input;
    std::string m_nick;
    int m_kind;
};
