#pragma once
// A listener list that calls its listeners in the order they were added.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zel::toolkit::detail
{
/**
    The toolkit's listener lists. Unlike juce::ListenerList of JUCE 7.0.5, which calls the last
    added first, Call goes in the order of Add. Null and repeated listeners are ignored. A listener
    removed during a Call is not called afterwards (its slot is emptied and dropped once the
    outermost Call ends); one added during a Call is called in the same Call. Listeners are not
    owned. Message thread only.
*/
template <typename Listener>
class OrderedListeners
{
public:
    void Add(Listener* listener)
    {
        if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
            listeners_.push_back(listener);
    }

    void Remove(Listener* listener)
    {
        const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
        if (found == listeners_.end() || listener == nullptr)
            return;
        if (depth_ > 0)
            *found = nullptr;
        else
            listeners_.erase(found);
    }

    // Forgets every listener; during a Call none is called afterwards.
    void Clear()
    {
        if (depth_ > 0)
            std::fill(listeners_.begin(), listeners_.end(), nullptr);
        else
            listeners_.clear();
    }

    template <typename Callback>
    void Call(Callback&& callback)
    {
        struct Depth
        {
            OrderedListeners& list;
            explicit Depth(OrderedListeners& l) : list(l) { ++list.depth_; }
            ~Depth()
            {
                if (--list.depth_ == 0)
                    list.listeners_.erase(std::remove(list.listeners_.begin(), list.listeners_.end(), nullptr),
                                          list.listeners_.end());
            }
        } depth(*this);
        for (std::size_t index = 0; index < listeners_.size(); ++index)
        {
            if (Listener* listener = listeners_[index])
                callback(*listener);
        }
    }

private:
    std::vector<Listener*> listeners_;
    int depth_ = 0;
};
} // namespace zel::toolkit::detail
