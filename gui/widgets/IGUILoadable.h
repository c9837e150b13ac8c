#pragma once
// Widgets that build their visuals when they are first put to use and drop them again.

class IGUILoadable {
public:
    virtual ~IGUILoadable() = default;
    virtual void load() = 0;
    virtual void unload() = 0;
};
