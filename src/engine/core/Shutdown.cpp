/*
 * Records requests to end the process in two signal-safe flags, and keeps a list of teardown steps
 * that run newest first. Recording a request runs no step; the code that polls for it has to start
 * the teardown itself. Once the teardown has begun, new steps are run instead of stored, and a
 * second teardown does nothing.
 */
#include "engine/core/Shutdown.h"

#include <csignal>
#include <vector>

#include "engine/core/Immortal.h"

namespace Engine {

namespace {
volatile std::sig_atomic_t g_requested = 0;
volatile std::sig_atomic_t g_signal = 0;

struct Step {
    std::string name;
    std::function<void()> run;
};

struct TeardownState {
    std::vector<Step> steps;
    bool tornDown = false;
    bool running = false;
};

TeardownState& State() {
    static Immortal<TeardownState> state;
    return *state;
}

extern "C" void OnTerminationSignal(int signalNumber) { Shutdown::Request(signalNumber); }
}  // namespace

void Shutdown::InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a save being written goes on; the loop ends after the frame
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void Shutdown::Request(int signalNumber) {
    // A plain request (0) keeps the signal number recorded earlier. The number is stored before
    // the flag, so it is already there when the request shows.
    if (signalNumber != 0) g_signal = signalNumber;
    g_requested = 1;
}

bool Shutdown::Requested() { return g_requested != 0; }
int Shutdown::RequestSignal() { return g_signal; }

void Shutdown::ClearRequest() {
    g_requested = 0;
    g_signal = 0;
}

void Shutdown::AddTeardown(std::string name, std::function<void()> step) {
    TeardownState& s = State();
    if (s.tornDown || s.running) {
        // Created during or after the teardown: nothing outlives it, so it goes at once.
        if (step) step();
        return;
    }
    s.steps.push_back({std::move(name), std::move(step)});
}

void Shutdown::TeardownAll() {
    TeardownState& s = State();
    if (s.tornDown || s.running) return;
    s.running = true;
    while (!s.steps.empty()) {
        // The step leaves the list before it runs, so a step that calls back into this class no
        // longer finds itself listed.
        Step step = std::move(s.steps.back());
        s.steps.pop_back();
        if (step.run) step.run();
    }
    s.running = false;
    s.tornDown = true;
}

bool Shutdown::TornDown() { return State().tornDown; }

std::vector<std::string> Shutdown::TeardownNames() {
    std::vector<std::string> names;
    for (auto& s : State().steps) names.push_back(s.name);
    return names;
}

}  // namespace Engine
