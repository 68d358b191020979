#include "ui/panels/host/JuceView.h"

#include "ui/panels/host/JuceEmptyPanel.h"
#include "ui/panels/host/VyIDCCDragDropSource.h"
#include "ui/toolkit/JuceIDPanel.h"

#include "commonZi/ZiSessionUtils.h"
#include "host/native/NativeWindows.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/IPaletteServices.h"
#include "host/session/IApplication.h"
#include "host/session/ISession.h"

namespace
{

// The bounds from a native client rectangle, its size divided by the interface scale in single
// precision and truncated toward zero.
void SetBoundsFromClientRect(juce::Component& component, const hs::PMRect& client)
{
    const float scale = GetUIScaleFactor();
    const int width = static_cast<int>(static_cast<float>(client.right - client.left) / scale);
    const int height = static_cast<int>(static_cast<float>(client.bottom - client.top) / scale);
    component.setBounds(static_cast<int>(client.left), static_cast<int>(client.top), width, height);
}

// The native window of the palette that holds the view; 0 without one.
hs::uint64 PaletteNativeWindow(const hs::IControlView* view)
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return 0;
    hs::InterfacePtr<hs::IApplication> application(session->QueryApplication());
    hs::InterfacePtr<hs::IPaletteServices> services(application, hs::IID_IPALETTESERVICES);
    return services ? services->GetPaletteNativeWindow(services->GetPaletteOf(view)) : 0;
}

} // namespace

JuceView::JuceView(hs::IPMUnknown* boss) : DVControlView(boss) {}

JuceView::~JuceView()
{
    DeleteComponent();
    DeleteEmptyPanel();
}

JuceIDPanel* JuceView::GetComponent()
{
    if (component_ == nullptr)
        component_ = CreateComponent();
    return component_;
}

void JuceView::SetFrame(const hs::PMRect& frame, hs::bool16 invalidate)
{
    DVControlView::SetFrame(frame, invalidate);
    juce::Component* component = GetComponent();
    if (component == nullptr)
        component = empty_.get();
    if (component == nullptr)
        return;
    juce::ComponentPeer* peer = component->getPeer();
    if (peer == nullptr)
        return;
    const hs::uint64 parent = hs::NativeParent(reinterpret_cast<hs::uint64>(peer->getNativeHandle()));
    hs::PMRect client;
    if (parent == 0 || !hs::NativeClientRect(parent, client))
        return;
    SetBoundsFromClientRect(*component, client);
}

void JuceView::ConstrainSize(hs::PMReal& width, hs::PMReal& height)
{
    if (component_ == nullptr)
        return;
    const juce::Point<int> allowed = component_->ConstrainSize(static_cast<int>(width), static_cast<int>(height));
    width = allowed.x;
    height = allowed.y;
}

void JuceView::WindowChanged()
{
    DVControlView::WindowChanged();
    // Declared first, so that it is released last.
    hs::InterfacePtr<hs::IPMUnknown> parent(QueryParentFor(hs::IID_IPARENTWINDOW));
    if (!parent)
        parent.reset(QueryInterface(hs::IID_IPARENTWINDOW));
    if (!parent)
    {
        if (component_ != nullptr)
        {
            // The drag source must not keep asking a deleted component.
            SetDragSource(nullptr);
            DeleteComponent();
        }
        DeleteEmptyPanel();
        attachedParent_ = nullptr;
        return;
    }
    if (parent.get() == attachedParent_)
        return;

    const hs::uint64 palette = PaletteNativeWindow(this);
    if (palette == 0)
        return;
    const hs::uint64 first = hs::NativeFirstChild(palette);
    const hs::uint64 attach = first != 0 ? hs::NativeNextSibling(first) : 0;
    if (attach == 0)
        return;
    JuceIDPanel* component = GetComponent();
    if (component == nullptr)
    {
        // No palette for this session (one that needs the server, without it): the window shows
        // the interface's background and says why it is empty instead of staying blank.
        AttachEmptyPanel(attach);
        attachedParent_ = parent.get();
        return;
    }
    DeleteEmptyPanel();
    if (IsVisible(hs::kFalse))
        component->setVisible(true);
    hs::PMRect client;
    if (hs::NativeClientRect(attach, client))
    {
        juce::Desktop::getInstance().setGlobalScaleFactor(GetUIScaleFactor());
        SetBoundsFromClientRect(*component, client);
    }
    // The toolkit keeps an existing native window as it is (same style flags): a component attached
    // under another palette's window is taken off the desktop first.
    if (component->isOnDesktop())
        component->removeFromDesktop();
    component->addToDesktop(0, reinterpret_cast<void*>(attach));
    attachedParent_ = parent.get();
    SetDragSource(component);
}

void JuceView::AttachEmptyPanel(hs::uint64 attach)
{
    if (empty_ == nullptr)
        empty_ = std::make_unique<JuceEmptyPanel>();
    empty_->setVisible(true);
    hs::PMRect client;
    if (hs::NativeClientRect(attach, client))
    {
        juce::Desktop::getInstance().setGlobalScaleFactor(GetUIScaleFactor());
        SetBoundsFromClientRect(*empty_, client);
    }
    if (empty_->isOnDesktop())
        empty_->removeFromDesktop();
    empty_->addToDesktop(0, reinterpret_cast<void*>(attach));
}

void JuceView::DeleteEmptyPanel()
{
    if (empty_ == nullptr)
        return;
    empty_->removeFromDesktop();
    empty_.reset();
}

void JuceView::DeleteComponent()
{
    if (component_ == nullptr)
        return;
    component_->removeFromDesktop();
    delete component_;
    component_ = nullptr;
}

void JuceView::SetDragSource(JuceIDPanel* component)
{
    hs::InterfacePtr<hs::IDragDropSource> source(this, hs::IID_IDRAGDROPSOURCE);
    if (auto* bridge = dynamic_cast<VyIDCCDragDropSource*>(source.get()))
        bridge->SetSource(component);
}
