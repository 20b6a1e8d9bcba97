/*
 * Builds a prefab with its root held inactive until Finish has run, and destroys that root if any
 * step throws.
 */
#include "engine/data/Prefabs.h"

#include "engine/data/NodeTree.h"

namespace engine {

Node& Prefabs::Instantiate(const std::string& name, Node* parent) {
    LoadContext load;
    load.holdRoot = true;
    try {
        Node& root = BuildPrefab(name, parent, load);
        load.Finish();
        root.SetActive(load.heldActive);
        return root;
    } catch (...) {
        if (load.held) Node::DestroyImmediate(*load.held);
        throw;
    }
}

}  // namespace engine
