#include "ui/dam/VyDAMMainComp.h"

#include "session/ZelPrivileges.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetQueriesBinaryData.h"
#include "ui/browser/QuerySelectorComp.h"
#include "ui/browser/ZelCurrentSelection.h"
#include "ui/browser/ZelDisplayStatusManager.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/browser/thumbnails/ZelThumbnailViewComp.h"
#include "ui/dam/VyImportBinaryDialog.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/toolkit/VyPostInitManager.h"
#include "ui/toolkit/VyTranslatedText.h"
#include "ui/toolkit/ZelPaginatorComponent.h"

namespace
{
constexpr int kBinaryKind = 16;
constexpr int kImportPrivilege = 1050;
constexpr int kListModeId = 1;
constexpr int kThumbnailsModeId = 2;
constexpr int kTableMode = 0;
constexpr int kThumbnailsMode = 1;
constexpr int kImportButtonWidth = 80;
constexpr int kImportButtonRight = 90;
const char* const kDAMStatusTag = "DAMMainComponent";
const char* const kDisplayModeAttribute = "DisplayModeViews";
const char* const kListStatusAttribute = "ItemsListStatus";

juce::String DAMStatusText(const juce::XmlElement& element)
{
    auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    format.customEncoding = "UTF-8";
    return element.toString(format);
}
} // namespace

VyDAMMainComp::VyDAMMainComp() : ZelComponentStatus(this)
{
    setName("VyDAMMainComponent");
    setComponentID("VyDAMMainComponent");

    querySelector_ = std::make_unique<QuerySelectorComp>();
    displayCombo_ = std::make_unique<juce::ComboBox>("DAM Combo");
    displayCombo_->addItem(TranslatedText(L"List"), kListModeId);
    displayCombo_->addItem(TranslatedText(L"Thumbnails"), kThumbnailsModeId);
    // Selected before this component listens: the notification, delivered later, sets the mode once.
    displayCombo_->setSelectedId(kListModeId, juce::sendNotificationAsync);
    importButton_ = std::make_unique<juce::TextButton>(TranslatedText(L"Import"));
    importButton_->setEnabled(ZelPrivileges::GetInstance().HasPrivilege(kImportPrivilege, 0, 0));
    paginator_ = std::make_unique<ZelPaginatorComponent>();
    list_ = std::make_unique<VyItemsList>(kBinaryKind, 0, 0, &ZelCurrentSelection::GetInstance());
    list_->SetPreviewOnClick(true);

    addAndMakeVisible(*querySelector_);
    addAndMakeVisible(*displayCombo_);
    addAndMakeVisible(*importButton_);
    addAndMakeVisible(*paginator_);
    addAndMakeVisible(*list_);

    querySelector_->AddListener(this);
    displayCombo_->addListener(this);
    list_->AddListener(this);
    importButton_->addListener(this);
    paginator_->AddListener(this);

    postInitRegistered_ = VyPostInitManager::GetInstance().Register(this);
    if (!postInitRegistered_)
        PostInit();
}

VyDAMMainComp::~VyDAMMainComp()
{
    list_->RemoveListener(this);
    KeepListStatus();
    ZelDisplayStatusManager::GetInstance().SaveStatus(*this);
    if (postInitRegistered_)
        VyPostInitManager::GetInstance().Unregister(this);
    SetRemembered({});
    list_.reset();
    paginator_.reset();
    importButton_.reset();
    displayCombo_.reset();
    querySelector_.reset();
}

void VyDAMMainComp::PostInit()
{
    if (!VyLocalLoginUtils::GetInstance().IsLocalMode())
        LoadQueries();
    ZelDisplayStatusManager::GetInstance().LoadStatus(*this);
}

void VyDAMMainComp::LoadQueries()
{
    ZelServerCall call;
    SCGetQueriesBinaryData command;
    const bool ok = call.Execute(command);
    juce::ComboBox& queries = querySelector_->GetQueriesComboBox();
    queries.clear(juce::dontSendNotification);
    if (!ok)
        return;
    for (int index = 0; index < command.GetQueryCount(); ++index)
    {
        int id = 0;
        std::wstring name;
        command.GetQuery(index, id, name);
        queries.addItem(juce::String(name.c_str()), id);
    }
}

void VyDAMMainComp::GetSelectedItems(std::vector<ZelItem*>& items) const
{
    list_->GetSelectedItems(items);
}

bool VyDAMMainComp::IsMouseOverList() const
{
    const juce::Point<float> mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
    const juce::Component* first = juce::Desktop::getInstance().findComponentAt(mouse.roundToInt());
    if (first == nullptr)
        return false;
    bool onEntry = dynamic_cast<const ZelThumbnailViewComp*>(first) != nullptr;
    for (const juce::Component* component = first; component != nullptr; component = component->getParentComponent())
    {
        if (!onEntry)
            if (const auto* box = dynamic_cast<const juce::ListBox*>(component))
                onEntry = box->getRowContainingPosition(box->getLocalPoint(nullptr, mouse).roundToInt().x,
                                                        box->getLocalPoint(nullptr, mouse).roundToInt().y) >= 0;
        if (component == list_.get())
            return onEntry;
    }
    return false;
}

void VyDAMMainComp::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    querySelector_->setBounds(4, 4, w - 125, 24);
    displayCombo_->setBounds(w - 117, 4, 113, 24);
    list_->setBounds(0, 40, w, h - 80);
    importButton_->setBounds(10, h - 25, kImportButtonWidth, 20);
    const int third = (w - kImportButtonRight) / 3;
    paginator_->setBounds(kImportButtonRight + third, h - 25, 2 * third, 20);
}

void VyDAMMainComp::QuerySelected(int queryId)
{
    queryId_ = queryId;
    paginator_->SetFirstIndex(0);
    paginator_->SetTotal(list_->RunQuery(queryId, 0, true, nullptr));
}

void VyDAMMainComp::RefreshRequested(juce::ModifierKeys)
{
    const std::vector<ZelItem*> current = ZelCurrentSelection::GetInstance().GetSelection();
    if (current.empty() || list_->ContainsAll(current))
    {
        list_->RefreshQuery(&remembered_);
    }
    else
    {
        ZelItem::RetainAll(current);
        SetRemembered({});
        list_->RefreshQuery(nullptr);
        SetRemembered(current);
        ZelItem::ReleaseAll(current);
    }
    list_->RefreshView();
}

void VyDAMMainComp::PageChanged(int firstIndex)
{
    list_->RunQuery(queryId_, firstIndex, false, nullptr);
}

void VyDAMMainComp::comboBoxChanged(juce::ComboBox* box)
{
    if (box != displayCombo_.get())
        return;
    if (box->getSelectedId() == kListModeId)
    {
        list_->SetDisplayMode(kTableMode);
        list_->SetPreviewOnClick(true);
        if (!savedListStatus_.empty())
            list_->RestoreStatus(savedListStatus_);
    }
    else if (box->getSelectedId() == kThumbnailsModeId)
    {
        KeepListStatus();
        list_->SetDisplayMode(kThumbnailsMode);
    }
}

void VyDAMMainComp::buttonClicked(juce::Button* button)
{
    if (button == importButton_.get() && VyImportBinaryDialog::Run(0, false, -1))
        LoadQueries();
}

void VyDAMMainComp::ItemsChanged(const std::vector<ZelItem*>&)
{
    list_->RefreshView();
}

void VyDAMMainComp::ItemsAdded(const std::vector<ZelItem*>& items)
{
    list_->BeginAddingItems();
    for (ZelItem* item : items)
        if (item != nullptr && item->GetKind() == kBinaryKind)
            list_->AddItem(item);
    list_->EndAddingItems();
    list_->RefreshView();
}

void VyDAMMainComp::ItemsRemoved(const std::vector<ZelItem*>& items)
{
    std::vector<int> ids;
    for (ZelItem* item : items)
        if (item != nullptr)
            ids.push_back(item->GetId());
    list_->RemoveItemsById(ids);
    list_->RefreshView();
}

std::wstring VyDAMMainComp::SaveStatus()
{
    juce::XmlElement status(kDAMStatusTag);
    status.setAttribute(kDisplayModeAttribute, displayCombo_->getSelectedId());
    status.setAttribute(kListStatusAttribute, juce::String(savedListStatus_.c_str()));
    if (list_->GetDisplayMode() == kTableMode)
        list_->SaveLayoutInto(status);
    return DAMStatusText(status).toWideCharPointer();
}

void VyDAMMainComp::RestoreStatus(const std::wstring& text)
{
    const std::unique_ptr<juce::XmlElement> status = juce::parseXML(juce::String(text.c_str()));
    if (status == nullptr || !status->hasTagName(kDAMStatusTag))
        return;
    if (list_->GetDisplayMode() == kTableMode)
        list_->RestoreLayoutFrom(*status);
    if (status->hasAttribute(kListStatusAttribute))
        savedListStatus_ = status->getStringAttribute(kListStatusAttribute).toWideCharPointer();
    if (!status->hasAttribute(kDisplayModeAttribute))
        return;
    const int mode = status->getIntAttribute(kDisplayModeAttribute, 0);
    if (mode == 0 || mode == displayCombo_->getSelectedId())
        return;
    displayCombo_->setSelectedId(mode, juce::dontSendNotification);
    if (mode == kListModeId)
    {
        list_->SetDisplayMode(kTableMode);
        list_->SetPreviewOnClick(true);
    }
    else if (mode == kThumbnailsModeId)
    {
        list_->SetDisplayMode(kThumbnailsMode);
    }
}

void VyDAMMainComp::KeepListStatus()
{
    if (list_->GetDisplayMode() == kTableMode)
        savedListStatus_ = list_->SaveStatus();
}

void VyDAMMainComp::SetRemembered(const std::vector<ZelItem*>& items)
{
    ZelItem::RetainAll(items);
    ZelItem::ReleaseAll(remembered_);
    remembered_ = items;
}
