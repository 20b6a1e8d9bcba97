#pragma once

#include <functional>
#include <vector>

namespace engine {

/// Callbacks attached in code to a widget's event (a button's click, a slider's change).
template <class... Args>
class Listeners {
  public:
    void AddListener(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t Count() const { return listeners_.size(); }
    /// Calls every listener in the order added; listeners added or removed by one take effect next time.
    void Invoke(Args... args) const {
        auto calls = listeners_;
        for (auto& call : calls) call(args...);
    }

  private:
    std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace engine
