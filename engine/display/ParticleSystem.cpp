/*
 * Runs particle effects on the CPU: settings come from a plist or from setters, update() emits,
 * ages and moves the particles, and draw() turns each into a textured quad. create() remembers the
 * settings of a file it has loaded and copies them into later systems. A particle's random values
 * are drawn once, when it is emitted, and stored as start values and changes per second, so a new
 * end colour reaches only new particles, while gravity and the emitter mode are read at each
 * update. A stopped system keeps updating until its last particle has died.
 */
#include "engine/display/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numbers>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/display/TextureCache.h"
#include "engine/platform/FileUtils.h"

namespace zx {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// GL_ONE as a destination blend factor: the colour adds up.
constexpr int kGlOne = 1;
// Every system starts from the same seed, so its particles are the same each run.
constexpr std::uint32_t kSeed = 0x2545F491u;
// A damaged file must not make a system that eats the frame (or the memory).
constexpr unsigned kMaxParticles = 20000;

// The top-level dictionary of a plist: key -> value element.
class PlistDict {
public:
    // Pairs each <key> with the next element, skipping comments and white space between them. A
    // repeated key keeps its last value. The map holds pugixml node handles, not copies, so the
    // parsed document must outlive this object.
    PlistDict(const pugi::xml_node& dict, const std::string& file) : file_(file) {
        for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
            if (std::string_view(n.name()) != "key")
                continue;
            pugi::xml_node value = n.next_sibling();
            while (value && value.type() != pugi::node_element)
                value = value.next_sibling();
            if (value)
                values_[n.text().get()] = value;
        }
    }

    // A number: <real>, <integer>, <true/>, <false/>, or a <string> that holds
    // one. Anything else, and a number no float can hold, reads as 0 with a
    // log line.
    float number(const std::string& key) const {
        auto it = values_.find(key);
        // A missing key is normal for an optional setting, so it reads as 0 without the log line.
        if (it == values_.end())
            return 0;
        const pugi::xml_node v = it->second;
        const std::string_view type = v.name();
        if (type == "true")
            return 1;
        if (type == "false")
            return 0;
        if (type == "real" || type == "integer" || type == "string") {
            const char* text = v.text().get();
            char* end = nullptr;
            const double d = std::strtod(text, &end);
            while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r'))
                ++end;
            // The whole text must be a number: "12 " reads as 12, but "12px" and an empty text
            // fail. The range is checked before the cast because converting a double that no float
            // can hold is undefined.
            if (end != text && end && *end == '\0' && std::isfinite(d) &&
                std::fabs(d) <= std::numeric_limits<float>::max())
                return static_cast<float>(d);
        }
        ZX_LOGW("ParticleSystem: %s: key \"%s\" is not a number; reading 0", file_.c_str(),
                key.c_str());
        return 0;
    }

    // A missing key gives an empty text silently, a value of another type gives one with a log
    // line. For the texture name, initWithFile() then fails either way.
    std::string text(const std::string& key) const {
        auto it = values_.find(key);
        if (it == values_.end())
            return {};
        if (std::string_view(it->second.name()) != "string") {
            ZX_LOGW("ParticleSystem: %s: key \"%s\" is not a text", file_.c_str(), key.c_str());
            return {};
        }
        return it->second.text().get();
    }

    bool has(const std::string& key) const { return values_.count(key) > 0; }

private:
    std::string file_;
    std::map<std::string, pugi::xml_node, std::less<>> values_;
};

// A channel whose key is missing reads as 0, so a colour without its Alpha key is fully
// transparent.
Color4F colorOf(const PlistDict& d, const std::string& prefix) {
    return {d.number(prefix + "Red"), d.number(prefix + "Green"), d.number(prefix + "Blue"),
            d.number(prefix + "Alpha")};
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Keeps the slash, so a file name can be appended directly: "fx/spark.plist" gives "fx/", and a
// path without a slash gives an empty text.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

// The total is taken as given; createWithTotalParticles() and the loader apply kMaxParticles
// themselves. The reserve is only a head start, and the vector still grows past 4,096 when the
// total allows it.
ParticleSystem::ParticleSystem(unsigned totalParticles)
    : totalParticles_(totalParticles), randomState_(kSeed) {
    particles_.reserve(std::min(totalParticles, 4096u));
    scheduleUpdate();
}

// Resumes updates for a system that still has something to do. One that has stopped and lost its
// last particle is not scheduled again here; call resetSystem() before adding it back to run it
// once more.
void ParticleSystem::onEnter() {
    Node::onEnter();
    if (active_ || !particles_.empty())
        scheduleUpdate();
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned numberOfParticles) {
    return autoreleased(new ParticleSystem(std::min(numberOfParticles, kMaxParticles)));
}

namespace {

// Systems already loaded, by the file's name and where resources are looked
// for: a game makes the same few bursts many times a second (a spark on every
// bullet), and finding, reading and parsing the file each time costs tens of
// microseconds. Resource files do not change while the game runs; a new
// resource root or search path (a test's own folder) loads afresh.
std::map<std::string, RefPtr<ParticleSystem>>& loadedSystems() {
    // Never destroyed: its textures must not outlive the engine's texture
    // bookkeeping at exit.
    static auto* loaded = new std::map<std::string, RefPtr<ParticleSystem>>();
    return *loaded;
}

std::string loadedKey(const std::string& plistFile) {
    const FileUtils* files = FileUtils::getInstance();
    // The newlines keep the parts apart, so that root "a" with folder "bc" and root "ab" with
    // folder "c" make different keys.
    std::string key = files->getResourceRoot();
    for (const std::string& folder : files->getSearchPaths())
        key += '\n' + folder;
    return key + '\n' + plistFile;
}

} // namespace

// Returns null when the file cannot be loaded. Failures are not remembered, so the next call tries
// the file again and logs again.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    const std::string key = loadedKey(plistFile);
    if (auto it = loadedSystems().find(key); it != loadedSystems().end()) {
        RefPtr<ParticleSystem> system = new ParticleSystem(0);
        system->copySettings(*it->second);
        return autoreleased(system.get());
    }
    RefPtr<ParticleSystem> system = new ParticleSystem(0);
    if (!system->initWithFile(plistFile))
        return nullptr;
    // What is remembered is a separate copy, taken before the caller gets the system, so that
    // moving or changing the returned one does not alter later systems made from the same file.
    RefPtr<ParticleSystem> settings = new ParticleSystem(0);
    settings->copySettings(*system);
    // The constructor scheduled updates, but this copy is only a store of settings and must not
    // run.
    settings->unscheduleUpdate();
    loadedSystems()[key] = settings;
    return autoreleased(system.get());
}

// Copies settings and not the state of a run: live particles, elapsed time, emission counter and
// random state stay those of the new system. A setting that initWithFile() reads must be copied
// here too, or the first system made from a file would differ from all later ones.
void ParticleSystem::copySettings(const ParticleSystem& from) {
    totalParticles_ = from.totalParticles_;
    particles_.reserve(std::min(totalParticles_, 4096u));
    emissionRate_ = from.emissionRate_;
    duration_ = from.duration_;
    life_ = from.life_;
    lifeVar_ = from.lifeVar_;
    mode_ = from.mode_;
    positionType_ = from.positionType_;
    angle_ = from.angle_;
    angleVar_ = from.angleVar_;
    sourcePosition_ = from.sourcePosition_;
    posVar_ = from.posVar_;
    startColor_ = from.startColor_;
    startColorVar_ = from.startColorVar_;
    endColor_ = from.endColor_;
    endColorVar_ = from.endColorVar_;
    startSize_ = from.startSize_;
    startSizeVar_ = from.startSizeVar_;
    endSize_ = from.endSize_;
    endSizeVar_ = from.endSizeVar_;
    startSpin_ = from.startSpin_;
    startSpinVar_ = from.startSpinVar_;
    endSpin_ = from.endSpin_;
    endSpinVar_ = from.endSpinVar_;
    gravity_ = from.gravity_;
    speed_ = from.speed_;
    speedVar_ = from.speedVar_;
    radialAccel_ = from.radialAccel_;
    radialAccelVar_ = from.radialAccelVar_;
    tangentialAccel_ = from.tangentialAccel_;
    tangentialAccelVar_ = from.tangentialAccelVar_;
    startRadius_ = from.startRadius_;
    startRadiusVar_ = from.startRadiusVar_;
    endRadius_ = from.endRadius_;
    endRadiusVar_ = from.endRadiusVar_;
    rotatePerSecond_ = from.rotatePerSecond_;
    rotatePerSecondVar_ = from.rotatePerSecondVar_;
    texture_ = from.texture_;
    blend_ = from.blend_;
    setPosition(from.getPosition());
    setPictureName(from.getPictureName());
}

// On false the settings may be half filled, as fields are assigned while the checks go on;
// create() drops such a system.
bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plistFile);
    if (path.empty()) {
        ZX_LOGE("ParticleSystem: \"%s\" not found", plistFile.c_str());
        return false;
    }
    const std::vector<unsigned char> data = files->getDataFromFile(path);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(data.data(), data.size());
    if (!parsed) {
        ZX_LOGE("ParticleSystem: \"%s\" is not a readable plist: %s at offset %td",
                plistFile.c_str(), parsed.description(), parsed.offset);
        return false;
    }
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        ZX_LOGE("ParticleSystem: \"%s\" holds no plist dictionary", plistFile.c_str());
        return false;
    }
    const PlistDict d(dict, plistFile);

    life_ = d.number("particleLifespan");
    lifeVar_ = d.number("particleLifespanVariance");
    // The emission rate below divides by the lifespan, so zero, negative and missing values must
    // be turned away first.
    if (!(life_ > 0)) {
        ZX_LOGE("ParticleSystem: \"%s\" has no particle lifespan", plistFile.c_str());
        return false;
    }
    const float type = d.number("emitterType");
    if (type == 0) {
        mode_ = EmitterMode::Gravity;
    } else if (type == 1) {
        mode_ = EmitterMode::Radius;
    } else {
        ZX_LOGE("ParticleSystem: \"%s\" has unknown emitter type %g", plistFile.c_str(), type);
        return false;
    }

    const float maxParticles = d.number("maxParticles");
    // The limit of 1e9 comes before the cast because a float too large for unsigned has no defined
    // conversion: 5e9 becomes 1e9 here and then kMaxParticles below. A missing or negative count
    // gives 0, and such a system emits nothing.
    totalParticles_ = maxParticles > 0 ? static_cast<unsigned>(std::min(maxParticles, 1e9f)) : 0;
    if (totalParticles_ > kMaxParticles) {
        ZX_LOGW("ParticleSystem: \"%s\" asks for %u particles; keeping %u", plistFile.c_str(),
                totalParticles_, kMaxParticles);
        totalParticles_ = kMaxParticles;
    }
    particles_.reserve(std::min(totalParticles_, 4096u));
    duration_ = d.number("duration");
    angle_ = d.number("angle");
    angleVar_ = d.number("angleVariance");
    startColor_ = colorOf(d, "startColor");
    startColorVar_ = colorOf(d, "startColorVariance");
    endColor_ = colorOf(d, "finishColor");
    endColorVar_ = colorOf(d, "finishColorVariance");
    startSize_ = d.number("startParticleSize");
    startSizeVar_ = d.number("startParticleSizeVariance");
    endSize_ = d.number("finishParticleSize");
    endSizeVar_ = d.number("finishParticleSizeVariance");
    // The file's source position becomes the node's own position, so a caller's later
    // setPosition() replaces it.
    setPosition(d.number("sourcePositionx"), d.number("sourcePositiony"));
    posVar_ = {d.number("sourcePositionVariancex"), d.number("sourcePositionVariancey")};
    startSpin_ = d.number("rotationStart");
    startSpinVar_ = d.number("rotationStartVariance");
    endSpin_ = d.number("rotationEnd");
    endSpinVar_ = d.number("rotationEndVariance");

    gravity_ = {d.number("gravityx"), d.number("gravityy")};
    speed_ = d.number("speed");
    speedVar_ = d.number("speedVariance");
    radialAccel_ = d.number("radialAcceleration");
    radialAccelVar_ = d.number("radialAccelVariance");
    tangentialAccel_ = d.number("tangentialAcceleration");
    tangentialAccelVar_ = d.number("tangentialAccelVariance");
    startRadius_ = d.number("maxRadius");
    startRadiusVar_ = d.number("maxRadiusVariance");
    endRadius_ = d.number("minRadius");
    endRadiusVar_ = d.number("minRadiusVariance");
    rotatePerSecond_ = d.number("rotatePerSecond");
    rotatePerSecondVar_ = d.number("rotatePerSecondVariance");

    blend_ = d.number("blendFuncDestination") == kGlOne ? BlendMode::Additive : BlendMode::Normal;
    // Chosen so that the system just fills up in one lifespan: 300 particles living 1.5 s give 200
    // a second. It uses the total after the cap, so it must follow it.
    emissionRate_ = static_cast<float>(totalParticles_) / life_;

    const std::string textureName = d.text("textureFileName");
    if (textureName.empty()) {
        ZX_LOGE("ParticleSystem: \"%s\" names no texture", plistFile.c_str());
        return false;
    }
    Texture2D* texture = nullptr;
    // The name is looked for as a resource first, then beside the plist. Asking for the path
    // before addImage() keeps a name that is not found from being loaded in vain.
    if (!files->fullPathForFilename(textureName).empty())
        texture = TextureCache::getInstance()->addImage(textureName);
    if (!texture) {
        const std::string beside = folderOf(path) + textureName;
        if (!files->fullPathForFilename(beside).empty())
            texture = TextureCache::getInstance()->addImage(beside);
    }
    if (!texture) {
        ZX_LOGE("ParticleSystem: \"%s\": texture \"%s\" cannot load", plistFile.c_str(),
                textureName.c_str());
        return false;
    }
    texture_ = texture;
    setPictureName(plistFile);
    return true;
}

// Surplus live particles are cut off at once. The emission rate stays as it was, so a larger total
// alone does not make particles come faster.
void ParticleSystem::setTotalParticles(unsigned total) {
    totalParticles_ = std::min(total, kMaxParticles);
    if (particles_.size() > total)
        particles_.resize(total);
}

// Starts a new run with no particles. The random state is not rewound, so the new run differs from
// the one before.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Ends emission only; live particles play out their time in update().
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

float ParticleSystem::random11() {
    // xorshift32: small, fast and the same on every platform.
    std::uint32_t x = randomState_;
    // A state of zero would stay zero through these shifts, so the seed must not be zero. The
    // result lies between -1 and 1, the factor for each variance.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    randomState_ = x;
    return static_cast<float>(x) / 4294967295.0f * 2.0f - 1.0f;
}

Point ParticleSystem::emitterWorldPosition() const {
    return convertToWorldSpace({0, 0});
}

// The number and order of the random11() calls decide what every later particle looks like, so
// adding, removing or moving one changes the look of each effect, though it still repeats from run
// to run.
void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * random11());
    p.pos = {sourcePosition_.x + posVar_.x * random11(),
             sourcePosition_.y + posVar_.y * random11()};

    const Color4F start{clamp01(startColor_.r + startColorVar_.r * random11()),
                        clamp01(startColor_.g + startColorVar_.g * random11()),
                        clamp01(startColor_.b + startColorVar_.b * random11()),
                        clamp01(startColor_.a + startColorVar_.a * random11())};
    const Color4F end{clamp01(endColor_.r + endColorVar_.r * random11()),
                      clamp01(endColor_.g + endColorVar_.g * random11()),
                      clamp01(endColor_.b + endColorVar_.b * random11()),
                      clamp01(endColor_.a + endColorVar_.a * random11())};
    p.color = start;
    const float ttl = p.timeToLive > 0 ? p.timeToLive : 1;
    p.deltaColor = {(end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl,
                    (end.a - start.a) / ttl};

    const float startSize = std::max(0.0f, startSize_ + startSizeVar_ * random11());
    p.size = startSize;
    // The marker is compared with the setting itself, before any variance is added, and means that
    // the size stays constant.
    if (endSize_ == kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * random11());
        p.deltaSize = (endSize - startSize) / ttl;
    }
    const float startSpin = startSpin_ + startSpinVar_ * random11();
    const float endSpin = endSpin_ + endSpinVar_ * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / ttl;

    // Free particles remember a point in the world, the others one in the parent's space; draw()
    // relies on the same split, so both must change together.
    p.startPos = positionType_ == PositionType::Free ? emitterWorldPosition() : getPosition();
    const float a = (angle_ + angleVar_ * random11()) * kDegToRad;
    if (mode_ == EmitterMode::Gravity) {
        const float s = speed_ + speedVar_ * random11();
        p.dir = {std::cos(a) * s, std::sin(a) * s};
        p.radialAccel = radialAccel_ + radialAccelVar_ * random11();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random11();
    } else {
        const float startRadius = startRadius_ + startRadiusVar_ * random11();
        const float endRadius = endRadius_ + endRadiusVar_ * random11();
        p.radius = startRadius;
        // As with the size, the marker is tested without its variance, which would hide it.
        p.deltaRadius =
            endRadius_ == kStartRadiusEqualToEndRadius ? 0 : (endRadius - startRadius) / ttl;
        p.angle = a;
        p.degreesPerSecond = (rotatePerSecond_ + rotatePerSecondVar_ * random11()) * kDegToRad;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        const float rate = 1.0f / emissionRate_;
        // The counter stands still while the system is full, so waiting time does not pile up into
        // a burst once places come free.
        if (particles_.size() < totalParticles_)
            emitCounter_ += dt;
        // Time left over carries to the next update: at 20 a second the interval is 0.05 s, so an
        // empty counter and a dt of 0.12 emit two particles and keep 0.02.
        while (particles_.size() < totalParticles_ && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
    }
    // The duration is checked after emission, so the update that passes the end still emits.
    // Particles emitted above are also aged and moved by the full dt below.
    if (active_) {
        elapsed_ += dt;
        if (duration_ != kDurationInfinity && duration_ < elapsed_)
            stopSystem();
    }

    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order does not matter for drawing additive sparks, and little
            // for the rest: swap with the last and drop it.
            p = particles_.back();
            // The index stays put, so the particle moved into this place is handled next and not
            // skipped.
            particles_.pop_back();
            continue;
        }
        if (mode_ == EmitterMode::Gravity) {
            Point radial;
            const float len = std::hypot(p.pos.x, p.pos.y);
            // At the emitter's centre there is no outward direction; radial stays zero and only
            // gravity acts.
            if (len > 0)
                radial = {p.pos.x / len, p.pos.y / len};
            // The outward direction turned by 90 degrees. At (3, 4) it is (0.6, 0.8), and a
            // tangential acceleration of 10 gives (-8, 6). This must come before radial is scaled
            // in the next step.
            const Point tangential{-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel};
            radial = radial * p.radialAccel;
            const Point accel = (radial + tangential + gravity_) * dt;
            p.dir += accel;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is computed afresh from angle and radius, so the source offset given at
            // emission has no effect in this mode.
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // The colour needs no such clamp: it moves between two clamped ends within the lifetime.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Waits for the last particle, not just for the end of emission. Without a parent the system
    // only stops its updates.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_) {
        unscheduleUpdate();
        // Removing keeps this node alive until the end of the frame, so
        // returning through the scheduler is safe.
        if (getParent())
            removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || particles_.empty())
        return;
    const float w = static_cast<float>(texture_->getPixelsWide());
    const float h = static_cast<float>(texture_->getPixelsHigh());
    const Rect source(0, 0, w, h);
    const Point here = positionType_ == PositionType::Free ? Point() : getPosition();
    const std::uint8_t opacity = getDisplayedOpacity();
    // The particle's alpha is scaled by the node's opacity: 200 at opacity 128 gives 100.
    auto alphaOf = [opacity](const Particle& p) {
        return static_cast<std::uint8_t>(p.color.toColor4B().a * opacity / 255);
    };
    // Counting needs neither positions nor transforms, but it uses the same alpha and blend mode
    // as the real drawing below.
    if (renderer.countsOnly()) {
        for (const Particle& p : particles_)
            renderer.countTexture(texture_.get(), alphaOf(p), blend_);
        return;
    }
    // Where the world is seen from the emitter now: the same for every particle.
    const AffineTransform worldToEmitter =
        positionType_ == PositionType::Free ? worldToNodeTransform() : AffineTransform();
    for (const Particle& p : particles_) {
        // Free particles stay where they were emitted: their emitter's origin
        // then, seen from the emitter now.
        Point at = p.pos;
        // A relative particle cancels the emitter's own movement but follows its parent: emitted
        // at (100, 50) with the emitter now at (130, 50), it is shifted by (-30, 0). Any other
        // type adds nothing and moves with the emitter.
        if (positionType_ == PositionType::Free)
            at += worldToEmitter.apply(p.startPos);
        else if (positionType_ == PositionType::Relative)
            at += p.startPos - here;
        const float half = p.size / 2;
        // The minus sign makes positive degrees turn clockwise where y points up.
        const float r = -p.rotation * kDegToRad;
        const float c = std::cos(r), s = std::sin(r);
        const AffineTransform local{c, s, -s, c, at.x, at.y};
        Color4B color = p.color.toColor4B();
        color.a = alphaOf(p);
        // The quad is centred on the origin so that local turns it about its middle before moving
        // it to its place.
        renderer.drawTexture(texture_.get(), source, Rect(-half, -half, p.size, p.size),
                             local.concat(nodeToWorld), color, false, false, blend_);
    }
}

} // namespace zx
