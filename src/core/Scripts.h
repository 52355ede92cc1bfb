#pragma once
// The application core lives in CoreTemplate::Scripts (Core, Events, Extensions, UI); code
// elsewhere names it by this one short alias: Scripts::Core::Pool, Scripts::Events::LevelStarted.
namespace CoreTemplate::Scripts {}
namespace Scripts = CoreTemplate::Scripts;
