#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace zx {

// One finger (or the mouse while its button is held) from the moment it goes
// down until it lifts. Locations are in design units (origin bottom left);
// the runner converts window pixels before it hands touches over. Handlers
// observe touches; the dispatcher owns the ones it tracks by id.
class Touch final : public Ref {
public:
    static Touch* create(int id, Point location) { return autoreleased(new Touch(id, location)); }

    int getID() const { return id_; }
    Point getLocation() const { return location_; }
    Point getPreviousLocation() const { return previous_; }
    Point getStartLocation() const { return start_; }
    // The move since the previous location.
    Point getDelta() const { return location_ - previous_; }
    // The location in window pixels (origin top left) under the director's
    // current frame size: Director::convertToGL of it gives getLocation back.
    Point getLocationInView() const;

    // The finger moved: the current location becomes the previous one.
    void moveTo(Point location) {
        previous_ = location_;
        location_ = location;
    }

private:
    Touch(int id, Point location)
        : id_(id), location_(location), previous_(location), start_(location) {}

    int id_;
    Point location_;
    Point previous_;
    Point start_;
};

} // namespace zx
