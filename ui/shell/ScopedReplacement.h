#pragma once
// Swapping a replaceable set of calls for a scope.

#include <utility>

/**
    For a type with a static `Current()` (the calls in use now): replaces them for the lifetime of
    the scope and puts the previous ones back at its end. Tests swap the real calls for recording
    ones this way. Main thread only; not copyable.
*/
template <typename Replaceable>
class ScopedReplacement
{
public:
    explicit ScopedReplacement(Replaceable replacement) : saved_(std::move(Replaceable::Current()))
    {
        Replaceable::Current() = std::move(replacement);
    }
    ~ScopedReplacement() { Replaceable::Current() = std::move(saved_); }
    ScopedReplacement(const ScopedReplacement&) = delete;
    ScopedReplacement& operator=(const ScopedReplacement&) = delete;

private:
    Replaceable saved_;
};
