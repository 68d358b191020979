#pragma once
// A model document with stories for the tests of tags and insertion points, the session's tag
// utilities, and readings of what the character-attribute strand holds.

#include "InDesignModel/Core/ModelDocumentFixture.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"
#include "host/testing/TextBuilder.h"

#include <memory>
#include <string>

class TagTextFixture : public ModelDocumentFixture
{
protected:
    void SetUp() override
    {
        ModelDocumentFixture::SetUp();
        text_ = std::make_unique<hs::TextBuilder>(Builder());
    }

    hs::TextBuilder& Text() { return *text_; }

    hs::InterfacePtr<IZelTagUtils> Utils()
    {
        return hs::InterfacePtr<IZelTagUtils>(Host()->GetWorkspaceRef(), IZelTagUtils::kDefaultIID);
    }

    hs::InterfacePtr<IVyKelDataTagTextAttr> Tag(const std::wstring& name, hs::int32 node, hs::int32 type = 6,
                                                hs::int32 id = 100)
    {
        return hs::InterfacePtr<IVyKelDataTagTextAttr>(Utils()->CreateTagAttribute(name, node, type, id));
    }

    hs::InterfacePtr<IZelInsPointDataAttr> Marker(hs::int32 id)
    {
        return hs::InterfacePtr<IZelInsPointDataAttr>(Utils()->CreateInsPointAttribute(id));
    }

    // Tags the range outside commands, as a stored document holds it.
    void TagRange(hs::UID story, hs::int32 start, hs::int32 length, const std::wstring& name, hs::int32 node,
                  hs::int32 id = 100)
    {
        Text().ApplyAttribute(story, start, length, Tag(name, node, 6, id).get());
    }

    // One character per text index: the first letter of the tag's name there, '.' without a tag.
    std::string TagLetters(hs::UID story)
    {
        return Letters(story, [](const hs::AttributeBossList& list) {
            const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(static_cast<IVyKelDataTagTextAttr*>(
                list.QueryByClassID(hs::ClassID(0xC1A09), IVyKelDataTagTextAttr::kDefaultIID)));
            const std::wstring name = tag ? tag->GetName().GetWString() : std::wstring();
            return name.empty() ? '.' : static_cast<char>(name[0]);
        });
    }

    // One character per text index: the insertion-point id there (0-9), '.' without a marker.
    std::string MarkerDigits(hs::UID story)
    {
        return Letters(story, [](const hs::AttributeBossList& list) {
            const hs::InterfacePtr<IZelInsPointDataAttr> marker(static_cast<IZelInsPointDataAttr*>(
                list.QueryByClassID(hs::ClassID(0xC1A5B), IZelInsPointDataAttr::kDefaultIID)));
            return marker ? static_cast<char>('0' + marker->GetId() % 10) : '.';
        });
    }

    // One character per text index: what letter makes of the local overrides there, '.' without.
    template <class Letter>
    std::string Letters(hs::UID story, Letter letter)
    {
        const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
        const hs::InterfacePtr<hs::IAttributeStrand> strand(static_cast<hs::IAttributeStrand*>(
            model->QueryStrand(hs::kCharAttrStrandBoss, hs::IID_IATTRIBUTESTRAND)));
        std::string letters;
        for (hs::int32 i = 0; i < model->TotalLength(); ++i) {
            const auto overrides = strand->GetLocalOverrides(i);
            letters.push_back(overrides ? letter(*overrides) : '.');
        }
        return letters;
    }

private:
    std::unique_ptr<hs::TextBuilder> text_;
};
