#pragma once
// One document-name generator of the server.

#include "session/ZelIdNameData.h"

/**
    A document-name generator: id, name, the text of element 2 of its row, the flag of element 3
    and the generator kind: 0 document names, 1 PDF names, 2 page information. The
    publication-instance properties offer one choice list per kind.
*/
class ZelGenDocNameData : public ZelIdNameData
{
public:
    ZelGenDocNameData() = default;
    ZelGenDocNameData(int id, std::wstring name, std::wstring text2, bool flag3, int generatorKind)
        : ZelIdNameData(id, std::move(name)), text2_(std::move(text2)), flag3_(flag3),
          generatorKind_(generatorKind)
    {}

    const std::wstring& GetText2() const { return text2_; }
    bool GetFlag3() const { return flag3_; }
    int GetGeneratorKind() const { return generatorKind_; }

private:
    std::wstring text2_;
    bool flag3_ = false;
    int generatorKind_ = 0;
};
