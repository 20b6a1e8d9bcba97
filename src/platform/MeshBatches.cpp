#include "platform/MeshBatches.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace render {

void PlanBatches(std::vector<MeshDraw>& draws, std::vector<MeshInstance>& instances,
                 std::vector<MeshBatch>& batches) {
    instances.clear();
    batches.clear();
    // Ties keep the order the draws came in, as a stable sort would, without the buffer that one takes
    // each frame.
    // A depth that is not a number would leave the order undefined; such a draw goes at the eye.
    for (size_t i = 0; i < draws.size(); ++i) {
        draws[i].order = i;
        if (std::isnan(draws[i].depth)) draws[i].depth = 0;
    }
    std::sort(draws.begin(), draws.end(), [](const MeshDraw& a, const MeshDraw& b) {
        if (a.blended != b.blended) return !a.blended;
        if (a.blended && a.depth != b.depth) return a.depth > b.depth;
        if (!a.blended && a.surface != b.surface) return a.surface < b.surface;
        if (!a.blended && a.mesh != b.mesh) return std::less<const GpuMesh*>()(a.mesh, b.mesh);
        if (!a.blended && a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        return a.order < b.order;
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
