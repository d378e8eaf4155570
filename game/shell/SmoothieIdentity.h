// Who this game is, for the engine's runtime: its name, version and app
// identifier, the scene it boots through, its content and its data folder.
// app/main.cpp gives it to the runtime; tests and benchmarks that start a
// runtime give it too.
#pragma once
#include "engine/runtime/Runtime.h"

engine::GameIdentity SmoothieIdentity();
