#pragma once
// What the boost panel asks of a booster button at level start. The booster buttons' common
// base implements it.
namespace UI {

class BoostButton {
public:
    virtual ~BoostButton() = default;
    // Loads the count and shows the lock, free offer or counter; true when it makes a free offer
    // (the countdown then waits until that booster is used).
    virtual bool Setup() = 0;
};

}  // namespace UI
