#pragma once
// Knows every panel of the loaded scenes by its concrete type, so game code opens, closes and
// fetches screens by type:  ServiceLocator::GetService<PanelManager>().Open<LosePanel>();
// Built once at start-up from every Panel in the loaded scenes (inactive ones included); a
// screen made later, when first wanted, joins with Add. It does not own the panels (their
// scene does).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/Scripts.h"
#include "core/panels/Panel.h"
#include "core/services/IService.h"
#include "core/services/TypeNames.h"
#include "engine/core/Routine.h"

namespace CoreTemplate::Scripts::UI::Core::Panels {

class PanelManager : public ::Scripts::Core::IService {
public:
    // Two panels of one concrete type throw std::invalid_argument (duplicate key): the scenes
    // must hold at most one panel per type.
    explicit PanelManager(const std::vector<Panel*>& panels);

    // `fadeIn` / `fadeOut` have no effect; they are kept for the callers' readability.
    template <class T>
    void Open(bool fadeIn = false);
    template <class T>
    void Close(bool fadeOut = false);
    // Opens the panel whose type has this simple name ("ShopPanel"), for callers in a layer
    // that cannot name the type; none: "Can't find panel of type <name>" as Open<T> logs it.
    void OpenByName(const std::string& typeName);
    // Close() on every registered panel, open or not.
    void CloseAll(bool fadeOut = false);
    // The panel of type T, or null (an error logged).
    template <class T>
    T* GetPanel();
    // Whether a panel of type T exists (no log line when not).
    template <class T>
    bool HasPanel() {
        return Find(typeid(T)) != nullptr;
    }
    // Opens T and runs `callback` once when it closes (by any means). No such panel: the error
    // is logged twice and `callback` runs at once, so the caller's continuation is never lost.
    template <class T>
    void OpenWithCallback(std::function<void()> callback);
    // Routine for callers that wait in sequence: opens T and ends once it has closed.
    template <class T>
    Engine::Routine WaitForClose();

    // A panel made after start-up joins. False, with an error, when its type has one already.
    bool Add(Panel& panel);

    // Empties the map.
    void Dispose() override;

    size_t Count() const { return _panels.size(); }

private:
    Panel* Find(const std::type_info& type) const;
    static void CantFind(const std::string& name);
    static void NoPanel(const std::string& name);
    static Engine::Routine WaitWhileFlag(std::shared_ptr<bool> waiting);

    std::unordered_map<std::type_index, Engine::Ref<Panel>> _panels;
};

template <class T>
void PanelManager::Open(bool) {
    if (Panel* p = Find(typeid(T))) p->Open();
    else CantFind(::Scripts::Core::SimpleNameOf<T>());
}

template <class T>
void PanelManager::Close(bool) {
    if (Panel* p = Find(typeid(T))) p->Close();
    else CantFind(::Scripts::Core::SimpleNameOf<T>());
}

template <class T>
T* PanelManager::GetPanel() {
    if (Panel* p = Find(typeid(T))) return static_cast<T*>(p);
    NoPanel(::Scripts::Core::SimpleNameOf<T>());
    return nullptr;
}

template <class T>
void PanelManager::OpenWithCallback(std::function<void()> callback) {
    T* panel = GetPanel<T>();
    if (!panel) {
        NoPanel(::Scripts::Core::SimpleNameOf<T>());
        if (callback) callback();
        return;
    }
    panel->OnClose.push_back(std::move(callback));
    panel->Open();
}

template <class T>
Engine::Routine PanelManager::WaitForClose() {
    T* panel = GetPanel<T>();
    if (!panel) {
        NoPanel(::Scripts::Core::SimpleNameOf<T>());
        return Engine::Routine();
    }
    // Shared: the hook may outlive the waiting routine (its owner may stop it).
    auto waiting = std::make_shared<bool>(true);
    panel->OnClose.push_back([waiting] { *waiting = false; });
    panel->Open();
    return WaitWhileFlag(waiting);
}

}  // namespace CoreTemplate::Scripts::UI::Core::Panels
