/*
 * Checks that particle systems read their settings from plist files, emit and age particles as
 * time passes, and draw what the settings ask for. Most tests start from one list of entries, the
 * burst; with and without derive variants of it, plist turns a list into text, and the fixture
 * writes that text to disk for ParticleSystem::create to load. frames(n) then moves time on at 60
 * frames a second, so the number of living particles can be worked out from rate, life and
 * duration.
 */
#include "engine/display/ParticleSystem.h"

#include "engine/display/ParticleRain.h"
#include "tests/engine/display/DisplayFixture.h"

namespace zx::test {
namespace {

// One plist entry: the key, the value element's type and its text.
struct Entry {
    std::string key, type, value;
};

// Entries are written in the order given and without escaping, so keys and values must not contain
// markup characters. Nothing checks that type and value agree, which lets a test write an entry of
// the wrong kind.
std::string plist(const std::vector<Entry>& entries) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const Entry& e : entries) {
        out += "  <key>" + e.key + "</key>";
        // An empty value becomes a self-closing element for these three types, so angle with type
        // dict and no text is an empty dictionary. An empty value of another type still gets an
        // opening and a closing tag.
        out += e.value.empty() && (e.type == "true" || e.type == "false" || e.type == "dict")
                   ? "<" + e.type + "/>\n"
                   : "<" + e.type + ">" + e.value + "</" + e.type + ">\n";
    }
    return out + "</dict>\n</plist>\n";
}

// A small burst: 50 particles living 1 s, emitting for 0.5 s, additive.
std::vector<Entry> burst() {
    // The emission rate is not an entry: it follows as 50 particles over 1 s of life, 50 a second,
    // so the 0.5 s duration emits about 25. Green and blue of the finish colour are left out, and
    // the first test expects 0 for both.
    return {{"maxParticles", "integer", "50"},
            {"duration", "real", "0.5"},
            {"particleLifespan", "real", "1.0"},
            {"emitterType", "integer", "0"},
            {"angle", "real", "90"},
            {"angleVariance", "real", "30"},
            {"speed", "real", "40"},
            {"gravityx", "real", "0"},
            {"gravityy", "real", "-20"},
            {"startParticleSize", "real", "8"},
            {"finishParticleSize", "real", "2"},
            {"startColorRed", "real", "1"},
            {"startColorGreen", "real", "0.5"},
            {"startColorBlue", "real", "0"},
            {"startColorAlpha", "real", "1"},
            {"finishColorRed", "real", "1"},
            {"finishColorAlpha", "real", "0"},
            {"sourcePositionx", "real", "160"},
            {"sourcePositiony", "real", "200"},
            {"blendFuncSource", "integer", "770"},
            {"blendFuncDestination", "integer", "1"},
            {"textureFileName", "string", "spark.png"}};
}

// Works on its own copy, so the caller's list stays as it was and calls can be nested. An entry
// with the same key is replaced where it stands; otherwise the change is appended, so the key does
// not appear twice.
std::vector<Entry> with(std::vector<Entry> entries, const Entry& change) {
    for (Entry& e : entries)
        if (e.key == change.key) {
            e = change;
            return entries;
        }
    entries.push_back(change);
    return entries;
}

// Also works on a copy. A key that is not in the list leaves the result equal to the input.
std::vector<Entry> without(std::vector<Entry> entries, const std::string& key) {
    std::erase_if(entries, [&](const Entry& e) { return e.key == key; });
    return entries;
}

// Puts the burst and the texture it names on disk before each test. Both are needed, because a
// plist whose texture cannot load gives null.
class Particles : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        writePng("spark.png", 16, 16, [](int x, int y) {
            // A white disc around (8, 8): the pixel (8, 2) has squared distance 36 and is inside,
            // (8, 1) has 49 and is already transparent.
            const bool inside = (x - 8) * (x - 8) + (y - 8) * (y - 8) < 49;
            return inside ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 0};
        });
        writeText("Burst.plist", plist(burst()));
    }
};

TEST_F(Particles, APlistLoadsItsSettings) {
    ParticleSystem* p = ParticleSystem::create("Burst.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTotalParticles(), 50u);
    // Derived, not read: 50 particles divided by a life of 1 s.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 50.0f);
    EXPECT_FLOAT_EQ(p->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(p->getLife(), 1.0f);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::EmitterMode::Gravity);
    EXPECT_EQ(p->getGravity(), Point(0, -20));
    EXPECT_EQ(p->getStartColor(), Color4F(1, 0.5f, 0, 1));
    EXPECT_EQ(p->getEndColor(), Color4F(1, 0, 0, 0));
    EXPECT_EQ(p->getPosition(), Point(160, 200));
    EXPECT_EQ(p->getBlendMode(), BlendMode::Additive);
    EXPECT_EQ(p->getContentSize(), Size(0, 0));
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getName(), "spark.png");
}

TEST_F(Particles, AFileIsReadOnceForItsResourceFolders) {
    ParticleSystem* first = ParticleSystem::create("Burst.plist");
    ASSERT_NE(first, nullptr);
    first->setLife(9); // a caller's change stays its own
    // Read once: the file may even be gone from the disk now.
    std::filesystem::remove(path("Burst.plist"));
    ParticleSystem* again = ParticleSystem::create("Burst.plist");
    ASSERT_NE(again, nullptr);
    // The first system's life was set to 9, so 1 here shows that the kept settings were not
    // changed through it.
    EXPECT_FLOAT_EQ(again->getLife(), 1.0f);
    EXPECT_EQ(again->getTotalParticles(), 50u);
    EXPECT_EQ(again->getPosition(), Point(160, 200));
    EXPECT_EQ(again->getBlendMode(), BlendMode::Additive);
    // The same texture object, not merely an equal picture.
    EXPECT_EQ(again->getTexture(), first->getTexture());
    EXPECT_EQ(again->getPictureName(), "Burst.plist");
    // Another search path is another set of resources.
    writeText("more/Burst.plist", plist(with(burst(), {"maxParticles", "integer", "120"})));
    writePng("more/spark.png", 4, 4, [](int, int) { return Color4B{255, 255, 255, 255}; });
    // The same name now leads to the file with 120 particles. Settings kept by name alone would
    // still answer 50.
    FileUtils::getInstance()->setSearchPaths({"more"});
    ParticleSystem* other = ParticleSystem::create("Burst.plist");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getTotalParticles(), 120u);
}

TEST_F(Particles, EmitsAtMaxOverLifeAndStopsWhenTheDurationHasPassed) {
    ParticleSystem* p = ParticleSystem::create("Burst.plist");
    scene()->addChild(p);
    frames(15); // 0.25 s at 50 a second
    // 0.25 s at 50 a second is 12.5 particles, so the count may fall on either side.
    EXPECT_NEAR(p->getParticleCount(), 12, 1);
    EXPECT_TRUE(p->isActive());
    // 31 frames are 0.517 s, just past the duration of 0.5 s.
    frames(16);
    EXPECT_FALSE(p->isActive());
    const unsigned emitted = p->getParticleCount();
    EXPECT_NEAR(emitted, 25, 1);
    // 51 frames are 0.85 s, still short of the 1 s that the oldest particles live.
    frames(20);
    EXPECT_EQ(p->getParticleCount(), emitted); // nothing new, nobody dead yet
    // 111 frames are 1.85 s, while the last particle, emitted at about 0.5 s, dies at about 1.5 s.
    frames(60);
    EXPECT_EQ(p->getParticleCount(), 0u);
    // Without auto-remove the spent system stays until reset.
    EXPECT_EQ(p->getParent(), scene());
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    frames(6);
    EXPECT_GT(p->getParticleCount(), 0u);
}

TEST_F(Particles, AFinishedSystemWithAutoRemoveRemovesItself) {
    // The reference keeps the system alive after it leaves its parent, so that it can still be
    // asked about its state.
    RefPtr<ParticleSystem> p = ParticleSystem::create("Burst.plist");
    p->setAutoRemoveOnFinish(true);
    p->setLife(0.4f);
    p->setDuration(0.2f);
    Node* holder = Node::create();
    scene()->addChild(holder);
    holder->addChild(p);
    // 20 frames are 0.33 s: emitting ended at 0.2 s, but particles live 0.4 s, so the system must
    // not be removed yet.
    frames(20);
    EXPECT_EQ(p->getParent(), holder);
    EXPECT_GT(p->getParticleCount(), 0u);
    frames(30); // 0.2 s of emitting + 0.4 s of life
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_FALSE(p->isRunning());
}

TEST_F(Particles, TheSameSystemBehavesTheSameEveryRun) {
    // Builds the scene from nothing and returns a sample of its pixels. The previous system is
    // removed first, or the second picture would show two.
    auto picture = [this] {
        scene()->removeAllChildren();
        ParticleSystem* p = ParticleSystem::create("Burst.plist");
        // The spread of start positions makes the picture depend on the random numbers, so equal
        // pictures mean that each new system draws the same sequence.
        p->setPosVar({40, 10});
        scene()->addChild(p);
        frames(20);
        auto r = drawScene();
        std::vector<Color4B> pixels;
        for (int y = 200; y < 800; y += 3)
            for (int x = 100; x < 540; x += 3)
                pixels.push_back(r->pixelAt(x, y));
        return pixels;
    };
    const auto first = picture();
    EXPECT_EQ(picture(), first);
    // Two empty pictures would be equal as well, so some clearly lit pixels are required.
    EXPECT_GT(std::count_if(first.begin(), first.end(), [](Color4B c) { return c.r > 64; }), 20);
}

TEST_F(Particles, SettingsChangeAtRunTime) {
    ParticleSystem* p = ParticleSystem::create("Burst.plist");
    // The system is in the scene before the settings change, so they have to take effect on a
    // system already attached.
    scene()->addChild(p);
    p->setEmissionRate(10);
    p->setDuration(ParticleSystem::kDurationInfinity);
    p->setStartColor({0, 1, 0, 1});
    p->setEndColor({0, 1, 0, 1});
    p->setStartSize(20);
    p->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
    p->setBlendAdditive(false);
    p->setPosition(50, 60);
    frames(120);
    EXPECT_TRUE(p->isActive());
    EXPECT_NEAR(p->getParticleCount(), 10, 1); // 10 a second, living 1 s
    auto r = drawScene();
    // Green particles around the new source (they start there and fly up).
    int green = 0;
    // Low red tells the new green particles from the burst's own orange ones, whose start colour
    // has full red.
    for (int y = 0; y < 1068; y += 2)
        for (int x = 0; x < 640; x += 2)
            green += r->pixelAt(x, y).g > 128 && r->pixelAt(x, y).r < 32;
    EXPECT_GT(green, 50);
    // Lowering the maximum below the number alive cuts the count at once, with no frame in
    // between.
    p->setTotalParticles(3);
    EXPECT_EQ(p->getParticleCount(), 3u);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
}

TEST_F(Particles, RadiusModeCirclesTheSource) {
    writeText("Ring.plist", plist(with(with(with(burst(), {"emitterType", "integer", "1"}),
                                            {"maxRadius", "real", "50"}),
                                       {"rotatePerSecond", "real", "90"})));
    ParticleSystem* p = ParticleSystem::create("Ring.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::EmitterMode::Radius);
    // A variance of 180 either way spreads the particles over the full circle.
    p->setAngleVar(180);
    p->setStartColor({1, 1, 1, 1});
    p->setEndColor({1, 1, 1, 1});
    scene()->addChild(p);
    // After 0.33 s even the oldest particle has lived only a third of its 1 s, so none has come in
    // to the centre yet.
    frames(20);
    auto r = drawScene();
    // Nothing at the centre (minRadius 0 is reached only at the end of life).
    EXPECT_TRUE(near(r->pixelAtDesign({160, 200}), {0, 0, 0, 255}));
}

TEST_F(Particles, BadFilesGiveNullOrDefaultsAndNeverCrash) {
    struct Case {
        const char* name;
        std::string text;
        bool loads;
        const char* logged;
    };
    // Each row changes one thing in the burst or breaks the text itself. Lacking a texture, a
    // positive life or a known emitter type refuses the file; a number that cannot be used is
    // logged and the system still loads. A quoted number such as "20" counts as a number, and
    // -1e39 is refused because a float ends near 3.4e38.
    const std::vector<Case> cases = {
        {"NoTexture.plist", plist(with(burst(), {"textureFileName", "string", "gone.png"})), false,
         "texture \"gone.png\" cannot load"},
        {"NoTextureKey.plist", plist(without(burst(), "textureFileName")), false,
         "names no texture"},
        {"ZeroLife.plist", plist(with(burst(), {"particleLifespan", "real", "0"})), false,
         "no particle lifespan"},
        {"NoLife.plist", plist(without(burst(), "particleLifespan")), false,
         "no particle lifespan"},
        {"Shape.plist", plist(with(burst(), {"emitterType", "integer", "7"})), false,
         "unknown emitter type"},
        {"Truncated.plist", plist(burst()).substr(0, 300), false, "not a readable plist"},
        {"Empty.plist", "", false, "not a readable plist"},
        {"NotPlist.plist", "<html><body/></html>", false, "no plist dictionary"},
        {"Words.plist", plist(with(burst(), {"speed", "string", "fast"})), true,
         "key \"speed\" is not a number"},
        {"Nested.plist", plist(with(burst(), {"angle", "dict", ""})), true,
         "key \"angle\" is not a number"},
        {"Quoted.plist", plist(with(burst(), {"maxParticles", "string", "20"})), true, nullptr},
        {"Huge.plist", plist(with(burst(), {"maxParticles", "real", "1e12"})), true,
         "asks for 1000000000 particles; keeping 20000"},
        {"NaN.plist", plist(with(burst(), {"speed", "real", "nan"})), true,
         "key \"speed\" is not a number"},
        // Beyond what a float holds (found by the particle fuzzer: the blend
        // factor became an infinity and then an int).
        {"BeyondAFloat.plist",
         plist(with(burst(), {"blendFuncDestination", "integer",
                              "6666666666666666666666666666666666666666"})),
         true, "key \"blendFuncDestination\" is not a number"},
        {"FastBeyondAFloat.plist", plist(with(burst(), {"speed", "real", "-1e39"})), true,
         "key \"speed\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(c.name, c.text);
        // Messages of an earlier row would otherwise satisfy this one, since several rows expect
        // the same text.
        logged_.clear();
        ParticleSystem* p = ParticleSystem::create(c.name);
        EXPECT_EQ(p != nullptr, c.loads);
        if (c.logged) {
            EXPECT_TRUE(loggedContaining(c.logged));
        }
        // Loading is not enough: strange values must also survive being updated and drawn.
        if (p) {
            scene()->addChild(p);
            frames(10);
            drawScene();
        }
    }
    EXPECT_EQ(ParticleSystem::create("Missing.plist"), nullptr);
    EXPECT_TRUE(loggedContaining("\"Missing.plist\" not found"));
    // The table shows that these files load; here the values are checked too. The word gives speed
    // 0 and the quoted 20 gives 20 particles.
    writeText("Typed.plist", plist(with(burst(), {"speed", "string", "fast"})));
    EXPECT_EQ(ParticleSystem::create("Typed.plist")->getSpeed(), 0);
    writeText("Counted.plist", plist(with(burst(), {"maxParticles", "string", "20"})));
    EXPECT_EQ(ParticleSystem::create("Counted.plist")->getTotalParticles(), 20u);
}

TEST_F(Particles, TheTextureMayLieBesideThePlist) {
    writePng("fx/ember.png", 4, 4, [](int, int) { return Color4B{255, 0, 0, 255}; });
    // The plist names the picture without its folder, so it has to be looked for beside the plist
    // in fx.
    writeText("fx/Ember.plist", plist(with(burst(), {"textureFileName", "string", "ember.png"})));
    ParticleSystem* p = ParticleSystem::create("fx/Ember.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTexture()->pixelAt(0, 0), Color4B(255, 0, 0, 255));
}

TEST_F(Particles, TheBuiltInRain) {
    ParticleRain* rain = ParticleRain::create();
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->getTotalParticles(), 1000u);
    EXPECT_EQ(rain->getDuration(), ParticleSystem::kDurationInfinity);
    EXPECT_EQ(rain->getGravity(), Point(10, -10));
    EXPECT_EQ(rain->getSpeed(), 130);
    EXPECT_EQ(rain->getSpeedVar(), 30);
    EXPECT_EQ(rain->getAngle(), -90);
    EXPECT_EQ(rain->getAngleVar(), 5);
    EXPECT_EQ(rain->getPosition(), Point(160, 534));
    // Around x = 160 this spread reaches from 0 to 320.
    EXPECT_EQ(rain->getPosVar(), Point(160, 0));
    EXPECT_FLOAT_EQ(rain->getLife(), 4.5f);
    EXPECT_EQ(rain->getStartSize(), 4);
    EXPECT_EQ(rain->getStartSizeVar(), 2);
    // Not the maximum divided by life, which would be 1000 / 4.5 or about 222 a second.
    EXPECT_EQ(rain->getEmissionRate(), 20);
    EXPECT_EQ(rain->getStartColor(), Color4F(0.7f, 0.8f, 1.0f, 1.0f));
    EXPECT_EQ(rain->getEndColor(), Color4F(0.7f, 0.8f, 1.0f, 0.5f));
    ASSERT_NE(rain->getTexture(), nullptr);
    EXPECT_EQ(rain->getTexture(), ParticleRain::defaultTexture());

    // The play scene's rain: shorter life, faster, its own texture.
    rain->setLife(4);
    rain->setSpeed(300);
    writeSolidPng("fire.png", 8, 8, {255, 128, 0, 255});
    rain->setTexture(TextureCache::getInstance()->addImage("fire.png"));
    scene()->addChild(rain, 8, 40);
    // One second at 20 a second. The rate has to stay 20 although the life was changed above.
    frames(60);
    EXPECT_NEAR(rain->getParticleCount(), 20, 1);
    frames(60 * 5);
    // 6 s have passed by now, so deaths balance births at 20 times 4.
    EXPECT_NEAR(rain->getParticleCount(), 80, 1); // 20 a second, each living 4 s
    EXPECT_TRUE(rain->isActive());
}

} // namespace
} // namespace zx::test
