#pragma once
// Helpers of the content view's tests: a listener that records, a look and feel that counts alert
// sounds, finding rows, synthesised mouse events and validating the content with xmllint.

#include "ContentViewFixture.h"
#include "commonclient/Content/KelXMLContent.h"
#include "common/VyXMLChConv.h"
#include "ui/panels/ContentView.h"
#include "ui/panels/ZelXMLTreeViewItem.h"
#include "ui/toolkit/ZelLookAndFeel.h"

#include <xercesc/dom/DOMElement.hpp>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

/** Every listener call as one line: operation, row's "nodeid" (or "null"), further arguments. */
class RecordingContentViewListener : public ContentView::ContentViewListener
{
public:
    static std::string RowText(const ZelXMLTreeViewItem* row)
    {
        if (row == nullptr || row->GetNode() == nullptr)
            return "null";
        const VyXMLChConv name("nodeid");
        return juce::String(VyXMLChConv(row->GetNode()->getAttribute(name.GetXMLCh())).GetWideText().c_str())
            .toStdString();
    }
    static std::string ItemText(const ZelItem* item) { return item == nullptr ? "null" : "item"; }

    void NodeNamePicked(ZelXMLTreeViewItem* row, const std::wstring& name, int modifiers) override
    {
        calls.push_back("NodeNamePicked " + RowText(row) + " " + juce::String(name.c_str()).toStdString() + " " +
                        std::to_string(modifiers));
    }
    void DeleteRequested(ZelXMLTreeViewItem* row, int modifiers) override
    {
        calls.push_back("DeleteRequested " + RowText(row) + " " + std::to_string(modifiers));
    }
    void NodeClicked(ZelXMLTreeViewItem* row, int modifiers) override
    {
        calls.push_back("NodeClicked " + RowText(row) + " " + std::to_string(modifiers));
    }
    void NodeDoubleClicked(ZelXMLTreeViewItem* row) override { calls.push_back("NodeDoubleClicked " + RowText(row)); }
    void ItemActivated(ZelItem* item) override { calls.push_back("ItemActivated " + ItemText(item)); }
    void NodeContentEdited(ZelItem* item, ZelXMLTreeViewItem* row) override
    {
        calls.push_back("NodeContentEdited " + ItemText(item) + " " + RowText(row));
    }

    std::vector<std::string> calls;
};

/** Counts the alert sounds instead of playing them. */
class AlertCountingLookAndFeel : public ZelLookAndFeel
{
public:
    AlertCountingLookAndFeel() : ZelLookAndFeel(true) {}
    void playAlertSound() override { ++alerts; }
    int alerts = 0;
};

/** The existing row whose element has that "nodeid" text, or null. */
inline ZelXMLTreeViewItem* FindRowByNodeIdText(juce::TreeViewItem* from, const std::string& nodeId)
{
    auto* row = dynamic_cast<ZelXMLTreeViewItem*>(from);
    if (row != nullptr && RecordingContentViewListener::RowText(row) == nodeId)
        return row;
    for (int i = 0; from != nullptr && i < from->getNumSubItems(); ++i)
    {
        if (ZelXMLTreeViewItem* found = FindRowByNodeIdText(from->getSubItem(i), nodeId))
            return found;
    }
    return nullptr;
}

/** Opens every row, so that every row exists. */
inline void OpenAllRows(juce::TreeViewItem* row)
{
    if (row == nullptr)
        return;
    row->setOpen(true);
    for (int i = 0; i < row->getNumSubItems(); ++i)
        OpenAllRows(row->getSubItem(i));
}

/** A mouse event on the component at the point, with the modifiers and click count. */
inline juce::MouseEvent MakeContentMouseEvent(juce::Component& component, juce::Point<int> at,
                                              juce::ModifierKeys mods, int clicks = 1)
{
    const auto position = at.toFloat();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                            juce::Time::getCurrentTime(), position, juce::Time::getCurrentTime(), clicks, false);
}

/** xmllint's verdict on the content's XML against the schema file: its output, empty when valid. */
inline std::string XmllintErrors(const KelXMLContent& content, const std::string& schemaPath)
{
    unsigned char* buffer = nullptr;
    std::int32_t length = 0;
    if (!content.DOMDocumentToBuffer(&buffer, &length, nullptr))
        return "no document";
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::filesystem::path xml = folder / ("content-view-" + std::to_string(::getpid()) + ".xml");
    const std::filesystem::path log = folder / ("content-view-" + std::to_string(::getpid()) + ".log");
    {
        std::ofstream out(xml, std::ios::binary);
        out.write(reinterpret_cast<const char*>(buffer), length);
    }
    std::free(buffer);
    const std::string command =
        "xmllint --noout --schema '" + schemaPath + "' '" + xml.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(xml);
    std::filesystem::remove(log);
    return status == 0 ? std::string() : output.empty() ? "xmllint failed" : output;
}

/** The fixture EI (editable, with content) shown in a view that counts its alert sounds. */
class ShownContentViewTest : public ContentViewFixture
{
protected:
    void SetUp() override
    {
        ContentViewFixture::SetUp();
        item_ = MakeItem(kEiKind, kFixtureEiId, 1, 1);
        view_ = std::make_unique<ContentView>();
        view_->setLookAndFeel(&lookAndFeel_);
        view_->SetItem(item_.Get());
        ASSERT_NE(view_->GetRootRow(), nullptr);
    }
    void TearDown() override
    {
        if (view_ != nullptr)
            view_->setLookAndFeel(nullptr);
        view_.reset();
        ContentViewFixture::TearDown();
    }

    AlertCountingLookAndFeel lookAndFeel_;
    ZelItemRef item_;
    std::unique_ptr<ContentView> view_;
};
