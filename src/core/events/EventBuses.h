#pragma once
// The buses of the game. Each fixes the type arguments of a bus kind and has its own
// registry:  LevelEventBus::Subscribe(LevelEventType::LevelStarted, {this, &X::OnLevelStarted});
#include <string>

#include "core/Scripts.h"
#include "core/events/EventBus.h"
#include "core/events/EventTypes.h"

namespace CoreTemplate::Scripts::Events {

class LevelEventBus : public EventBus<LevelEventType> {};
class TargetEventBus : public EventBusParam<TargetEventType, std::string> {};
class BoosterEventBus : public EventBusParam<BoosterEventType, BoosterStock> {};
class CurrencyEventBus : public EventBusParam<CurrencyEventType, CurrencyChange> {};
class PrefsEventBus : public EventBusParam<PrefsEventType, float> {};
class SaveEventBus : public EventBus<SaveEventType> {};
class SkinEventBus : public EventBus<SkinEventType> {};

}  // namespace CoreTemplate::Scripts::Events
