/*
 * Speeds up removing moving bodies by keeping each one's index in Bullet's non-static list in its
 * user index 2. Adding records the place, and removal swaps with the last entry instead of
 * searching. Other code must not reuse that index.
 */
#include "engine/physics/internal/DynamicsWorld.h"

namespace Engine::PhysicsDetail {

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    NotePlace(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    NotePlace(body);
}

// Bullet appends a moving body to the list (a static one is not listed).
void DynamicsWorld::NotePlace(btRigidBody* body) {
    const int last = m_nonStaticRigidBodies.size() - 1;
    body->setUserIndex2(last >= 0 && m_nonStaticRigidBodies[last] == body ? last : -1);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    const int place = body->getUserIndex2();
    if (place >= 0 && place < m_nonStaticRigidBodies.size() && m_nonStaticRigidBodies[place] == body) {
        const int last = m_nonStaticRigidBodies.size() - 1;
        m_nonStaticRigidBodies.swap(place, last);
        m_nonStaticRigidBodies.pop_back();
        // Removing place 1 of 4 moves the body from place 3 there, so its stored index must
        // follow.
        if (place < last) m_nonStaticRigidBodies[place]->setUserIndex2(place);
    } else {
        m_nonStaticRigidBodies.remove(body);
    }
    body->setUserIndex2(-1);
    // Called on btCollisionWorld explicitly, because btDiscreteDynamicsWorld's override sends
    // rigid bodies back to removeRigidBody.
    btCollisionWorld::removeCollisionObject(body);
}

}  // namespace Engine::PhysicsDetail
