/*
 * Builds a material from JSON, given inline or as the plain name of a file under data/materials.
 * Both forms end in the same object reader, which rejects unknown members and shaders and leaves
 * defaults where a member is absent.
 */
#include "engine/render/MaterialField.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/data/DataDirectory.h"

namespace engine {

namespace {

MaterialPtr FromObject(const JsonView& json, std::string name) {
    if (!json.IsObject()) json.Fail("a material object");
    for (auto& [key, value] : json.Members())
        if (key != "shader" && key != "color" && key != "renderQueue" && key != "floats" && key != "colors" &&
            key != "name")
            value.Fail("a material member (shader, color, renderQueue, floats, colors)");
    auto material = std::make_shared<Material>();
    // A "name" member wins; otherwise a file's material takes its file name and an inline one
    // stays unnamed.
    material->name = json.String("name", std::move(name));
    if (json.Has("shader")) {
        JsonView shader = json["shader"];
        material->shader = shader.String();
        if (std::find(Material::kShaders.begin(), Material::kShaders.end(), material->shader) ==
            Material::kShaders.end()) {
            std::string names;
            for (std::string_view name : Material::kShaders)
                names += (names.empty() ? "" : ", ") + std::string(name);
            shader.Fail("one of the shaders (" + names + ")");
        }
    }
    if (json.Has("color")) material->color = json["color"].AsColor();
    material->renderQueue = json.Int("renderQueue", material->renderQueue);
    if (json.Has("floats"))
        for (auto& [key, value] : json["floats"].Members()) material->SetFloat(key, value.Float());
    // Runs after "color" is read, and SetColor sends "_Color" to the main colour, so a "_Color"
    // entry here overrides "color".
    if (json.Has("colors"))
        for (auto& [key, value] : json["colors"].Members()) material->SetColor(key, value.AsColor());
    return material;
}

}  // namespace

MaterialPtr ReadMaterial(const JsonView& json) {
    if (json.IsNull()) return nullptr;
    if (json.IsObject()) return FromObject(json, "");
    std::string name = json.String();
    // Checked before the name becomes part of a path.
    if (!SceneManager::IsPlainName(name)) json.Fail("the plain name of a material file");
    JsonDocument document = JsonDocument::Load(DataDirectory() + "/materials/" + name + ".json");
    return FromObject(document.Root(), name);
}

}  // namespace engine
