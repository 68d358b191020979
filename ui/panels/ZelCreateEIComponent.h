#pragma once
// The dialog in which the user names a new editorial item and chooses its type and XML schema.

#include "host/base/UIDRef.h"
#include "ui/toolkit/VyJuceDialogComponent.h"
#include "ui/toolkit/ZelFormLayout.h"

#include <memory>
#include <string>

class ComboBoxNoReturnKey;
class ZelLabel;
class ZelTextEditor;
class ZelToggle;

/**
    OK and Cancel under a form of four rows: "Type:" with the EI types above 100 (sorted by name),
    "XML schema:" with the schemas of the selected type (sorted by name, the server's default
    selected), "Name:" with the proposed name, and "Is template:" with a toggle; 400 x 200.

    The types are read from the server when the dialog is built, the schemas whenever the type
    changes. While the user has not typed a name of their own, the name field follows the type:
    "type_n_ppage", n one past the EIs of that type the document records on the page. Return in a
    combo box confirms the dialog. OK is refused, with a warning titled "Create EI", for an empty
    name, then for no schema, then for no type. Message thread only; not copyable.
*/
class ZelCreateEIComponent : public VyJuceDialogComponent, public juce::ComboBox::Listener
{
public:
    ZelCreateEIComponent();
    ~ZelCreateEIComponent() override;

    /** The document and the page the new EI starts on; proposes a name when none was typed. */
    void SetContext(const hs::UIDRef& document, int pageId, const std::wstring& pageName);

    std::wstring GetName() const;
    /** 0 when no schema is selected. */
    int GetSchemaId() const;
    /** 0 when no type is selected. */
    int GetTypeId() const;
    /** 1 when the toggle is on, else 0. */
    int IsTemplate() const;

    ComboBoxNoReturnKey& GetTypeCombo();
    ComboBoxNoReturnKey& GetSchemaCombo();
    ZelTextEditor& GetNameEditor();
    ZelToggle& GetTemplateToggle();

    bool Validate() override;
    void resized() override;
    void comboBoxChanged(juce::ComboBox* comboBox) override;

private:
    void LoadTypes();
    void LoadSchemas();
    void UpdateProposedName();

    std::wstring defaultName_;
    hs::UIDRef document_;
    int pageId_ = 0;
    std::wstring pageName_;
    std::unique_ptr<ZelTextEditor> nameEditor_;
    std::unique_ptr<ZelLabel> nameLabel_;
    std::unique_ptr<ZelLabel> schemaLabel_;
    std::unique_ptr<ComboBoxNoReturnKey> schemaCombo_;
    std::unique_ptr<ZelLabel> typeLabel_;
    std::unique_ptr<ComboBoxNoReturnKey> typeCombo_;
    std::unique_ptr<ZelToggle> templateToggle_;
    std::unique_ptr<ZelLabel> templateLabel_;
    ZelFormLayout form_;

    JUCE_DECLARE_NON_COPYABLE(ZelCreateEIComponent)
};
