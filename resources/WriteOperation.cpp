/*
 * Writes the bytes to the target's file and keeps the outcome, which the delegate later reads from
 * the operation itself.
 */
#include "resources/WriteOperation.h"

#include <utility>

#include "base/CCData.h"
#include "core/utils/FileUtils.h"

WriteOperation::WriteOperation(ResourcePath target, ResourcePath source,
                               std::shared_ptr<cocos2d::CCData> data, WriteOperationDelegate* delegate,
                               ResourcesNeedData needData)
    : m_target(std::move(target)),
      m_source(std::move(source)),
      m_data(std::move(data)),
      m_delegate(delegate),
      m_needData(std::move(needData)) {}

WriteOperation::~WriteOperation() = default;

void WriteOperation::start() {
    // An empty string from writeFile is the sign of failure; it is kept as a flag for succeeded().
    m_succeeded = !Utils::writeFile(m_target.getUrl(), m_data).empty();
}

void WriteOperation::notifyDelegate() {
    if (m_delegate) m_delegate->onWriteFinished(*this);
}
