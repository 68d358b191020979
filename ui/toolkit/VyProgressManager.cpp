/*
 * Shows the progress of long operations through two host bars owned by one shared instance. The
 * static calls all work on that instance, and a bar is on show just as long as its pointer is set,
 * so updates test the pointer first. The range label is rebuilt from the stored position, end and
 * title at each change of position. EndRange leaves the task bar and the host's progress state
 * alone; EndAll clears both.
 */
#include "ui/toolkit/VyProgressManager.h"

#include "host/base/PMString.h"
#include "host/objects/InterfacePtr.h"
#include "host/progress/RangeProgressBar.h"
#include "host/progress/TaskProgressBar.h"
#include "host/session/IProgressState.h"
#include "host/session/ISession.h"

#include <fmt/xchar.h>

namespace
{
hs::PMString Untranslatable(const std::wstring& text)
{
    hs::PMString string(text);
    string.SetTranslatable(hs::kFalse);
    return string;
}
} // namespace

VyProgressManager::VyProgressManager() = default;

VyProgressManager::~VyProgressManager() = default;

VyProgressManager& VyProgressManager::Instance()
{
    static VyProgressManager instance;
    return instance;
}

std::wstring VyProgressManager::RangeLabel() const
{
    // Position 3, end 10 and title "Pages" give "(3/10) Pages".
    return fmt::format(L"{} {}", fmt::format(L"({:d}/{:d})", position_, rangeEnd_), rangeTitle_);
}

void VyProgressManager::StartTask(const std::wstring& title, int numberOfTasks, bool a, bool b)
{
    // Must come first: run after the assignment, it would destroy the new bar.
    EndAll();
    Instance().taskBar_ = std::make_unique<hs::TaskProgressBar>(Untranslatable(title), numberOfTasks, hs::kTrue,
                                                                 b ? hs::kTrue : hs::kFalse, nullptr,
                                                                 static_cast<hs::uint32>(a));
}

void VyProgressManager::StartRange(const std::wstring& title, int from, int to)
{
    VyProgressManager& self = Instance();
    // Destroys the old bar before the new one is constructed, so the two never overlap.
    self.rangeBar_.reset();
    // RangeLabel reads title and end, so both are set before the bar is built. The label ignores
    // from: after SetPosition(2), a range 0 to 9 opens with "(2/9)".
    self.rangeTitle_ = title;
    self.rangeEnd_ = to;
    self.rangeBar_ = std::make_unique<hs::RangeProgressBar>(Untranslatable(self.RangeLabel()), from, to, hs::kTrue,
                                                            hs::kFalse, nullptr, 1, nullptr);
}

void VyProgressManager::SetPosition(int position)
{
    VyProgressManager& self = Instance();
    // Stored before the test, so the value is kept even without a bar.
    self.position_ = position;
    if (!self.rangeBar_)
        return;
    self.rangeBar_->SetTaskText(Untranslatable(self.RangeLabel()), hs::kTrue);
    self.rangeBar_->SetPosition(position);
}

void VyProgressManager::SetTaskStatus(const std::wstring& text)
{
    VyProgressManager& self = Instance();
    if (self.taskBar_)
        self.taskBar_->SetTaskStatus(Untranslatable(text));
}

void VyProgressManager::AdvanceTask()
{
    VyProgressManager& self = Instance();
    if (self.taskBar_)
        self.taskBar_->DoTask(Untranslatable(L""), 1);
}

void VyProgressManager::SetTaskPosition(int position)
{
    VyProgressManager& self = Instance();
    if (self.taskBar_)
        self.taskBar_->SetPosition(position);
}

void VyProgressManager::EndRange()
{
    Instance().rangeBar_.reset();
}

void VyProgressManager::EndAll()
{
    VyProgressManager& self = Instance();
    self.rangeBar_.reset();
    self.taskBar_.reset();
    // Without a session the bars are already gone; just the state change is skipped.
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return;
    hs::InterfacePtr<hs::IProgressState> state(session, hs::UseDefaultIID());
    if (state)
        state->SetProgressActive(hs::kFalse);
}
