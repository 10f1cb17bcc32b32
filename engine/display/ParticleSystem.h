#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/display/Renderer.h"
#include "engine/display/Texture2D.h"
#include "engine/scene/Node.h"

namespace zx {

// A particle emitter loaded from a particle .plist (the standard keys:
// maxParticles, duration, particleLifespan, emitterType, angle, speed,
// gravityx/y, radial and tangential acceleration, sizes, colours,
// sourcePosition, rotation, blend functions, textureFileName and the radius
// mode keys, each with its variance). Missing or unreadable keys read as 0; a
// zero lifespan, an unknown emitter type or a texture that cannot load make
// create() return null with a log line.
//
// It emits maxParticles / particleLifespan particles a second and stops
// emitting once its duration (-1: forever) has passed; with auto-remove on it
// removes itself from its parent, with cleanup, in the update where its last
// particle dies. Particles advance in the node's per-frame update and draw
// one quad each. Each system draws its randomness from its own generator with
// a fixed seed, so the same system behaves the same way every run.
//
// Position types: Free (the default) leaves particles where they were emitted
// in design space when the emitter moves; Relative leaves them in the parent's
// space (they follow the parent, not the emitter); Grouped moves them with the
// emitter.
// The node's content size is 0, as in the classic engine.
class ParticleSystem : public Node {
public:
    enum class EmitterMode { Gravity = 0, Radius = 1 };
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float kDurationInfinity = -1;
    // An end size (or end radius) equal to the start.
    static constexpr float kStartSizeEqualToEndSize = -1;
    static constexpr float kStartRadiusEqualToEndRadius = -1;

    static ParticleSystem* create(const std::string& plistFile);
    // An empty gravity system with room for the given particles; the caller
    // sets a texture and the rest.
    static ParticleSystem* createWithTotalParticles(unsigned numberOfParticles);

    // --- running -----------------------------------------------------------------
    void resetSystem();
    void stopSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return particles_.size() >= totalParticles_; }
    unsigned getParticleCount() const { return static_cast<unsigned>(particles_.size()); }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    float getElapsed() const { return elapsed_; }

    // --- settings ------------------------------------------------------------------
    unsigned getTotalParticles() const { return totalParticles_; }
    // At most 20,000 (a file asking for more is logged and capped).
    void setTotalParticles(unsigned total);
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate) { emissionRate_ = rate < 0 ? 0 : rate; }
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    float getLife() const { return life_; }
    void setLife(float life) { life_ = life; }
    float getLifeVar() const { return lifeVar_; }
    void setLifeVar(float v) { lifeVar_ = v; }
    EmitterMode getEmitterMode() const { return mode_; }
    void setEmitterMode(EmitterMode mode) { mode_ = mode; }
    PositionType getPositionType() const { return positionType_; }
    void setPositionType(PositionType type) { positionType_ = type; }

    float getAngle() const { return angle_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngleVar() const { return angleVar_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    // Where particles start, in node space, and how far they may stray.
    const Point& getSourcePosition() const { return sourcePosition_; }
    void setSourcePosition(const Point& p) { sourcePosition_ = p; }
    const Point& getPosVar() const { return posVar_; }
    void setPosVar(const Point& v) { posVar_ = v; }

    const Color4F& getStartColor() const { return startColor_; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }

    float getStartSize() const { return startSize_; }
    void setStartSize(float s) { startSize_ = s; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float s) { startSizeVar_ = s; }
    float getEndSize() const { return endSize_; }
    void setEndSize(float s) { endSize_ = s; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float s) { endSizeVar_ = s; }
    // Spin in degrees, clockwise.
    void setStartSpin(float d) { startSpin_ = d; }
    void setStartSpinVar(float d) { startSpinVar_ = d; }
    void setEndSpin(float d) { endSpin_ = d; }
    void setEndSpinVar(float d) { endSpinVar_ = d; }

    // Gravity mode.
    const Point& getGravity() const { return gravity_; }
    void setGravity(const Point& g) { gravity_ = g; }
    float getSpeed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    float getSpeedVar() const { return speedVar_; }
    void setSpeedVar(float s) { speedVar_ = s; }
    void setRadialAccel(float a) { radialAccel_ = a; }
    void setRadialAccelVar(float a) { radialAccelVar_ = a; }
    void setTangentialAccel(float a) { tangentialAccel_ = a; }
    void setTangentialAccelVar(float a) { tangentialAccelVar_ = a; }
    // Radius mode.
    void setStartRadius(float r) { startRadius_ = r; }
    void setStartRadiusVar(float r) { startRadiusVar_ = r; }
    void setEndRadius(float r) { endRadius_ = r; }
    void setEndRadiusVar(float r) { endRadiusVar_ = r; }
    void setRotatePerSecond(float d) { rotatePerSecond_ = d; }
    void setRotatePerSecondVar(float d) { rotatePerSecondVar_ = d; }

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    BlendMode getBlendMode() const { return blend_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    void setBlendAdditive(bool additive) {
        blend_ = additive ? BlendMode::Additive : BlendMode::Normal;
    }

    void update(float dt) override;
    // Emitters update while on stage; one removed with cleanup and added
    // again picks up where it was.
    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    explicit ParticleSystem(unsigned totalParticles);

    bool initWithFile(const std::string& plistFile);

private:
    // Everything a file sets, from a system loaded from the same file.
    void copySettings(const ParticleSystem& from);

    struct Particle {
        Point pos;
        Point startPos;
        Color4F color;
        Color4F deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Point dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    void addParticle();
    // Uniform in [-1, 1].
    float random11();
    Point emitterWorldPosition() const;

    std::vector<Particle> particles_;
    unsigned totalParticles_;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    std::uint32_t randomState_;

    float duration_ = kDurationInfinity;
    float life_ = 0, lifeVar_ = 0;
    EmitterMode mode_ = EmitterMode::Gravity;
    PositionType positionType_ = PositionType::Free;
    float angle_ = 0, angleVar_ = 0;
    Point sourcePosition_, posVar_;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Point gravity_;
    float speed_ = 0, speedVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;

    RefPtr<Texture2D> texture_;
    BlendMode blend_ = BlendMode::Normal;
};

} // namespace zx
