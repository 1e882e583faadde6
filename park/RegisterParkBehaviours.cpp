#include "park/RegisterParkBehaviours.h"

#include "park/PlaygroundLoop.h"
#include "park/PlaygroundPrepare.h"
#include "park/PlaygroundStart.h"
#include "platform/anim/BehaviourRegistry.h"

using engine::BehaviourRegistry;

// The names are the ones the controller files write; keep them stable.
void RegisterParkBehaviours() {
    BehaviourRegistry::Register<PlaygroundPrepare>("PlaygroundPrepare");
    BehaviourRegistry::Register<PlaygroundStart>("PlaygroundStart");
    BehaviourRegistry::Register<PlaygroundLoop>("PlaygroundLoop");
}
