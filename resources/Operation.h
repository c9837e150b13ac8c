#pragma once
// A unit of file work for the resource worker: start() runs once on the worker thread,
// notifyDelegate() once on the main thread after the owner has collected the finished operation.

class Operation {
public:
    virtual ~Operation() = default;
    /// Worker thread: does the work; touches only the operation's own members and the disk.
    virtual void start() = 0;
    /// Main thread: reports the outcome.
    virtual void notifyDelegate() = 0;
};
