#pragma once

#include <QString>

#include <functional>
#include <memory>

// A sound of the application's assets ("sounds/ringback.wav") played in a
// loop until stopped or destroyed. Failures (no sound device) are silent.
class LoopingSound {
public:
    virtual ~LoopingSound() = default;
    virtual void play() = 0;
    virtual void stop() = 0;
};

using LoopingSoundFactory = std::function<std::unique_ptr<LoopingSound>(const QString &asset)>;

// A new player for the asset: the system's sound output unless tests set
// another factory (an empty one restores it).
std::unique_ptr<LoopingSound> makeLoopingSound(const QString &asset);
void setLoopingSoundFactory(LoopingSoundFactory factory);
