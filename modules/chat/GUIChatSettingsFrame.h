#pragma once
// The filter settings of one players list, shown in a popup over the chat's settings button.
// Least form: a frame holding the list and its three buttons, each of which closes the popup.

#include <memory>

#include "gui/GUIFrame.h"

class GUIChatUsersList;

class GUIChatSettingsFrame : public GUIFrame {
public:
    explicit GUIChatSettingsFrame(const std::shared_ptr<GUIChatUsersList>& list);
    ~GUIChatSettingsFrame() override;

    static std::shared_ptr<GUIChatSettingsFrame> create(const std::shared_ptr<GUIChatUsersList>& list);

    std::shared_ptr<GUIChatUsersList> getList() const { return m_list.lock(); }

private:
    std::weak_ptr<GUIChatUsersList> m_list;
};
