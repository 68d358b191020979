#include "ui/toolkit/VyModalLoopScope.h"

#include "host/runner/MainLoop.h"

#include <memory>

namespace
{
// The host's tick: nested dispatches come about as often as the host's own.
constexpr int kNestedDispatchMilliseconds = 5;

class NestedDispatchTimer final : public juce::Timer
{
public:
    void timerCallback() override { hs::DispatchFromToolkit(); }
};

struct ScopeState
{
    int depth = 0;
    std::unique_ptr<NestedDispatchTimer> timer;
};

ScopeState& State()
{
    static ScopeState state;
    return state;
}
} // namespace

VyModalLoopScope::VyModalLoopScope()
{
    ScopeState& state = State();
    if (state.depth++ == 0) {
        state.timer = std::make_unique<NestedDispatchTimer>();
        state.timer->startTimer(kNestedDispatchMilliseconds);
    }
}

VyModalLoopScope::~VyModalLoopScope()
{
    ScopeState& state = State();
    if (--state.depth == 0)
        state.timer.reset();
}

bool VyModalLoopScope::IsActive()
{
    return State().depth > 0;
}

void EndAllModalLoops()
{
    juce::PopupMenu::dismissAllActiveMenus();
    if (juce::ModalComponentManager* modal = juce::ModalComponentManager::getInstanceWithoutCreating())
        modal->cancelAllModalComponents();
}
