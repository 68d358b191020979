#pragma once
// The layout rows of an editorial item's check-in record.

#include <vector>

class KelDocument;
class KelPageItem;
class SDInfoEI;

/** Adds to the record one SDInfoEILayout row per page the EI's frames lie on (field 1 the EI, 2 the
    page id, 3 to 6 left, top, width and height of the frames' joint box, 7 their highest stacking
    position); nothing for EIs of types 1 and 2, which have no layout of their own. */
void AddEiLayoutRows(KelDocument& document, int eiId, SDInfoEI& record);
/** The same from the EI's frames as KelDocument::GetFramesByEi gives them. */
void AddEiLayoutRows(KelDocument& document, int eiId, const std::vector<KelPageItem>& frames, SDInfoEI& record);
