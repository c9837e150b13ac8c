#pragma once
// The mount's paper doll (item place "mount_<template id>"): the current mount's figure, drawn
// with its rider while it is the saddled mount, the six mount equipment cells along the bottom
// (own mounts only) and, in the upper left corner, the time left on the saddle. Main thread only.

#include <memory>
#include <string>

#include "modules/character/CharacterViewBase.h"
#include "records/MountRecords.h"

class GUILabel;

class GUIMountInfo : public CharacterViewBase {
public:
    /// module: the viewed player's mount (no cells, no bus events); compare: one half of the
    /// comparison window.
    GUIMountInfo(bool module, bool compare, int width, int height);
    ~GUIMountInfo() override;

    /// A template of another id becomes current and the figure is dressed; an equal id does nothing.
    void setMount(const MountTpl& tpl);
    /// Dresses the figure for the current mount: the rider on the saddled mount, else the mount
    /// alone. Nothing without a figure or a current mount.
    void showMountFigure();

    std::shared_ptr<GUIFrame> createSlots() override;
    void show() override;
    void hide() override;
    void updateFigure() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    const MountTpl& getMount() const { return m_mount; }
    const std::shared_ptr<GUILabel>& getExpiryLabel() const { return m_expiryLabel; }
    const std::shared_ptr<GUIFrame>& getSlotsFrame() const { return m_slotsFrame; }
    /// The body file of a template for an owner's gender ("gender" "male" or any other value).
    static const std::string& bodyFor(const MountTpl& tpl, int gender);

private:
    void subscribe(bool on);
    /// The remaining seconds of the saddle buff of the current mount; 0 when none or run out.
    int secondsLeft() const;

    MountTpl m_mount;
    std::shared_ptr<GUILabel> m_expiryLabel;
    std::shared_ptr<GUIFrame> m_slotsFrame;
    bool m_subscribed = false;
};
