#include "ui/browser/ZelQueryPramsDlg.h"

#include "common/VyTranslations.h"
#include "ui/browser/ZelQueryParameter.h"

namespace
{
// Visible, resizable, draggable and in the column menu; not sortable.
constexpr int kColumnFlags = 15;
// The property under which an editor records the parameter it writes into.
const juce::Identifier kParameterProperty("queryParameter");

juce::var ParameterKey(const ZelQueryParameter* parameter)
{
    return juce::var(static_cast<juce::int64>(reinterpret_cast<std::intptr_t>(parameter)));
}
} // namespace

ZelQueryPramsDlg::ZelQueryPramsDlg(std::vector<ZelQueryParameter*>* parameters)
    : VyJuceDialogComponent(3), table_("table", this), parameters_(parameters)
{
    juce::TableHeaderComponent& header = table_.getHeader();
    header.addColumn(juce::String(Translate(L"Parameter").c_str()), 1, 200, 30, -1, kColumnFlags);
    header.addColumn(juce::String(Translate(L"Value").c_str()), 2, 380, 30, -1, kColumnFlags);
    table_.setOutlineThickness(1);
    table_.setRowHeight(24);
    table_.setHeaderHeight(24);
    table_.setWantsKeyboardFocus(false);
    addAndMakeVisible(table_);
    setSize(600, 400);
}

ZelQueryPramsDlg::~ZelQueryPramsDlg()
{
    // The editors refer to their parameters: the table and its cells go first.
    table_.setModel(nullptr);
}

juce::TableListBox& ZelQueryPramsDlg::GetTable()
{
    return table_;
}

int ZelQueryPramsDlg::getNumRows()
{
    return parameters_ != nullptr ? static_cast<int>(parameters_->size()) : 0;
}

void ZelQueryPramsDlg::paintRowBackground(juce::Graphics&, int, int, int, bool)
{
}

void ZelQueryPramsDlg::paintCell(juce::Graphics& g, int row, int column, int width, int height, bool)
{
    g.setColour(findColour(7));
    g.drawText(GetCellText(row, column), 2, 0, width - 4, height, juce::Justification::centredLeft, true);
}

juce::String ZelQueryPramsDlg::GetCellText(int row, int column) const
{
    ZelQueryParameter* parameter = GetParameter(row);
    if (parameter == nullptr)
        return {};
    if (column == 1)
        return juce::String(parameter->GetName().c_str());
    if (column == 2)
        return juce::String(parameter->GetDisplayText().c_str());
    return {};
}

juce::Component* ZelQueryPramsDlg::refreshComponentForCell(int row, int column, bool, juce::Component* existing)
{
    ZelQueryParameter* parameter = column == 2 ? GetParameter(row) : nullptr;
    // JUCE refreshes cells on every row update, including the selection change that a press in the
    // editor itself causes: the editor of the same parameter is kept, so it is not deleted inside
    // its own event handler.
    if (parameter != nullptr && existing != nullptr &&
        existing->getProperties()[kParameterProperty] == ParameterKey(parameter))
        return existing;
    delete existing;
    if (parameter == nullptr)
        return nullptr;
    std::unique_ptr<juce::Component> editor = parameter->CreateEditor();
    if (editor != nullptr)
        editor->getProperties().set(kParameterProperty, ParameterKey(parameter));
    return editor.release();
}

void ZelQueryPramsDlg::resized()
{
    table_.setBounds(GetContentArea() - getPosition());
    VyJuceDialogComponent::resized();
}

ZelQueryParameter* ZelQueryPramsDlg::GetParameter(int row) const
{
    if (parameters_ == nullptr || row < 0 || row >= static_cast<int>(parameters_->size()))
        return nullptr;
    return (*parameters_)[static_cast<std::size_t>(row)];
}
