#pragma once

// The desktop's default alert sound.
class Ljud {
public:
    virtual ~Ljud() = default;
    virtual void pip() = 0;
};
