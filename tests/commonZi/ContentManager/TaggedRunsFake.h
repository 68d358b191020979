#pragma once

// Text runs tagged with nodes of an editorial item, answered by the fake tag utilities by position.

#include "host/objects/ClassTable.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/runtime/Host.h"
#include "host/testing/InstallAddIn.h"
#include "testing/model/FakeVyKelDataTagTextAttr.h"
#include "testing/model/FakeZelTagUtils.h"

#include <cstddef>
#include <vector>

namespace tagged_runs_fake
{

constexpr hs::ClassID kNodeTagClass{0xC1A09};

// A run tagged with a node of the EI, as the tag utilities report it.
struct TaggedRun {
    hs::int32 start;
    hs::int32 end;
    hs::int32 node;
};

using NodeTags = std::vector<hs::InterfacePtr<IVyKelDataTagTextAttr>>;

/** Defines the boss class of the node tags made by NewNodeTag. */
inline void DefineNodeTagClass()
{
    hs::Host::Get()->GetClasses().Define({kNodeTagClass, {}}, 0);
    hs::InstallAddIn(kNodeTagClass, IVyKelDataTagTextAttr::kDefaultIID,
                     [](hs::IPMUnknown* boss) { return new FakeVyKelDataTagTextAttr(boss); });
}

/** A tag naming `node` of the EI `ei`. */
inline hs::InterfacePtr<IVyKelDataTagTextAttr> NewNodeTag(hs::int32 node, hs::int32 ei)
{
    hs::InterfacePtr<IVyKelDataTagTextAttr> tag(hs::CreateObject2<IVyKelDataTagTextAttr>(kNodeTagClass));
    auto* fake = static_cast<FakeVyKelDataTagTextAttr*>(tag.get());
    fake->getNameAnswer = hs::PMString("node");
    fake->getValue1Answer = node;
    fake->getValue2Answer = 6;
    fake->getValue3Answer = ei;
    return tag;
}

/** Makes `utils` answer a position inside runs[i] with tags[i] and that run's range; both vectors
    are read at each call, so they must outlive the hook. */
inline void AnswerTaggedRuns(FakeZelTagUtils& utils, const std::vector<TaggedRun>& runs, const NodeTags& tags)
{
    utils.queryTagAtHook = [&runs, &tags](hs::int32 index, hs::RangeData& range) -> IVyKelDataTagTextAttr* {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (index >= runs[i].start && index < runs[i].end) {
                range = hs::RangeData(runs[i].start, runs[i].end);
                tags[i]->AddRef();
                return tags[i].get();
            }
        }
        return nullptr;
    };
}

} // namespace tagged_runs_fake
