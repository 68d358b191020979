#pragma once
// The body of the annotation side file: one record per spread, its UID and its layer.

#include <cstdint>
#include <functional>
#include <vector>

class VyAnnotLayer;
class VySerializer;

/** One spread of a document and its annotation layer (null when the spread has none). */
struct AnnotSpreadLayer
{
    std::uint32_t uid = 0;
    const VyAnnotLayer* layer = nullptr;
};

/** The uint32 count, then per spread its uint32 UID and its layer. Fails at the first value the
    stream refuses and at a spread without a layer, whose UID is then already written. */
bool WriteAnnotSpreadRecords(VySerializer& out, const std::vector<AnnotSpreadLayer>& spreads);

/** Reads the records back, each into the layer that lookUp gives for its UID. A UID without a layer
    ends the reading with success. A count that cannot fit the remaining bytes, or a layer record
    that fails, fails; the layers read before keep what they read. A damaged or cut file fails on
    purpose: the result is the only signal, and the records past the damage were not loaded, so a
    caller told of success would take the partial layers for the whole file and could save them
    over it, losing the user's annotations without a word. */
bool ReadAnnotSpreadRecords(VySerializer& in,
                            const std::function<VyAnnotLayer*(std::uint32_t uid)>& lookUp);
