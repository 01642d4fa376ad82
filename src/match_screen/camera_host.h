#pragma once

namespace bivo {

// What the camera asks of the screen it frames: the free area brought up to date before a
// framing, and the floating counts placed again after the view moved.
class BivoMatchCameraHost {
public:
    virtual void UpdateCameraFreeArea() = 0;
    virtual void RecalculateFloatingHeaderPositions() = 0;

protected:
    ~BivoMatchCameraHost() = default;
};

}  // namespace bivo
