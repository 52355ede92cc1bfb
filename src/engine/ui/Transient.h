#pragma once
// Transient<T> lives in the engine core now; this name stays until every branch has moved over.
#include "engine/core/Transient.h"
