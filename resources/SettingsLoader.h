#pragma once
// "Settings.amf" of the game load, with the comparison step of the data-file lists.

#include <memory>

#include "resources/LoadItemInterface.h"

class CompareDataFilesLoader;

class SettingsLoader : public LoadItemInterface {
public:
    /// Caption "Разгораются светила".
    explicit SettingsLoader(std::shared_ptr<CompareDataFilesLoader> compareStep);

    const std::shared_ptr<CompareDataFilesLoader>& getCompareStep() const { return m_compareStep; }

private:
    std::shared_ptr<CompareDataFilesLoader> m_compareStep;
};
