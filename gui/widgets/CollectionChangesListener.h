#pragma once
// The receiver of a row source's change notifications. Types: 0 the rows at the indices changed,
// 1 everything changed (the indices may be empty), 2 the selection changed (the first index is the
// selected one, -1 for none).

#include <vector>

template <typename Index>
class CollectionChangesListener {
public:
    static constexpr int kChanged = 0;
    static constexpr int kReset = 1;
    static constexpr int kSelection = 2;

    virtual void onCollectionChanged(int type, const std::vector<Index>& indices) = 0;

protected:
    ~CollectionChangesListener() = default;
};
