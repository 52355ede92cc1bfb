#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

int main(int, char**) {
    Engine::Runtime rt;
    rt.StepFrames(10);
    std::printf("ok\n");
    return 0;
}
