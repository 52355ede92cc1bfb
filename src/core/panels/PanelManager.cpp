/*
 * Maps each panel's run-time type to a reference that may go null when the panel dies, and routes
 * requests through that map. The constructor throws on a duplicate type, while Add refuses one
 * with a log line. Find gives null both for an unknown type and for a dead panel; OpenByName scans
 * the entries instead, since it has only a name to compare.
 */
#include "core/panels/PanelManager.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace CoreTemplate::Scripts::UI::Core::Panels {

PanelManager::PanelManager(const std::vector<Panel*>& panels) {
    for (Panel* p : panels) {
        if (!p) continue;
        std::type_index type(typeid(*p));
        if (_panels.count(type))
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        ::Scripts::Core::QualifiedTypeName(typeid(*p)));
        _panels.emplace(type, Engine::Ref<Panel>(p));
    }
}

bool PanelManager::Add(Panel& panel) {
    std::type_index type(typeid(panel));
    if (Find(typeid(panel))) {
        Engine::Log::Error("PanelManager: a second panel of type " + ::Scripts::Core::QualifiedTypeName(typeid(panel)) +
                           " is left out.");
        return false;
    }
    // Assignment rather than emplace: Find also misses an entry whose panel is gone, and emplace
    // would leave that dead reference in place.
    _panels[type] = Engine::Ref<Panel>(&panel);
    return true;
}

Panel* PanelManager::Find(const std::type_info& type) const {
    auto it = _panels.find(type);
    return it == _panels.end() ? nullptr : it->second.Get();
}

void PanelManager::CloseAll(bool) {
    // A copy: hooks may open and close other panels meanwhile.
    std::vector<Engine::Ref<Panel>> panels;
    panels.reserve(_panels.size());
    for (auto& [type, p] : _panels) panels.push_back(p);
    for (auto& p : panels)
        if (p) p->Close();
}

void PanelManager::Dispose() { _panels.clear(); }

void PanelManager::OpenByName(const std::string& typeName) {
    for (auto& [type, panel] : _panels) {
        if (!panel) continue;
        const auto& object = *panel.Get();  // typeid of a plain reference: no call inside it
        if (::Scripts::Core::SimpleTypeName(typeid(object)) == typeName) {
            panel->Open();
            return;
        }
    }
    CantFind(typeName);
}

void PanelManager::CantFind(const std::string& name) { Engine::Log::Error("Can't find panel of type " + name); }

void PanelManager::NoPanel(const std::string& name) { Engine::Log::Error("No panel found of type " + name + "."); }

// Takes the shared flag by value, so the coroutine keeps it alive on its own; a flag already
// cleared at the first check ends the routine without waiting a frame.
Engine::Routine PanelManager::WaitWhileFlag(std::shared_ptr<bool> waiting) {
    while (*waiting) co_await Engine::NextFrame();
}

}  // namespace CoreTemplate::Scripts::UI::Core::Panels
