#include "ui/toolkit/VyModalLoopScope.h"

#include "host/runner/MainLoop.h"
#include "ui/toolkit/VyToolkitFrames.h"

#include <memory>

namespace
{
// The host's tick: nested dispatches come about as often as the host's own.
constexpr int kNestedDispatchMilliseconds = 5;

class NestedDispatchTimer final : public juce::Timer
{
public:
    void timerCallback() override
    {
        hs::DispatchFromToolkit();
        // The toolkit's own modal loop does not come back to the host's waits, where the host
        // paints the toolkit's windows: painted here at the same pace.
        VyToolkitFrames::PaintPending();
    }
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

namespace
{
// The end of a modal state, seen by a callback that may come after the wait gave up.
struct ModalEnd
{
    bool ended = false;
    int result = 0;
};
} // namespace

int WaitForModalState(juce::Component& component)
{
    if (! hs::CanWaitInNestedLoop()) {
        const VyModalLoopScope nested;
        return component.runModalLoop();
    }
    auto end = std::make_shared<ModalEnd>();
    juce::ModalComponentManager::getInstance()->attachCallback(&component, juce::ModalCallbackFunction::create([end](int result) {
        end->result = result;
        end->ended = true;
    }));
    hs::WaitInNestedLoop([end] { return end->ended; });
    return end->ended ? end->result : 0;
}

int ShowMenuAndWait(const juce::PopupMenu& menu)
{
    if (! hs::CanWaitInNestedLoop()) {
        juce::PopupMenu shown(menu);
        const VyModalLoopScope nested;
        return shown.show();
    }
    auto end = std::make_shared<ModalEnd>();
    juce::PopupMenu shown(menu);
    shown.showMenuAsync(juce::PopupMenu::Options(), [end](int result) {
        end->result = result;
        end->ended = true;
    });
    hs::WaitInNestedLoop([end] { return end->ended; });
    return end->ended ? end->result : 0;
}

void EndAllModalLoops()
{
    juce::PopupMenu::dismissAllActiveMenus();
    if (juce::ModalComponentManager* modal = juce::ModalComponentManager::getInstanceWithoutCreating())
        modal->cancelAllModalComponents();
}
