#pragma once

#include <vector>

#include "platform/MeshCache.h"

namespace render {

/// How a mesh's surface is shaded: lit ("Standard" and any unknown shader), flat ("Unlit"), or lit with
/// the ground's faint grid ("Ground").
enum class Surface { Lit, Unlit, Ground };

/// Copies of one mesh drawn in one call: same mesh, same surface, same pass, all mirrored or none.
struct MeshBatch {
    const GpuMesh* mesh = nullptr;
    Surface surface = Surface::Lit;
    bool blended = false;
    /// Its copies are mirrored (a model matrix of negative determinant): their front faces wind the
    /// other way on screen.
    bool mirrored = false;
    size_t first = 0;  // index into the instance list
    size_t count = 0;
};

/// One mesh of the frame before it is batched.
struct MeshDraw {
    const GpuMesh* mesh = nullptr;
    Surface surface = Surface::Lit;
    /// Drawn after the opaque meshes, back to front, blended: a transparent material or a fade below 1.
    bool blended = false;
    bool mirrored = false;
    float depth = 0;   // view-space distance, for the order of blended ones
    size_t order = 0;  // where it came in; PlanBatches sets it
    MeshInstance instance;
};

/// Puts the frame's meshes in draw order and groups them into batches: the opaque ones first, grouped
/// by surface, mesh and mirroring whatever order they came in (each group keeps their order); then the
/// blended ones farthest first, where only neighbours with the same surface, mesh and mirroring share a
/// batch, so that the order of what overlaps stays right. Fills `instances` in that order.
void PlanBatches(std::vector<MeshDraw>& draws, std::vector<MeshInstance>& instances,
                 std::vector<MeshBatch>& batches);

}  // namespace render
