#include "engine/render/Graphics.h"

#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"

namespace engine {

void Graphics::Add(Renderer& r) {
    renderers_.emplace_back(r);
}
void Graphics::Remove(Renderer& r) {
    Erase(renderers_, &r);
}
void Graphics::Add(Camera& c) {
    cameras_.emplace_back(c);
}
void Graphics::Remove(Camera& c) {
    Erase(cameras_, &c);
}
void Graphics::Add(ParticleEffect& p) {
    particles_.emplace_back(p);
}
void Graphics::Remove(ParticleEffect& p) {
    Erase(particles_, &p);
}

void Graphics::Late(float dt) {
    for (ParticleEffect* p : Particles()) p->Simulate(dt);
}

}  // namespace engine
