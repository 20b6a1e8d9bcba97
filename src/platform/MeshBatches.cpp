#include "platform/MeshBatches.h"

#include <algorithm>
#include <functional>

namespace render {

void PlanBatches(std::vector<MeshDraw>& draws, std::vector<MeshInstance>& instances,
                 std::vector<MeshBatch>& batches) {
    instances.clear();
    batches.clear();
    std::stable_sort(draws.begin(), draws.end(), [](const MeshDraw& a, const MeshDraw& b) {
        if (a.blended != b.blended) return !a.blended;
        if (a.blended) return a.depth > b.depth;
        if (a.surface != b.surface) return a.surface < b.surface;
        if (a.mesh != b.mesh) return std::less<const GpuMesh*>()(a.mesh, b.mesh);
        return a.mirrored < b.mirrored;
    });
    for (const MeshDraw& d : draws) {
        MeshBatch* last = batches.empty() ? nullptr : &batches.back();
        if (last && last->mesh == d.mesh && last->surface == d.surface && last->blended == d.blended &&
            last->mirrored == d.mirrored)
            ++last->count;
        else
            batches.push_back({d.mesh, d.surface, d.blended, d.mirrored, instances.size(), 1});
        instances.push_back(d.instance);
    }
}

}  // namespace render
