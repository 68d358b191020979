// The tag iterator's members that only the model plug-in uses.

#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/text/ITextModel.h"

#include <algorithm>

// Adjusts the iterator after the current run's text changed length, leaving the position right
// behind the run. With range 10 to 50 and run 20 to 25, a new length of 8 gives range 10 to 53,
// run 20 to 28 and position 28.
void CVyKelTagIterator::ResizeCurrent(std::int32_t newLength)
{
    const std::int32_t difference = newLength - run_.Length();
    if (difference != 0 && range_.IsValid()) {
        const std::int32_t start = range_.Start();
        // Shrinking cannot push the range's end before its start.
        const std::int32_t length = std::max(0, range_.End() - start + difference);
        range_ = hs::TextRange(range_.GetTextModel(), start, start + length);
    }
    run_ = hs::RangeData(run_.Start(), run_.Start() + newLength);
    position_ = run_.End();
}

// Takes the tag off the whole current run; false also when the text model or the tag utilities
// cannot be had.
bool CVyKelTagIterator::RemoveCurrentTag()
{
    const hs::InterfacePtr<hs::ITextModel> model(range_.GetTextModel(), hs::IID_ITEXTMODEL);
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    if (!model || !tagUtils)
        return false;
    hs::int32 start = run_.Start();
    return tagUtils->RemoveTagAttribute(model, start, run_.Length()) == hs::kSuccess;
}
