/*
 * Collects a name, a type, a schema and a template flag for a new EI and refuses to confirm until
 * the first three are given. The constructor builds the form and asks the server for the types;
 * the selected type then decides which schemas are requested. A change of type comes in through
 * comboBoxChanged, which reloads the schemas and renews the proposed name. A name can be proposed
 * only after SetContext has supplied the document, so it has to be called before the dialog is
 * shown. The getters read the controls directly, so they give the current state at any time.
 */
#include "ui/panels/ZelCreateEIComponent.h"

#include "common/VyTranslations.h"
#include "commonZi/ContentManager/ZelEiFrameUtils.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetEITypes.h"
#include "soap/Commands/SCGetSchemas.h"
#include "ui/panels/ComboBoxNoReturnKey.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/ZelLabel.h"
#include "ui/toolkit/ZelTextEditor.h"
#include "ui/toolkit/ZelToggle.h"

namespace
{

// Types up to this id are the system's own and never offered for a new EI.
constexpr int kHighestReservedEiType = 100;

std::unique_ptr<ZelLabel> MakeCreateEiLabel(const char* componentName, const wchar_t* text)
{
    auto label = std::make_unique<ZelLabel>(componentName, juce::String(Translate(text).c_str()));
    label->setJustificationType(juce::Justification::centredLeft);
    return label;
}

void ShowCreateEiWarning(const juce::String& message)
{
    ShowMessageBox(2, "Create EI", message);
}

} // namespace

ZelCreateEIComponent::ZelCreateEIComponent() : VyJuceDialogComponent(3)
{
    nameEditor_ = std::make_unique<ZelTextEditor>("new text editor", 0);
    nameLabel_ = MakeCreateEiLabel("name label", L"Name:");
    schemaLabel_ = MakeCreateEiLabel("schema label", L"XML schema:");
    schemaCombo_ = std::make_unique<ComboBoxNoReturnKey>("schema combo");
    typeLabel_ = MakeCreateEiLabel("type label", L"Type:");
    typeCombo_ = std::make_unique<ComboBoxNoReturnKey>("type combo");
    templateToggle_ = std::make_unique<ZelToggle>(juce::String());
    templateLabel_ = MakeCreateEiLabel("template label", L"Is template:");
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             nameEditor_.get(), nameLabel_.get(), schemaLabel_.get(), schemaCombo_.get(), typeLabel_.get(),
             typeCombo_.get(), templateToggle_.get(), templateLabel_.get()})
        addAndMakeVisible(*child);
    // The rows appear in the order they are added here, which differs from the order in which the
    // parts were created.
    form_.AddRow(*typeLabel_, *typeCombo_);
    form_.AddRow(*schemaLabel_, *schemaCombo_);
    form_.AddRow(*nameLabel_, *nameEditor_);
    form_.AddRow(*templateLabel_, *templateToggle_);
    typeCombo_->addListener(this);
    schemaCombo_->addListener(this);
    // Types come first because LoadSchemas reads the selected type; with none selected it leaves
    // the schema list empty.
    LoadTypes();
    LoadSchemas();
    setSize(400, 200);
}

ZelCreateEIComponent::~ZelCreateEIComponent()
{
    typeCombo_->removeListener(this);
    schemaCombo_->removeListener(this);
}

void ZelCreateEIComponent::SetContext(const hs::UIDRef& document, int pageId, const std::wstring& pageName)
{
    document_ = document;
    pageId_ = pageId;
    pageName_ = pageName;
    UpdateProposedName();
}

std::wstring ZelCreateEIComponent::GetName() const
{
    return nameEditor_->getText().toWideCharPointer();
}

int ZelCreateEIComponent::GetSchemaId() const
{
    return schemaCombo_->getSelectedId();
}

int ZelCreateEIComponent::GetTypeId() const
{
    return typeCombo_->getSelectedId();
}

int ZelCreateEIComponent::IsTemplate() const
{
    return templateToggle_->getToggleState() ? 1 : 0;
}

ComboBoxNoReturnKey& ZelCreateEIComponent::GetTypeCombo()
{
    return *typeCombo_;
}

ComboBoxNoReturnKey& ZelCreateEIComponent::GetSchemaCombo()
{
    return *schemaCombo_;
}

ZelTextEditor& ZelCreateEIComponent::GetNameEditor()
{
    return *nameEditor_;
}

ZelToggle& ZelCreateEIComponent::GetTemplateToggle()
{
    return *templateToggle_;
}

// Stops at the first failed check, so the user gets one warning at a time. An id of 0 is how a
// combo box reports that nothing is selected.
bool ZelCreateEIComponent::Validate()
{
    if (GetName().empty())
    {
        ShowCreateEiWarning("The name can't be empty.");
        return false;
    }
    if (GetSchemaId() == 0)
    {
        ShowCreateEiWarning("You must select the schema.");
        return false;
    }
    if (GetTypeId() == 0)
    {
        ShowCreateEiWarning(juce::String(Translate(L"You must select the type.").c_str()));
        return false;
    }
    return true;
}

void ZelCreateEIComponent::resized()
{
    // setSize in the constructor comes after every part exists, but keep the order safe.
    if (templateLabel_ != nullptr)
        form_.PerformLayout(GetContentArea());
    VyJuceDialogComponent::resized();
}

// This object listens to both combo boxes, but only the type affects other fields: the schema list
// and the proposed name depend on it, and nothing here depends on the schema.
void ZelCreateEIComponent::comboBoxChanged(juce::ComboBox* comboBox)
{
    if (comboBox != typeCombo_.get())
        return;
    LoadSchemas();
    UpdateProposedName();
}

void ZelCreateEIComponent::LoadTypes()
{
    ZelServerCall call;
    SCGetEITypes command;
    if (!call.Execute(command))
        return;
    for (int i = 0; i < command.GetFlatCount(); ++i)
    {
        SDEIType type;
        // An entry that cannot be read is skipped like a reserved one. The limit is inclusive: id
        // 100 is left out, id 101 is offered.
        if (!command.GetType(i, type) || type.GetIntField0() <= kHighestReservedEiType)
            continue;
        typeCombo_->AddEntry(juce::String(type.GetStringField1().c_str()), type.GetIntField0());
    }
    typeCombo_->PopulateEntries(true);
}

void ZelCreateEIComponent::LoadSchemas()
{
    // Cleared before the type is checked, so the schemas of an earlier type never stay behind when
    // no type is selected. No notification is sent for the clearing.
    schemaCombo_->ClearEntries(juce::dontSendNotification);
    const int typeId = GetTypeId();
    if (typeId == 0)
        return;
    ZelServerCall call;
    SCGetSchemas command;
    command.SetIntParam0(typeId);
    command.SetIntParam1(ZelLoginData::GetInstance().GetUserId());
    call.Execute(command);
    const int defaultSchema = command.GetDefaultSchemaId();
    bool hasDefault = false;
    for (int i = 0; i < command.GetResultCount0(); ++i)
    {
        SDSchema schema;
        if (!command.GetSchema(i, schema))
            continue;
        schemaCombo_->AddEntry(juce::String(schema.GetStringField1().c_str()), schema.GetIntField0());
        hasDefault = hasDefault || schema.GetIntField0() == defaultSchema;
    }
    schemaCombo_->PopulateEntries(true);
    // The server's default is selected only if it was among the schemas listed: a default of 7
    // with schemas 3 and 5 is not applied.
    if (hasDefault)
        schemaCombo_->setSelectedId(defaultSchema, juce::sendNotificationAsync);
}

// defaultName_ keeps the last proposal. A field that still equals it, or is empty, counts as
// untouched and gets a new proposal; other text is the user's own and stays.
void ZelCreateEIComponent::UpdateProposedName()
{
    const std::wstring typed = GetName();
    if (typed != defaultName_ && !typed.empty())
        return;
    if (document_.IsNull())
        return;
    // The label of a box without a selection may show a placeholder: take the item's own text.
    const int typeIndex = typeCombo_->getSelectedItemIndex();
    const std::wstring typeName =
        typeIndex >= 0 ? std::wstring(typeCombo_->getItemText(typeIndex).toWideCharPointer()) : std::wstring();
    defaultName_ = MakeDefaultEiName(document_, typeName, GetTypeId(), pageId_, pageName_);
    nameEditor_->setText(juce::String(defaultName_.c_str()), false);
}
