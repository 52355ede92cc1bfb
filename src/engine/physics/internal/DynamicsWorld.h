#pragma once
// The dynamics world (engine internal): Bullet's discrete world, whose bodies know their place
// in its list of moving bodies. Bullet removes a body by searching that list, so removing N
// bodies cost N times the bodies; here a removal is O(1). The list changes exactly as Bullet's
// own removal changes it (the last body takes the freed place), so the simulation is unchanged.
// The place is kept in the body's user index 2, which nothing else uses.
#include <btBulletDynamicsCommon.h>

namespace Engine::PhysicsDetail {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    int MovingBodyCount() const { return m_nonStaticRigidBodies.size(); }

private:
    void NotePlace(btRigidBody* body);
};

}  // namespace Engine::PhysicsDetail
