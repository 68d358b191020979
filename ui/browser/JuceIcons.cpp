#include "ui/browser/JuceIcons.h"

namespace {

// A sheet with a folded corner: the outline of most item icons.
void AddSheet(juce::Path& path, float x, float y, float w, float h)
{
    path.startNewSubPath(x, y);
    path.lineTo(x + w - 5.0f, y);
    path.lineTo(x + w, y + 5.0f);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubPath();
}

// Text lines across a sheet, as thin bars.
void AddLines(juce::Path& path, float x, float y, float w, int count)
{
    for (int i = 0; i < count; ++i)
        path.addRectangle(x, y + 4.0f * static_cast<float>(i), w, 1.5f);
}

} // namespace

JuceIcons& JuceIcons::GetInstance()
{
    static JuceIcons instance;
    return instance;
}

JuceIcons::JuceIcons()
{
    // A bound book.
    publication_.addRoundedRectangle(3.0f, 2.0f, 18.0f, 20.0f, 2.0f);
    publication_.addRectangle(6.0f, 2.0f, 1.5f, 20.0f);
    AddLines(publication_, 10.0f, 7.0f, 8.0f, 3);

    // Three stacked sheets.
    for (int i = 0; i < 3; ++i)
        instanceGroup_.addRectangle(2.0f + 3.0f * static_cast<float>(i), 2.0f + 3.0f * static_cast<float>(i), 14.0f, 16.0f);

    // A sheet with a date band.
    AddSheet(pubInstance_, 4.0f, 2.0f, 16.0f, 20.0f);
    pubInstance_.addRectangle(6.0f, 5.0f, 8.0f, 3.0f);
    AddLines(pubInstance_, 6.0f, 11.0f, 12.0f, 3);

    // Two facing pages.
    objFunc_.addRectangle(2.0f, 4.0f, 9.5f, 16.0f);
    objFunc_.addRectangle(12.5f, 4.0f, 9.5f, 16.0f);

    // A plain sheet.
    AddSheet(general_, 5.0f, 2.0f, 14.0f, 20.0f);

    // A sheet with text.
    AddSheet(ei_, 4.0f, 2.0f, 16.0f, 20.0f);
    AddLines(ei_, 7.0f, 7.0f, 10.0f, 4);

    // A check box with a tick.
    task_.addRectangle(3.0f, 3.0f, 18.0f, 18.0f);
    task_.startNewSubPath(7.0f, 12.0f);
    task_.lineTo(10.5f, 16.0f);
    task_.lineTo(17.0f, 7.0f);

    // A framed landscape: sun and hills.
    noPicture_.addRectangle(1.0f, 4.0f, 22.0f, 16.0f);
    noPicture_.addEllipse(15.0f, 6.5f, 4.0f, 4.0f);
    noPicture_.startNewSubPath(3.0f, 18.0f);
    noPicture_.lineTo(9.0f, 10.0f);
    noPicture_.lineTo(13.0f, 15.0f);
    noPicture_.lineTo(16.0f, 12.0f);
    noPicture_.lineTo(21.0f, 18.0f);
    noPicture_.closeSubPath();

    // A sheet with a binary block.
    AddSheet(binary_, 4.0f, 2.0f, 16.0f, 20.0f);
    binary_.addRectangle(7.0f, 10.0f, 4.0f, 4.0f);
    binary_.addRectangle(13.0f, 10.0f, 4.0f, 4.0f);
    binary_.addRectangle(7.0f, 16.0f, 10.0f, 2.0f);

    // Head and shoulders.
    user_.addEllipse(8.0f, 2.0f, 8.0f, 8.0f);
    user_.addRoundedRectangle(4.0f, 12.0f, 16.0f, 10.0f, 4.0f);

    // Two facing pages with a mark.
    objFuncAlt_ = objFunc_;
    objFuncAlt_.addEllipse(8.0f, 8.0f, 8.0f, 8.0f);

    // Inner shapes cut holes into the outlines they lie in.
    for (juce::Path* icon : {&publication_, &instanceGroup_, &pubInstance_, &objFunc_, &general_, &ei_, &task_,
                             &noPicture_, &binary_, &user_, &objFuncAlt_})
        icon->setUsingNonZeroWinding(false);
}

JuceIcons::~JuceIcons() = default;

const juce::Path& JuceIcons::GetIcon(int kind) const
{
    switch (kind) {
    case 1: return publication_;
    case 2: return instanceGroup_;
    case 3: return pubInstance_;
    case 4: return objFunc_;
    case 6: return ei_;
    case 12: return task_;
    case 13: return user_;
    case 16: return binary_;
    default: return general_;
    }
}
