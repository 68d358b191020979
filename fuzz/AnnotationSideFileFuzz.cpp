// The annotation side file kept beside a document: read from disk as the document reads it, every
// spread record into a layer of its own, then the layers' shapes looked at.

#include "FuzzMemoryFile.h"
#include "FuzzProcess.h"
#include "commonZi/Annotations/AnnotSpreadRecords.h"
#include "commonZi/Annotations/VyAnnotFile.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotShape.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A document whose spreads are made as the file names them (at most a few).
class FuzzAnnotFile : public VyAnnotFile
{
public:
    explicit FuzzAnnotFile(std::wstring path) : path_(std::move(path)) {}

    bool WriteBody(VySerializer& out) override { return false; }
    bool ReadBody(VySerializer& in) override
    {
        return ReadAnnotSpreadRecords(in, [this](std::uint32_t uid) -> VyAnnotLayer* {
            if (layers_.size() >= 8 && layers_.count(uid) == 0)
                return nullptr;
            auto& layer = layers_[uid];
            if (!layer)
                layer = std::make_unique<VyAnnotLayer>(nullptr);
            return layer.get();
        });
    }
    std::wstring GetPath() override { return path_; }

    const std::map<std::uint32_t, std::unique_ptr<VyAnnotLayer>>& GetLayers() const { return layers_; }

private:
    std::wstring path_;
    std::map<std::uint32_t, std::unique_ptr<VyAnnotLayer>> layers_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    static zel_fuzz::FuzzMemoryFile file;
    file.Replace(data, size);
    FuzzAnnotFile annotations(file.GetWidePath());
    (void)annotations.Read();
    for (const auto& [uid, layer] : annotations.GetLayers()) {
        std::vector<VyAnnotShape*> shapes;
        layer->GetShapes(shapes);
        for (VyAnnotShape* shape : shapes) {
            double x = 0, y = 0, width = 0, height = 0;
            shape->GetBounds(x, y, width, height);
            int handle = 0;
            (void)shape->HitTest(x + width / 2, y + height / 2, handle);
        }
    }
    return 0;
}
