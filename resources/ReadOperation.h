#pragma once
// Reading one local file on the resource worker into the form the request's need asks for.

#include <boost/any.hpp>

#include "net/download/ResourcePath.h"
#include "net/download/ResourcesNeedData.h"
#include "resources/Operation.h"

class ReadOperation;

class ReadOperationDelegate {
public:
    virtual ~ReadOperationDelegate() = default;
    virtual void onReadFinished(const ReadOperation& operation) = 0;
};

class ReadOperation : public Operation {
public:
    /// readPath: the local file read ("ld" or "lw"); requestPath: the path as requested (the
    /// remote path for a cache hit). The delegate is not owned and may be null; it must outlive
    /// the worker that runs the operation. An Amf need must carry a convert function.
    ReadOperation(ResourcePath readPath, ResourcePath requestPath, ReadOperationDelegate* delegate,
                  ResourcesNeedData needData);

    /// Worker thread. No: whether the file exists; Yes: its bytes as
    /// std::shared_ptr<cocos2d::CCData>; Amf: the whole file decoded as one AMF3 value and
    /// passed through convert. A missing or unreadable file, or an empty local path, fails.
    void start() override;
    /// Main thread: calls the delegate when there is one.
    void notifyDelegate() override;

    bool succeeded() const { return m_succeeded; }
    const boost::any& getResult() const { return m_result; }
    const ResourcePath& getReadPath() const { return m_readPath; }
    const ResourcePath& getRequestPath() const { return m_requestPath; }
    const ResourcesNeedData& getNeedData() const { return m_needData; }

private:
    ResourcePath m_readPath;
    ResourcePath m_requestPath;
    ReadOperationDelegate* m_delegate;
    ResourcesNeedData m_needData;
    bool m_succeeded = false;
    boost::any m_result;
};
