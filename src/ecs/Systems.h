#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ecs/Error.h"
#include "ecs/World.h"

namespace ecs {

class Injector;

/// A system: every step is optional. Systems keep no state beyond their injected fields.
class ISystem {
  public:
    virtual ~ISystem() = default;
    /// Lists the fields to fill: `in(_world, _filter, _runtimeData);`.
    virtual void Inject(Injector&) {}
    virtual void Init() {}
    virtual void Run() {}
    virtual void Destroy() {}
};

/// Fills a system's fields by type: World* gets the world, Filter<...>* the world's filter for those
/// lists, any other T* the shared object registered for T. A field it cannot fill throws ecs::Error.
class Injector {
  public:
    Injector(World& world, const std::unordered_map<std::type_index, void*>& shared)
        : world_(world), shared_(shared) {}

    template <class... Fields>
    void operator()(Fields*&... fields) {
        (Fill(fields), ...);
    }

  private:
    template <class T>
    void Fill(T*& field) {
        if constexpr (std::is_same_v<T, World>) {
            field = &world_;
        } else if constexpr (std::is_base_of_v<FilterBase, T>) {
            field = &world_.GetFilter<typename T::IncList, typename T::ExcList>();
        } else {
            auto found = shared_.find(std::type_index(typeid(T)));
            if (found == shared_.end())
                throw Error(std::string("ecs: no shared object registered for ") + typeid(T).name());
            field = static_cast<T*>(found->second);
        }
    }

    World& world_;
    const std::unordered_map<std::type_index, void*>& shared_;
};

/// Deletes T from every entity holding it each time the pipeline passes this step.
template <class T>
class DelHereSystem final : public ISystem {
  public:
    void Inject(Injector& in) override { in(_world, _filter); }
    void Run() override {
        for (auto [entity, component] : *_filter) _world->Del<T>(entity);
    }

  private:
    World* _world = nullptr;
    Filter<Inc<T>>* _filter = nullptr;
};

/// The ordered system list of one world: init and run steps in registration order.
class Systems {
  public:
    using FaultHandler = std::function<void(const Error&)>;

    explicit Systems(World& world);
    Systems(const Systems&) = delete;
    Systems& operator=(const Systems&) = delete;
    ~Systems();

    template <class S, class... Args>
    Systems& Add(Args&&... args) {
        return Add(std::make_unique<S>(std::forward<Args>(args)...));
    }
    Systems& Add(std::unique_ptr<ISystem> system);

    /// A one-frame removal of T at this place in the order.
    template <class T>
    Systems& DelHere() {
        return Add<DelHereSystem<T>>();
    }

    /// Registers a shared object for injection into fields of type T*; not owned, must outlive the list.
    template <class T>
    Systems& Inject(T* shared) {
        shared_[std::type_index(typeid(T))] = shared;
        return *this;
    }

    /// Injects every system, then runs every init step in order. Throws ecs::Error on a field it cannot
    /// fill.
    void Init();
    /// Runs every run step in order. An ecs::Error out of a step ends this run: it goes to the fault
    /// handler (by default one line on stderr) and the next Run starts again at the first step. Any
    /// other exception is a bug and leaves Run, the filters released as for a fault.
    void Run();
    /// Runs every destroy step in order, then drops the systems; Run does nothing afterwards.
    void Destroy();

    void SetFaultHandler(FaultHandler handler) { onFault_ = std::move(handler); }
    World& GetWorld() const { return *world_; }
    size_t Count() const { return systems_.size(); }

  private:
    World* world_;
    std::vector<std::unique_ptr<ISystem>> systems_;
    std::unordered_map<std::type_index, void*> shared_;
    FaultHandler onFault_;
};

}  // namespace ecs
