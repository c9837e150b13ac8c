/*
 * Gives the load item its fixed caption and flags and holds on to the comparison step.
 */
#include "resources/SettingsLoader.h"

#include <utility>

#include "resources/CompareDataFilesLoader.h"

SettingsLoader::SettingsLoader(std::shared_ptr<CompareDataFilesLoader> compareStep)
    : LoadItemInterface("Разгораются светила", false, boost::none, boost::none, false),
      m_compareStep(std::move(compareStep)) {}
