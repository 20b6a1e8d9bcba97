/*
 * Builds a playable level and its UI in code, then drives them frame by frame. LevelBuilder
 * collects plans, and its Build turns them into nodes when the scene loads, using the helpers
 * above it to make the parts and wire their references. GameWorld prepares preferences, settings
 * and UI before any level exists, then registers a builder as a named scene and loads it. Tests
 * advance time with Frame, steer through the pointer or write components straight into the ECS
 * world. The accessors that go through game() need a loaded level with a driver and throw without
 * one.
 */
#include "support/LevelFixture.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "actors/BodyParts.h"
#include "actors/EnemyActor.h"
#include "actors/LineRenderGrab.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "actors/Ragdoll.h"
#include "bridge/MonoEntity.h"
#include "enemies/EnemyAxe.h"
#include "enemies/Head.h"
#include "enemies/HitCollider.h"
#include "enemies/RagdollController.h"
#include "enemies/Weapon.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/audio/SoundCue.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Prefs.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/data/DataDirectory.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventDispatcher.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/GameTypes.h"
#include "player/RotateAroundSystem.h"
#include "records/Components.h"
#include "records/GameStateHelper.h"
#include "records/RuntimeData.h"
#include "scenery/AnimationAction.h"
#include "screens/Screens.h"
#include "screens/UI.h"

using namespace engine;

namespace fixture {

namespace {

// The position is relative to the parent: a start point at (0, 2, 6) under an enemy at z = 10 ends
// up at world (0, 2, 16).
Node& Child(Node& parent, std::string name, Vec3 position = Vec3(0)) {
    Node& node = Node::Create(std::move(name), &parent);
    node.SetLocalPosition(position);
    return node;
}

// Makes a new child node for the component instead of adding it to the parent, so several of one
// type can hang under the same node. The caller reaches the new node through the component's
// node().
template <class T>
T& With(Node& parent, std::string name) {
    return Child(parent, std::move(name)).Add<T>();
}

// Stays quiet until something plays it, so a test that finds it playing knows the game started it.
// BuildWarning makes its own effect because that one has to play on waking.
ParticleEffect& Effect(Node& parent, std::string name) {
    auto& fx = With<ParticleEffect>(parent, std::move(name));
    fx.playOnAwake = false;
    return fx;
}

// Sets no motion, just a length, looping and events, so these clips give the tests exact timing
// without moving a node.
std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop,
                                    std::vector<AnimationEvent> events = {}) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    clip->events = std::move(events);
    return clip;
}

// The shipped fighter controller, so that the tests play the intro and the attack moves players see.
std::shared_ptr<const AnimatorController> FighterController() {
    return AnimatorController::LoadNamed(DataDirectory(), "Fighter");
}

// The camera rig: its intro framing, and the gameplay framing the return from an attack plays.
std::shared_ptr<const AnimatorController> CameraRigController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "CameraRig";
    AnimatorLayer& layer = controller->AddLayer("Base");
    layer.AddState("Intro", Clip("Intro", 1, true));
    layer.AddState("BasicCamera", Clip("BasicCamera", 1, true));
    return controller;
}

// The enemy's controller: its idle, and one state per strike trigger whose clip swings the weapon
// (its volume is on from 0.25 s to 0.75 s) before going back to the idle.
std::shared_ptr<const AnimatorController> EnemyController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Enemy";
    controller->AddParameter("Move", ParameterType::Bool)
        .AddParameter("Foot", ParameterType::Float)
        .AddParameter("Rotate", ParameterType::Bool)
        .AddParameter("HitFoot", ParameterType::Bool);
    AnimatorLayer& layer = controller->AddLayer("Base");
    layer.AddState("SpecAnim", Clip("SpecAnim", 2, true));
    for (const char* strike : {"Hit0", "Hit1", "Hit2", "Hit3", "HitUp", "HitDown"}) {
        controller->AddParameter(strike, ParameterType::Trigger);
        layer.AddState(strike, Clip(strike, 1, false, {{0.25f, "Enable"}, {0.75f, "Disable"}}));
        // Parameter, state and condition share one name, so firing the trigger "Hit2" enters the
        // state "Hit2". The "*" source lets a strike begin from whatever state the enemy is in.
        layer.AddTransition("*", strike).conditions.push_back({strike, ConditionMode::If, 0});
        auto& back = layer.AddTransition(strike, "SpecAnim");
        // Leaves at the end of the clip, which lasts 1 s, so the Disable event at 0.75 s comes
        // before the return to the idle.
        back.hasExitTime = true;
        back.exitTime = 1;
    }
    return controller;
}

// "Move" is declared so that firing it finds a parameter, but no transition uses it: the hand
// stays in "Idle".
std::shared_ptr<const AnimatorController> HandController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("Move", ParameterType::Trigger);
    controller->AddLayer("Base").AddState("Idle", Clip("Idle", 1, true));
    return controller;
}

Rigidbody& Body(Node& parent, std::string name, Vec3 position) {
    Node& node = Child(parent, std::move(name), position);
    node.Add<CapsuleCollider>();
    return node.Add<Rigidbody>();
}

// Lines from 0.5 either side of the fighter's model, 1 up, to 0.25 either side of the point and
// 0.5 up, grown in half a second.
game::LineRenderGrab& BuildGrab(Node& fighter) {
    auto& grab = Child(fighter, "Grab").Add<game::LineRenderGrab>();
    grab.LeftLineRenderer = With<LineRenderer>(grab.node(), "Left");
    grab.RightLineRenderer = With<LineRenderer>(grab.node(), "Right");
    grab.StartOffsetX = 0.5f;
    grab.StartOffsetY = 1;
    grab.EndOffsetX = 0.25f;
    grab.EndOffsetY = 0.5f;
    grab.Speed = 2;
    return grab;
}

// The root carries the player, its trigger volume and a kinematic body; the "View" child carries
// the animated model. The ragdoll bodies, aim point and swords hang under the view and follow the
// model, while the effects and the aim line hang under the root.
game::Player& BuildFighter(Node& root) {
    root.SetRotation(FromEuler({0, 180, 0}));  // facing the first enemy, which stands on its -z side
    auto& player = root.Add<game::Player>();
    root.SetTag("Player");  // what enemy heads and show triggers look for
    auto& trigger = root.Add<SphereCollider>();
    trigger.SetTrigger(true);
    auto& body = root.Add<Rigidbody>();
    body.SetKinematic(true);
    player.Rigidbody = body;

    Node& view = Child(root, "View");
    player.ViewTransform = view;
    auto& animator = view.Add<Animator>();
    animator.SetController(FighterController());
    player.Animator = animator;
    auto& relay = view.Add<game::AnimationAction>();
    // The handlers are bound by name, so renaming StartSpec or EndSpec on the player has to be
    // matched in these strings.
    relay.OnStartSpec.Add(player, "StartSpec");
    relay.OnEndSpec.Add(player, "EndSpec");

    auto& ragdoll = root.Add<game::Ragdoll>();
    ragdoll.Rigidbodies = {Ref<Rigidbody>(Body(view, "Hips", {0, 1, 0})),
                           Ref<Rigidbody>(Body(view, "Chest", {0, 1.5f, 0}))};
    ragdoll.Animator = animator;
    player.Ragdoll = ragdoll;

    player.WindFX = Effect(root, "WindFX");
    player.DashFX = Effect(root, "DashFX");
    player.InvertDashFX = Effect(root, "InvertDashFX");
    player.AttackFX = Child(root, "AttackFX");
    player.StartAttackFX = Effect(root, "StartAttackFX");
    player.PreAttackFX = Effect(root, "PreAttackFX");
    player.PrePreAttackFX = Effect(root, "PrePreAttackFX");
    player.StartFX = Effect(root, "StartFX");
    player.DeadFX = {Ref<ParticleEffect>(Effect(root, "DeadFX0")),
                     Ref<ParticleEffect>(Effect(root, "DeadFX1"))};
    player.ReloadImage = With<Image>(root, "ReloadImage");
    player.AimLineRenderer = With<LineRenderer>(root, "AimLine");
    // Half a unit ahead of the model. As the root is turned by 180 degrees, that is (0, 1, -0.5)
    // from the fighter in world axes, towards the first enemy.
    player.AimPoint = Child(view, "AimPoint", {0, 1, 0.5f});
    player.SwordLeft = Child(view, "SwordLeft", {-0.5f, 1, 0});
    player.SwordRight = Child(view, "SwordRight", {0.5f, 1, 0});
    player.PlayerAttackAnimationsCount = 3;
    player.Grab = BuildGrab(root);

    // The scene saved them in the wrong state: set-up must put them right.
    player.StartFX->Play();
    player.AimLineRenderer->SetEnabled(true);
    return player;
}

// Gravity is set opposite to kinematic: a fixed body stays where it is put, a loose one can fall.
// The size is the full edge length, not half of it.
Rigidbody& Solid(Node& node, Vec3 size, bool kinematic) {
    node.Add<BoxCollider>().SetSize(size);
    auto& body = node.Add<Rigidbody>();
    body.SetKinematic(kinematic);
    body.SetUseGravity(!kinematic);
    return body;
}

// The limb a strike severs: a skinned 0.4 box on a bone of the model at the point, and the piece that
// takes its place.
game::CutPart& BuildLimb(Node& model, Node& pointNode, size_t index) {
    // The point and the model are both direct children of the enemy, and the model sits at the
    // enemy's origin without rotation, so the point's local position marks the same place under
    // either. Moving the model in BuildEnemy would part the limb from its point.
    Vec3 at = pointNode.LocalPosition();
    Node& bone = Child(model, "Bone" + std::to_string(index), at);
    auto& skin = With<SkinnedMeshRenderer>(model, "Limb" + std::to_string(index));
    skin.node().SetLocalPosition(at);
    skin.SetSharedMaterials({std::make_shared<Material>("Standard")});
    skin.BindToBones(std::make_shared<Mesh>(Mesh::Box(Vec3(0.4f))), {Ref<Node>(bone)});
    auto& cut = With<game::CutPart>(pointNode, "Piece");
    cut.Skin = skin;
    // Despite its type elsewhere, Mesh here is the node of the piece itself, which hangs under the
    // point and not under the model.
    cut.Mesh = cut.node();
    return cut;
}

// A cover in front of the point: it shatters into two 0.2 shards lying 0.5 to either side of its centre.
game::FracturedObject& BuildCover(Node& pointNode) {
    Node& node = Child(pointNode, "Cover", {0, 0, -0.5f});
    node.Add<MeshRenderer>().mesh = std::make_shared<Mesh>(Mesh::Box(Vec3(0.6f)));
    auto& cover = node.Add<game::FracturedObject>();
    cover.ExplosionPoint = Child(node, "Centre");
    Node& broken = Child(node, "Broken");
    cover.FracturedView = broken;
    // The value is both the shard's x offset and the choice of its name: -0.5 gives "ShardL", 0.5
    // gives "ShardR". Both are loose bodies with gravity.
    for (float side : {-0.5f, 0.5f})
        cover.FracturedRigidbodies.emplace_back(
            Solid(Child(broken, side < 0 ? "ShardL" : "ShardR", {side, 0, 0}), Vec3(0.2f), false));
    return cover;
}

// A loose 0.2 box beside the point, held in place until a hit releases it.
game::DistortionObject& BuildLoosePart(Node& pointNode) {
    Node& node = Child(pointNode, "Loose", {0.6f, 0, 0});
    auto& part = node.Add<game::DistortionObject>();
    part.Rigidbody = Solid(node, Vec3(0.2f), false);
    // Solid returns just the body, so the box it added is fetched from the node.
    part.Collider = *node.Get<BoxCollider>();
    return part;
}

game::Point& BuildPoint(Node& enemy, Node& model, Puppet& puppet, const MaterialPtr& marker, size_t index,
                        const PointPlan& plan) {
    // Points are stacked one unit apart: index 0 at height 1, index 2 at height 3. The head hangs
    // at height 6, so a sixth point, index 5, would lie inside it.
    Node& node = Child(enemy, "Point" + std::to_string(index), {0, 1.0f + static_cast<float>(index), 0});
    auto& point = node.Add<game::Point>();
    point.PointType = plan.type;
    // Both values start at the planned health, so the point begins undamaged whatever the plan
    // asks for.
    point.MaxHealth = point.Health = plan.health;
    point.Target = Child(node, "Target");  // facing +z, the fighter's side of the enemy, so it can be chosen
    point.dotText = With<Text>(node, "Dot");
    point.angleText = With<Text>(node, "Angle");
    point.ParticleTarget = Child(node, "ParticleTarget");
    point.TargetSprite = Child(node, "TargetSprite");
    point.View = Child(node, "View");
    point.SphereRenderers = {Ref<Renderer>(point.View->Add<MeshRenderer>())};
    point.SphereRenderers[0]->SetSharedMaterials({marker});
    point.BarRender = With<MeshRenderer>(node, "Bar");
    point.CutPart = BuildLimb(model, node, index);
    // The puppet's first body, its hips. This is why BuildEnemy has to build the puppet before it
    // builds the points.
    point.BodyTargetRigidbody = puppet.Body(0);
    point.ParticleHit = {Ref<ParticleEffect>(Effect(node, "Hit"))};
    point.ParticleDied = {Ref<ParticleEffect>(Effect(node, "Died"))};
    point.Root = Child(node, "Stump");
    point.Root->SetActive(false);
    point.GoodColor = Color::Green();
    point.BadColor = Color::Red();
    point.Color = Gradient({{0, Color::Red()}, {1, Color::White()}}, {});
    // The last three parts are made just for plans that ask for them; otherwise the point's
    // references stay as they were, and that is how a test gets a point without a cover or a loose
    // part.
    if (plan.tinted) point.render = With<MeshRenderer>(node, "Tint");
    if (plan.cover) point.LockView = BuildCover(node);
    if (plan.loosePart) point.DistortionObject = BuildLoosePart(node);
    return point;
}

// The camera that draws the level, placed by the live virtual camera like in the level files.
void BuildMainCamera() {
    Node& node = Node::Create("Main Camera");
    node.SetTag("MainCamera");
    node.Add<Camera>();
    // Without a blend the main camera is at the virtual camera's place after a single frame, which
    // AimMainCamera relies on.
    node.Add<CameraBrain>().blendTime = 0;
}

// A head that the fighter's volume knocks loose: a trigger, a solid skull and its own ragdoll.
void BuildHead(Node& root) {
    Node& node = Child(root, "Head", {0, 6, 0});
    node.Add<SphereCollider>().SetTrigger(true);
    Child(node, "Skull").Add<SphereCollider>().SetRadius(0.3f);
    auto& head = node.Add<game::Head>();
    head.Rigidbody = node.Add<Rigidbody>();
    head.Rigidbody->SetKinematic(true);  // as the ragdoll's start leaves it
    head.Rigidbody->SetUseGravity(false);
    head.HitFx = Effect(node, "HitFx");
    head.Power = 100;
    Node& rig = Child(root, "Rig");
    auto& ragdoll = rig.Add<game::RagdollController>();
    ragdoll.Animator = rig.Add<Animator>();
    // The rig stands beside the head, not above it, and its one body is the head's own, so the
    // head and the ragdoll control the same body.
    ragdoll.Rigidbodies = {head.Rigidbody};
    head.RagdollController = ragdoll;
}

// The enemy's strike: "HitTarget" is the deadly volume the enemy moves onto the fighter when it commits;
// its weapon switch turns it on during the swing.
void BuildWeapon(Node& root, game::EnemyActor& enemy) {
    auto& hit = With<SphereCollider>(root, "HitTarget");
    hit.SetTrigger(true);
    hit.node().Add<game::HitCollider>();
    hit.node().Add<game::Weapon>().actor = enemy;
    enemy.HitTargetCollider = hit;
    // The axe sits on the enemy's root, the node that also holds the Animator whose strike clips
    // raise Enable and Disable. It switches the same collider that the enemy moves as its hit
    // target, so the two references must stay equal.
    auto& axe = root.Add<game::EnemyAxe>();
    axe.Collider = hit;
    axe.EnableFX = Effect(root, "AxeGlow");
}

// The strike warning: an effect that plays whenever it is shown, with the wind-up sound on its start.
Node& BuildWarning(Node& root) {
    Node& warning = Child(root, "PreAttackFX");
    auto& cue = warning.Add<SoundCue>();
    cue.cue = "windup";
    cue.when = SoundCue::When::EffectStarts;
    warning.Add<ParticleEffect>().playOnAwake = true;
    return warning;
}

// Assembles one enemy under a root that Build has already placed. The order matters in one place:
// the model and the puppet come before the points, because a limb needs the model and a point
// needs a puppet body.
game::EnemyActor& BuildEnemy(Node& root, const EnemyPlan& plan) {
    auto& enemy = root.Add<game::EnemyActor>();
    auto& animator = root.Add<Animator>();
    animator.SetController(EnemyController());
    enemy.Animator = animator;
    enemy.Move = plan.move;
    // In front of the enemy, where the orbit's angle 0 lies, so the orbit starts where the fighter is.
    enemy.StartPoint = Child(root, "StartPoint", {0, 2, 6});
    // At the start point's height and straight above the root, so the start point lies exactly 6
    // away from it, level with it.
    enemy.MidPoint = Child(root, "MidPoint", {0, 2, 0});
    BuildWeapon(root, enemy);
    enemy.PreAttackFX = BuildWarning(root);

    Node& model = Child(root, "Model");
    Node& hips = Child(model, "Hips", {-1.5f, 1, 0});  // clear of the limbs and what is severed from them
    auto& body = With<MeshRenderer>(model, "Body");
    // Two separate material objects, so a change to one slot does not show in the other. The start
    // material below is a third one, with a grey of its own.
    body.SetSharedMaterials({std::make_shared<Material>("Standard"), std::make_shared<Material>("Standard")});
    enemy.Renderers = {Ref<Renderer>(body)};
    enemy.StartMaterial = std::make_shared<Material>("Standard", Color{0.8f, 0.8f, 0.8f, 1});
    enemy.StartMaterial->name = "EnemyStart";

    auto& puppet = With<Puppet>(root, "Puppet");
    PuppetBoneDef bone;
    bone.name = "Hips";
    bone.target = &hips;
    puppet.Build({bone});
    enemy.Puppet = puppet;

    // Behind the enemy, on the side away from the start point, and kinematic, so it does not drop
    // before something releases it.
    Node& tail = Child(root, "Tail", {0, 0.5f, -1});
    Solid(tail, Vec3(0.3f), true);
    enemy.LockRigidbody = tail.Add<game::LockRigidbody>();
    BuildHead(root);

    auto marker = std::make_shared<Material>("Unlit");  // shared by the marker spheres, as in the prefab
    // The order of the plan is kept, so the index in the plan, the number in the node's name and
    // the index passed to GameWorld::point all mean the same point.
    for (size_t i = 0; i < plan.points.size(); ++i)
        enemy.Points.emplace_back(BuildPoint(root, model, puppet, marker, i, plan.points[i]));
    return enemy;
}

game::MonoEntity& BuildConverted(const ConvertedPlan& plan) {
    auto& object = Node::Create(plan.name).Add<game::MonoEntity>();
    object.Components = plan.components;
    object.destroyObject = plan.destroyObject;
    object.destroyComponent = plan.destroyComponent;
    return object;
}

// A ground whose top is at y = 0, for what falls.
void BuildGround() {
    Node& ground = Node::Create("Ground");
    // The ground reaches 100 units from the origin. Enemies stand at z = 10, 30, 50 and so on, so
    // the fifth, at 90, is the last one above it.
    ground.SetPosition({0, -0.5f, 0});
    ground.Add<BoxCollider>().SetSize({200, 1, 200});
}

}  // namespace

LevelBuilder& LevelBuilder::Converted(ConvertedPlan object) {
    converted.push_back(std::move(object));
    return *this;
}

// Shorthand for plain enemies: each type becomes a point with health 1 and no other choices made.
// Enemy({Head, Foot}) gives a head point at height 1 and a foot point at height 2.
LevelBuilder& LevelBuilder::Enemy(std::vector<game::PointType> points, bool move) {
    EnemyPlan plan;
    for (auto type : points) plan.points.push_back({type, 1});
    plan.move = move;
    return Enemy(std::move(plan));
}

// The order of these calls decides the enemy's index, and with it the place in the level and the
// number that GameWorld::enemy takes.
LevelBuilder& LevelBuilder::Enemy(EnemyPlan enemy) {
    enemies.push_back(std::move(enemy));
    return *this;
}

// Such a level has no Game object, so GameWorld::game and what is built on it throw, and a change
// given to Edit is not run.
LevelBuilder& LevelBuilder::WithoutDriver() {
    driver = false;
    return *this;
}

// Holds a single change: a second call replaces the first instead of adding to it.
LevelBuilder& LevelBuilder::Edit(std::function<void(engine::Scene&, game::Game&)> change) {
    edit = std::move(change);
    return *this;
}

// Runs inside the scene's load and creates its nodes in the order they should wake. It leaves the
// builder untouched, so loading the same level again builds it afresh from the same plans; the
// settings object, however, is shared by every load.
void LevelBuilder::Build(std::shared_ptr<game::StaticData> settings) const {
    // Converted objects come in two groups: those marked first are created before the fighter, the
    // rest after the level driver at the end. A test can thus cover objects from both sides of the
    // driver's creation.
    for (const ConvertedPlan& plan : converted)
        if (plan.first) BuildConverted(plan);
    Node& fighterNode = Node::Create("Player");
    game::Player& player = BuildFighter(fighterNode);

    std::vector<Ref<game::EnemyActor>> enemyActors;
    for (size_t i = 0; i < enemies.size(); ++i) {
        Node& node = Node::Create("Enemy" + std::to_string(i));
        // Enemy 0 stands at z = 10 with its start point at z = 16, enemy 1 at z = 30 with its
        // start point at z = 36.
        node.SetPosition({0, 0, 10.0f + 20.0f * static_cast<float>(i)});
        enemyActors.emplace_back(BuildEnemy(node, enemies[i]));
    }

    BuildMainCamera();
    BuildGround();
    Node& cinematic = Node::Create("CinematicCamera");
    Node& gameplay = Node::Create("GameplayCamera");
    // The level opens with the cinematic camera's node on and the gameplay one off, so a test can
    // see the switch between them.
    gameplay.SetActive(false);
    Node& begin = Node::Create("BeginVirtualCamera");
    begin.SetPositionAndRotation({0, 4, 24}, FromEuler({10, 180, 0}));  // behind the fighter, on the enemy
    auto& virtualCamera = begin.Add<VirtualCamera>();
    virtualCamera.noise.AmplitudeGain = 1;
    Node& rig = Node::Create("CameraRig");
    auto& rigAnimator = rig.Add<Animator>();
    rigAnimator.SetController(CameraRigController());
    auto& animeFx = Node::Create("AnimeFX").Add<ParticleEffect>();
    animeFx.playOnAwake = false;

    // The level driver goes last, like in the level files, so everything it sets up has woken.
    if (driver) {
        auto& game = Node::Create("Game").Add<game::Game>();
        game.StaticData = std::move(settings);
        game.SceneData.Player = player;
        // The height limits of the flight; PlaceOnOrbit copies them into the orbit it makes.
        game.SceneData.MinY = 0;
        game.SceneData.MaxY = 5;
        game.SceneData.Enemies = std::move(enemyActors);
        game.SceneData.AnimatorCamera = rigAnimator;
        game.SceneData.CinetimaticCamera = cinematic;
        game.SceneData.GameplayCamera = gameplay;
        game.SceneData.BeginVirtualCamera = virtualCamera;
        game.SceneData.AnimeFX = animeFx;
        // Comes after all the wiring, so the change finds complete scene data and can override any
        // of it. Converted objects not marked first do not exist yet at this moment.
        if (edit) edit(engine::App::Current().Scenes().ActiveScene(), game);
    }

    for (const ConvertedPlan& plan : converted)
        if (!plan.first) BuildConverted(plan);
}

// With straight curves the share of the way flown equals the share of the time passed: a quarter
// of the time is a quarter of the way, so tests can work out positions by hand.
void UseLinearFlights(game::StaticData& settings) {
    settings.FlyToStartPointCurve = Curve::Linear(0, 0, 1, 1);
    settings.FlyToAttackPointCurve = Curve::Linear(0, 0, 1, 1);
    settings.FlyToPreAttackPointCurve = Curve::Linear(0, 0, 1, 1);
}

// The dot product of two unit directions is at most 1, so a threshold of 1 leaves no aim that
// could exceed it.
void NeverChoosePoints(game::StaticData& settings) {
    settings.DotAttack = 1;
}

// Builds the screens under one root and stores their references in UI, which is how the game
// reaches them. Widgets that the game reads through a screen have to be assigned here too, or the
// reference stays empty.
game::UI& BuildUi() {
    Node& root = Node::Create("UI");
    root.Add<Canvas>();  // without it no widget is drawn or sees the pointer
    auto& ui = root.Add<game::UI>();
    ui.CanvasGroup = root.Add<CanvasGroup>();
    ui.EventSystem = With<EventDispatcher>(root, "EventSystem");
    auto& joystick = With<Joystick>(root, "Joystick");
    // Fills its parent, so a finger put down in the middle of the screen lands on it.
    // GameWorld::Joystick depends on that.
    joystick.rect().Stretch();
    joystick.raycastTarget = true;
    ui.Joystick = joystick;

    Node& menu = Child(root, "MenuScreen");
    auto& menuScreen = menu.Add<game::MenuScreen>();
    menuScreen.Level = With<Text>(menu, "Level");
    ui.MenuScreen = menuScreen;

    Node& gameNode = Child(root, "GameScreen");
    auto& gameScreen = gameNode.Add<game::GameScreen>();
    gameScreen.Level = With<Text>(gameNode, "Level");
    auto& hand = With<Animator>(gameNode, "Hand");
    hand.SetController(HandController());
    gameScreen.AnimatorHand = hand;
    gameScreen.EnemyHealthSlider = With<Slider>(gameNode, "EnemyHealth");
    gameScreen.ComboText = With<Text>(gameNode, "Combo");
    ui.GameScreen = gameScreen;

    Node& win = Child(root, "WinScreen");
    auto& winScreen = win.Add<game::WinScreen>();
    winScreen.NextLevelButton = With<Button>(win, "Next");
    ui.WinScreen = winScreen;

    Node& hit = Child(root, "HitScreen");
    auto& hitScreen = hit.Add<game::HitScreen>();
    hit.Add<CanvasGroup>();
    auto& flash = With<ClipPlayer>(hit, "HitAnimation");
    flash.clip = Clip("HitFlash", 0.5f, false);
    // The flash waits for the game to play it, so a new UI does not open with a hit showing.
    flash.playAutomatically = false;
    hitScreen.HitAnimation = flash;
    hitScreen.HitImage = Child(hit, "HitImage");
    ui.HitScreen = hitScreen;

    Node& lose = Child(root, "LoseScreen");
    auto& loseScreen = lose.Add<game::LoseScreen>();
    loseScreen.NextLevelButton = With<Button>(lose, "Next");
    ui.LoseScreen = loseScreen;

    ui.VignetteView = Child(root, "Vignette");

    Node& debug = Child(root, "DebugScreen");
    // Switched off before the component and its buttons are added, so the debug screen is put
    // together on an inactive node. UI holds no reference to it.
    debug.SetActive(false);
    auto& debugScreen = debug.Add<game::DebugScreen>();
    debugScreen.RestartButton = With<Button>(debug, "Restart");
    debugScreen.WinButton = With<Button>(debug, "Win");
    debugScreen.LoseButton = With<Button>(debug, "Lose");
    return ui;
}

// Preferences get a new directory of their own before anything else is set up, so progress saved
// by one test cannot reach another. Types and settings are registered next and the UI is made
// last. The pattern is a writable array because mkdtemp writes the final name into it.
GameWorld::GameWorld() {
    char pattern[] = "/tmp/skyblade-test-XXXXXX";
    prefsDir_ = ::mkdtemp(pattern);
    Prefs::SetDirectory(prefsDir_.string());
    game::RegisterGameTypes();
    settings->UI = "UI";
    settings->Levels = std::make_shared<game::Levels>();
    UseLinearFlights(*settings);
    Registry::Set<game::StaticData>(settings);
    MakeUi();
}

GameWorld::~GameWorld() {
    // The app goes first, while its preferences directory still exists; removing the directory
    // earlier would let a late save fail or bring it back. The error code overload keeps a failed
    // removal from throwing out of the destructor.
    app_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(prefsDir_, ignored);
}

// Can be called again, for example after a test has destroyed the UI: the member and the registry
// then both point at the new one. An earlier UI is not destroyed here.
game::UI& GameWorld::MakeUi() {
    ui_ = &BuildUi();
    app_->Scenes().DontDestroyOnLoad(ui_->node());
    Registry::Set<game::UI>(ui_);
    return *ui_;
}

void GameWorld::AddLevel(const LevelBuilder& builder, const std::string& name) {
    // The scene keeps its own copy of the builder, so a temporary may be passed and later changes
    // to the caller's builder have no effect. The settings are captured as a shared pointer, so
    // changes to their fields do reach levels already added.
    auto build = builder;
    auto settingsRef = settings;
    app_->Scenes().Register(name, [build, settingsRef](Scene&) { build.Build(settingsRef); });
    auto list = app_->Scenes().BuildList();
    list.push_back(name);
    app_->Scenes().SetBuildList(list);
    // The name goes into two lists, the scene manager's and the game's own. They must agree, since
    // the game chooses levels by the names in its settings.
    settings->Levels->Scenes.push_back(name);
}

void GameWorld::LoadLevel(const LevelBuilder& builder, const std::string& name) {
    AddLevel(builder, name);
    app_->Scenes().LoadNow(name);
}

// The argument's type picks the overload: Frame(21) runs 21 frames of 1/60 s, 0.35 s in all, while
// Frame(0.35f) runs one long frame of that length. Clips, delays and physics can behave
// differently between the two.
void GameWorld::Frame(int count) {
    for (int i = 0; i < count; ++i) app_->Frame(1.0f / 60.0f);
}

void GameWorld::Frame(float seconds) {
    app_->Frame(seconds);
}

// Pushes the stick by a share of its range: (1, 0) is fully right. The first call puts the finger
// down and spends a frame on it, because the stick has to take the press before it can be dragged;
// later calls just move the finger. The new direction is seen on the next frame, and the finger
// stays down until Release.
void GameWorld::Joystick(Vec2 direction) {
    engine::Joystick& stick = *ui().Joystick;
    if (!stick.IsPressed()) {
        SetPointer(true, {Screen::Width() * 0.5f, Screen::Height() * 0.5f});
        Frame();
        if (!stick.IsPressed()) throw std::runtime_error("fixture: the joystick did not take the finger");
    }
    SetPointer(true, stick.Center() + direction * stick.handleRange);
}

void GameWorld::Release() {
    // Lifts the finger where it is, so the release does not also look like a drag.
    SetPointer(false, Input::PointerPosition());
}

void GameWorld::PlayToPlaying() {
    Frame();  // Before is applied
    Tap();    // the start tap: the intro begins
    Tap();    // the tap during the intro asks for Playing
    // Waits at most 600 frames, 10 s of game time, for the orbit. The loop does not look at the
    // state, so the check after it covers both and turns a stalled intro into a clear error
    // instead of odd failures later in the test.
    for (int i = 0; i < 600 && !world().Has<game::PolarCoordinates>(playerEntity()); ++i) Frame();
    if (runtime().GameState != game::GameState::Playing ||
        !world().Has<game::PolarCoordinates>(playerEntity()))
        throw std::runtime_error("fixture: the level did not reach Playing with the orbit taken up");
}

// Puts the orbit data and the fighter's node in agreement, so the next frame continues from here
// instead of jumping. The heights come from the level's limits, and an orbit already present is
// overwritten.
game::PolarCoordinates& GameWorld::PlaceOnOrbit(Vec3 centre, float radius, float angle, float height) {
    game::PolarCoordinates& orbit = world().AddOrGet<game::PolarCoordinates>(playerEntity());
    orbit.Center = centre;
    orbit.MinHeight = game().SceneData.MinY;
    orbit.MaxHeight = game().SceneData.MaxY;
    orbit.Radius = radius;
    orbit.Y = height;
    orbit.Angle = angle;
    // Angle 0 lies on the centre's +z side, where the fighter must look along -z to face the
    // centre; hence the extra 180 degrees.
    player().node().SetPositionAndRotation(
        centre + game::RotateAroundSystem::GetPosition(angle, height, radius),
        glm::angleAxis(glm::radians(angle + 180), kUp));
    return orbit;
}

void GameWorld::SetPointer(bool down, Vec2 position) {
    Input::SetPointer(down, position);
}

// Holds the pointer down for one whole frame and up for the next, so both the press and the
// release are noticed. A tap therefore moves the game on by two frames.
void GameWorld::Tap() {
    SetPointer(true);
    Frame();
    SetPointer(false);
    Frame();
}

// Searches the active scene on every call instead of keeping a pointer, so after a level change it
// returns the new level's driver. References a test took from the previous level do not follow.
game::Game& GameWorld::game() {
    auto found = app_->Scenes().ActiveScene().FindAll<game::Game>();
    if (found.empty()) throw SceneError("the loaded scene has no level driver");
    return *found.front();
}

ecs::World& GameWorld::world() {
    return *game().World();
}

game::Player& GameWorld::player() {
    return *game().SceneData.Player;
}

game::EnemyActor& GameWorld::enemy(size_t index) {
    return *At(game().SceneData.Enemies, static_cast<long>(index));
}

// Looks in the scene, not in the driver's list, so it works without a driver and its order need
// not match the index used by enemy().
std::vector<game::EnemyActor*> GameWorld::sceneEnemies() {
    return app_->Scenes().ActiveScene().FindAll<game::EnemyActor>();
}

game::Point& GameWorld::point(size_t enemyIndex, size_t pointIndex) {
    return *At(enemy(enemyIndex).Points, static_cast<long>(pointIndex));
}

game::RuntimeData& GameWorld::runtime() {
    return *game().RuntimeData;
}

ecs::Entity GameWorld::playerEntity() {
    return player().Entity;
}

std::vector<game::MonoEntity*> GameWorld::converted() {
    return app_->Scenes().ActiveScene().FindAll<game::MonoEntity>();
}

void GameWorld::Strike(size_t enemyIndex, size_t pointIndex) {
    Strike(enemyIndex, pointIndex, settings->Damage);
}

// Stands in for a landed blow by writing two components to the enemy's entity: which point was
// struck and how hard. They are handled on a later frame. Two strikes on one enemy before then do
// not add up: damage 1 followed by damage 2 leaves 2.
void GameWorld::Strike(size_t enemyIndex, size_t pointIndex, float damage) {
    ecs::Entity entity = enemy(enemyIndex).Entity;
    world().AddOrGet<game::AttackInProgress>(entity).value = point(enemyIndex, pointIndex);
    world().AddOrGet<game::HitEvent>(entity).damage = damage;
}

void GameWorld::RequestState(game::GameState state) {
    game::GameStateHelper::ChangeState(world(), state);
}

void GameWorld::PlaceFighter(Vec3 position) {
    player().node().SetPosition(position);
    // The game keeps the fighter's position in its runtime data as well; setting both keeps code
    // that reads the copy from using the old place.
    runtime().PlayerPosition = position;
}

void GameWorld::AimMainCamera(Vec3 position, Quat rotation) {
    // Moves the virtual camera, because the brain places the main camera from it and would
    // overwrite a direct move. The frame that carries this over also advances the game by 1/60 s.
    game().SceneData.BeginVirtualCamera->node().SetPositionAndRotation(position, rotation);
    Frame();
}

}  // namespace fixture
