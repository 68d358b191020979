#include "commonZi/ContentManager/ZelEiFrameUtils.h"

void ExpandFrameList(const std::vector<KelPageItem>&, std::vector<KelPageItem>&, int) {}

int GetCommonEi(const hs::UIDList&, int&) { return 0; }

int GetCommonStoredEi(const hs::UIDList&, int&) { return 0; }

void GetFirstPageInfo(const hs::UIDList&, int& pageId, int& eiId, std::wstring& pageString)
{
    pageId = 0;
    eiId = 0;
    pageString.clear();
}

void GetSelectedFrames(hs::UIDList&) {}

void UnassignSelection() {}

void UntagFrames(const std::vector<KelPageItem>&) {}

void SetFramesEi(const hs::UIDList&, int, int, int) {}

bool IsFrameCheckedOut(const hs::UIDRef&, bool) { return true; }

bool CanModifyFrame(const hs::UIDRef&, bool) { return true; }

std::wstring MakeDefaultEiName(const hs::UIDRef&, const std::wstring&, int, int, const std::wstring&) { return {}; }

std::wstring FormatEiName(const std::wstring&, int, const std::wstring&) { return {}; }
