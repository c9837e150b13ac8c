#pragma once
// The accessor pair of a record or event member, written in the public part of a class.

/// Declares `const Type& getName() const` and `void setName(const Type&)` over the member.
#define QM_PLAIN_MEMBER(Type, Name, member) \
    const Type& get##Name() const {         \
        return member;                      \
    }                                       \
    void set##Name(const Type& value) {     \
        member = value;                     \
    }
