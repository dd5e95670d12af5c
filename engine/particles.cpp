// Particle systems: the description's keys read into a Config with their caps, particles made and
// advanced as the emitter type says, and drawn as tinted, rotated quads of the one picture.
#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/detail/embedded_image.h"
#include "engine/detail/particle_sprites.h"
#include "engine/detail/plist.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render.h"

namespace eng {
namespace {

constexpr std::string_view kUpdateTimer = "particles.update";
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;
// Speeds, distances and accelerations beyond this are nonsense and would overflow to infinity.
constexpr float kMaxMagnitude = 1e6f;
constexpr float kMaxSeconds = 1e4f;

enum class EmitterType { Gravity = 0, Radius = 1 };
// Free: particles stay where they were emitted when the system moves (in the scene's space).
// Relative: the same in the parent's space. Grouped: particles move with the system.
enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;
};
Color4F operator+(Color4F x, Color4F y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
Color4F operator-(Color4F x, Color4F y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
Color4F operator*(Color4F x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }

// Everything a description sets, in the units of the file: seconds, points, degrees, colour
// channels 0..1, OpenGL blend factor numbers.
struct Config {
    float maxParticles = 100, duration = 1, emitterType = 0, emissionRate = 0, positionType = 0;
    float lifespan = 1, lifespanVariance = 0;
    float angle = 0, angleVariance = 0;
    float sourceX = 0, sourceY = 0, sourceVarianceX = 0, sourceVarianceY = 0;
    float gravityX = 0, gravityY = 0, speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0, tangentialAccel = 0,
          tangentialAccelVariance = 0;
    float rotationIsDir = 0;
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVariance, finishColor{1, 1, 1, 0},
        finishColorVariance;
    float startSize = 32, startSizeVariance = 0, finishSize = -1, finishSizeVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    float blendSource = 1, blendDestination = 771;
};

// A key and where its value goes: a plain number (`field`) or one channel of a colour.
struct KeyRule {
    std::string_view key;
    float Config::*field = nullptr;
    float Color4F::*channel = nullptr;
    Color4F Config::*color = nullptr;
    float lo = -kMaxMagnitude, hi = kMaxMagnitude;
    bool essential = false;  // its absence is worth a log line; the others default quietly
};

constexpr KeyRule number(std::string_view key, float Config::*field, float lo = -kMaxMagnitude,
                         float hi = kMaxMagnitude, bool essential = false) {
    return {key, field, nullptr, nullptr, lo, hi, essential};
}
constexpr KeyRule channel(std::string_view key, Color4F Config::*color, float Color4F::*channel) {
    return {key, nullptr, channel, color, -1, 1, false};
}

// Every key of the format the loader reads, with the range it accepts (values outside are capped).
const KeyRule kKeys[] = {
    number("maxParticles", &Config::maxParticles, 0, float(kMaxParticles), true),
    number("duration", &Config::duration, -1, kMaxSeconds, true),
    number("particleLifespan", &Config::lifespan, 0, kMaxSeconds, true),
    number("particleLifespanVariance", &Config::lifespanVariance, -kMaxSeconds, kMaxSeconds),
    number("emitterType", &Config::emitterType, 0, 1),
    number("emissionRate", &Config::emissionRate, 0, kMaxMagnitude),
    number("positionType", &Config::positionType, 0, 2),
    number("angle", &Config::angle),
    number("angleVariance", &Config::angleVariance),
    number("sourcePositionx", &Config::sourceX),
    number("sourcePositiony", &Config::sourceY),
    number("sourcePositionVariancex", &Config::sourceVarianceX),
    number("sourcePositionVariancey", &Config::sourceVarianceY),
    number("gravityx", &Config::gravityX),
    number("gravityy", &Config::gravityY),
    number("speed", &Config::speed),
    number("speedVariance", &Config::speedVariance),
    number("radialAcceleration", &Config::radialAccel),
    number("radialAccelVariance", &Config::radialAccelVariance),
    number("tangentialAcceleration", &Config::tangentialAccel),
    number("tangentialAccelVariance", &Config::tangentialAccelVariance),
    number("rotationIsDir", &Config::rotationIsDir, 0, 1),
    number("maxRadius", &Config::maxRadius),
    number("maxRadiusVariance", &Config::maxRadiusVariance),
    number("minRadius", &Config::minRadius),
    number("minRadiusVariance", &Config::minRadiusVariance),
    number("rotatePerSecond", &Config::rotatePerSecond),
    number("rotatePerSecondVariance", &Config::rotatePerSecondVariance),
    channel("startColorRed", &Config::startColor, &Color4F::r),
    channel("startColorGreen", &Config::startColor, &Color4F::g),
    channel("startColorBlue", &Config::startColor, &Color4F::b),
    channel("startColorAlpha", &Config::startColor, &Color4F::a),
    channel("startColorVarianceRed", &Config::startColorVariance, &Color4F::r),
    channel("startColorVarianceGreen", &Config::startColorVariance, &Color4F::g),
    channel("startColorVarianceBlue", &Config::startColorVariance, &Color4F::b),
    channel("startColorVarianceAlpha", &Config::startColorVariance, &Color4F::a),
    channel("finishColorRed", &Config::finishColor, &Color4F::r),
    channel("finishColorGreen", &Config::finishColor, &Color4F::g),
    channel("finishColorBlue", &Config::finishColor, &Color4F::b),
    channel("finishColorAlpha", &Config::finishColor, &Color4F::a),
    channel("finishColorVarianceRed", &Config::finishColorVariance, &Color4F::r),
    channel("finishColorVarianceGreen", &Config::finishColorVariance, &Color4F::g),
    channel("finishColorVarianceBlue", &Config::finishColorVariance, &Color4F::b),
    channel("finishColorVarianceAlpha", &Config::finishColorVariance, &Color4F::a),
    number("startParticleSize", &Config::startSize, 0, 4096),
    number("startParticleSizeVariance", &Config::startSizeVariance, -4096, 4096),
    // -1 means "the same as the start size"
    number("finishParticleSize", &Config::finishSize, -1, 4096),
    number("finishParticleSizeVariance", &Config::finishSizeVariance, -4096, 4096),
    number("rotationStart", &Config::rotationStart),
    number("rotationStartVariance", &Config::rotationStartVariance),
    number("rotationEnd", &Config::rotationEnd),
    number("rotationEndVariance", &Config::rotationEndVariance),
    number("blendFuncSource", &Config::blendSource, 0, 65535),
    number("blendFuncDestination", &Config::blendDestination, 0, 65535),
};

// Reads the keys of kKeys into `config`, noting every value it had to replace or cap.
void readConfig(const plist::Dict& dict, Config& config, std::vector<std::string>& notes) {
    std::string missing;
    for (const KeyRule& rule : kKeys) {
        float& target = rule.field ? config.*(rule.field) : (config.*(rule.color)).*(rule.channel);
        const auto found = dict.find(rule.key);
        if (found == dict.end()) {
            if (rule.essential) missing += (missing.empty() ? "" : ", ") + std::string(rule.key);
            continue;
        }
        const plist::Value& value = found->second;
        const double number = value.number;
        if (value.kind == plist::Value::Kind::Other || !std::isfinite(number)) {
            notes.push_back(std::string(rule.key) + " is not a number (\"" +
                            value.text.substr(0, 24) + "\"), default used");
            continue;
        }
        const double capped = std::clamp(number, double(rule.lo), double(rule.hi));
        if (capped != number) {
            notes.push_back(std::string(rule.key) + " " + value.text.substr(0, 24) + " capped to " +
                            std::to_string(int(std::lround(capped))));
        }
        target = float(capped);
    }
    if (!missing.empty()) notes.push_back("missing " + missing + ", defaults used");
    if (config.emitterType != 0 && config.emitterType != 1) {
        notes.push_back("emitterType " + std::to_string(config.emitterType) +
                        " unknown, gravity used");
        config.emitterType = 0;
    }
}

// The blend factors by the numbers the files use (OpenGL's).
struct FactorNumber {
    int number;
    BlendFactor factor;
};
constexpr FactorNumber kFactorNumbers[] = {
    {0, BlendFactor::Zero},
    {1, BlendFactor::One},
    {768, BlendFactor::SourceColour},
    {769, BlendFactor::OneMinusSourceColour},
    {770, BlendFactor::SourceAlpha},
    {771, BlendFactor::OneMinusSourceAlpha},
    {772, BlendFactor::DestinationAlpha},
    {773, BlendFactor::OneMinusDestinationAlpha},
    {774, BlendFactor::DestinationColour},
    {775, BlendFactor::OneMinusDestinationColour},
};

std::optional<BlendFactor> factorOf(float number) {
    for (const FactorNumber& known : kFactorNumbers)
        if (float(known.number) == number) return known.factor;
    return std::nullopt;
}

// The file's factor pair; a number that names no factor makes the whole pair the normal blend.
BlendFactors blendOf(const Config& config, std::vector<std::string>& notes) {
    const std::optional<BlendFactor> source = factorOf(config.blendSource);
    const std::optional<BlendFactor> destination = factorOf(config.blendDestination);
    if (source && destination) return {*source, *destination};
    notes.push_back("blend factors " + std::to_string(int(config.blendSource)) + ", " +
                    std::to_string(int(config.blendDestination)) + " unknown, normal blend used");
    return {};
}

// What one system may cover in a frame, in design points: the particles are drawn one by one,
// so the work grows with the area they cover, each at most the whole screen.
constexpr double kScreenArea = 768.0 * 1024.0;
constexpr double kMaxCoveredScreens = 16;

// Lowers the particle count so that every particle at its largest covers at most
// kMaxCoveredScreens screens together.
int boundedCount(const Config& c, int count, std::vector<std::string>& notes) {
    const float start = c.startSize + std::fabs(c.startSizeVariance);
    const float finish = c.finishSize < 0 ? start : c.finishSize + std::fabs(c.finishSizeVariance);
    const double side = std::max(start, finish);
    const double each = std::min(side * side, kScreenArea);
    if (each <= 0 || double(count) * each <= kMaxCoveredScreens * kScreenArea) return count;
    const int bounded = std::max(1, int(kMaxCoveredScreens * kScreenArea / each));
    notes.push_back(std::to_string(count) + " particles of up to " +
                    std::to_string(int(std::lround(side))) + " points would cover " +
                    std::to_string(int(std::lround(double(count) * each / kScreenArea))) +
                    " screens a frame; maxParticles lowered to " + std::to_string(bounded));
    return bounded;
}

float varied(float base, float variance) { return base + variance * randomMinus1To1(); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

struct Particle {
    Vec2 position;  // relative to the system, before the position-type shift
    Vec2 origin;    // where the system was when it emitted this particle (see PositionType)
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;  // degrees, clockwise
    float life = 0;
    // gravity emitters
    Vec2 direction;
    float radialAccel = 0, tangentialAccel = 0;
    // radius emitters
    Vec2 centre;
    float angle = 0, radiansPerSecond = 0, radius = 0, deltaRadius = 0;
};

}  // namespace

struct ParticleSystem::State {
    Config config;
    EmitterType emitterType = EmitterType::Gravity;
    PositionType positionType = PositionType::Free;
    BlendFactors blend;
    int maxParticles = 0;
    float emissionRate = 0;  // particles per second
    float duration = -1;
    Ref<Texture> texture;
    // The description's own picture, to start again with: its file name in the texture cache, or
    // the embedded picture when it has none.
    std::string textureName;
    Ref<Texture> embeddedTexture;
    std::vector<Particle> particles;
    float emitCounter = 0, elapsed = 0;
    bool active = true;
    bool pooled = false;  // kept by its file's pool to be started again
};

namespace {

// The system's origin as a particle's `origin` records it.
Vec2 originFor(const ParticleSystem& system, PositionType type) {
    switch (type) {
        case PositionType::Free:
            return system.convertToWorldSpace({0, 0});
        case PositionType::Relative:
            return system.position();
        case PositionType::Grouped:
            break;
    }
    return {0, 0};
}

std::string folderOf(std::string_view file) {
    const auto slash = file.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(file.substr(0, slash + 1));
}

// A description as read last time: the file's bytes (a file that reads differently is parsed
// again), its keys and its embedded picture, so that a burst made on every tap neither parses nor
// decodes. Pictures named by file still come from the texture cache, which may purge them.
struct ReadDescription {
    std::vector<std::uint8_t> bytes;
    plist::Dict dict;
    Ref<Texture> embedded;
};

ReadDescription* readDescription(std::string_view plistFile, const std::vector<std::uint8_t>& bytes,
                                 std::string& why) {
    static std::map<std::string, ReadDescription, std::less<>> read;
    const auto known = read.find(plistFile);
    if (known != read.end() && known->second.bytes == bytes) return &known->second;
    std::optional<plist::Dict> dict = plist::parseDict(bytes, why);
    if (!dict) return nullptr;
    ReadDescription& d = read[std::string(plistFile)];
    d = {bytes, std::move(*dict), nullptr};
    return &d;
}

// The texture a description names: the file beside the description (or on the search path), else
// the embedded picture, decoded once per description. Notes what went wrong when neither gives one.
Ref<Texture> loadTexture(ReadDescription& description, std::string_view plistFile,
                         std::vector<std::string>& notes, std::string& cachedName) {
    const plist::Dict& dict = description.dict;
    const auto text = [&](std::string_view key) -> const std::string& {
        static const std::string none;
        const auto found = dict.find(key);
        return found != dict.end() && found->second.kind == plist::Value::Kind::String
                   ? found->second.text
                   : none;
    };
    const std::string& fileName = text("textureFileName");
    const std::string& imageData = text("textureImageData");
    if (!fileName.empty()) {
        for (const std::string& candidate : {folderOf(plistFile) + fileName, fileName}) {
            if (files::fullPath(candidate)) {
                if (Ref<Texture> texture = textures::get(candidate)) {
                    cachedName = candidate;
                    return texture;
                }
                break;
            }
        }
    }
    if (description.embedded) return description.embedded;
    if (!imageData.empty()) {
        std::string why;
        description.embedded = embedded::decodeImageData(
            imageData, std::string(plistFile) + "#" + fileName, kMaxEmbeddedTextureBytes, why);
        if (description.embedded) return description.embedded;
        notes.push_back(why);
    }
    notes.push_back(fileName.empty() ? "no texture" : "texture \"" + fileName + "\" not found");
    return nullptr;
}

}  // namespace

Ref<ParticleSystem> ParticleSystem::createEmpty() {
    Ref<ParticleSystem> system = make<ParticleSystem>();
    system->state_->duration = 0;
    system->state_->active = false;
    return system;
}

namespace {

// The picture the system's file names, as the texture cache has it now.
Ref<Texture> ownTexture(const ParticleSystem::State& s) {
    return s.textureName.empty() ? s.embeddedTexture : textures::get(s.textureName);
}

// The size and time of last writing of a file, to tell that it is still as it was read.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return FileStamp{size, written};
}

// The systems made from one description file, each started again once nothing but the pool holds
// it, so that a burst on every tap makes no new node. They serve while the search folders and the
// file are as they were when the file was read.
struct SystemPool {
    static constexpr std::size_t kMostKept = 8;
    std::vector<std::filesystem::path> searchPaths;
    std::filesystem::path file;
    std::optional<FileStamp> stamp;
    std::vector<Ref<ParticleSystem>> systems;

    [[nodiscard]] bool current() const {
        return stamp && searchPaths == files::searchPaths() && stampOf(file) == stamp;
    }
    ParticleSystem* idle() const {
        for (const Ref<ParticleSystem>& kept : systems)
            if (kept->referenceCount() == 1) return kept.get();
        return nullptr;
    }
};

SystemPool& poolOf(std::string_view plistFile) {
    static std::map<std::string, SystemPool, std::less<>> pools;
    const auto found = pools.find(plistFile);
    return found != pools.end() ? found->second : pools[std::string(plistFile)];
}

}  // namespace

Ref<ParticleSystem> ParticleSystem::create(std::string_view plistFile) {
    SystemPool& pool = poolOf(plistFile);
    if (pool.current()) {
        if (ParticleSystem* idle = pool.idle()) {
            idle->startAgain();
            return Ref<ParticleSystem>(idle);
        }
    } else {
        pool = {};
    }
    const std::optional<std::filesystem::path> path = files::fullPath(plistFile);
    const std::optional<std::vector<std::uint8_t>> bytes =
        path ? files::readFile(*path) : std::nullopt;
    if (!bytes) {
        logOnce("particles", plistFile, std::string(plistFile) + ": particle file not found");
        return createEmpty();
    }
    const bool firstOfPool = pool.systems.empty();
    if (firstOfPool) {
        pool.searchPaths = files::searchPaths();
        pool.file = *path;
        pool.stamp = stampOf(*path);
    }
    Ref<ParticleSystem> system = fromDescription(*bytes, plistFile);
    if (pool.systems.size() < SystemPool::kMostKept) {
        system->state_->pooled = true;
        pool.systems.push_back(system);
    }
    // A burst's first use makes the rest of its pool too, so that the taps that follow while the
    // earlier bursts still run each find one ready rather than reading the file again.
    if (firstOfPool && system->isActive() && system->duration() >= 0) {
        while (pool.systems.size() < SystemPool::kMostKept) {
            Ref<ParticleSystem> spare = fromDescription(*bytes, plistFile);
            spare->state_->pooled = true;
            pool.systems.push_back(std::move(spare));
        }
    }
    return system;
}

void ParticleSystem::startAgain() {
    static const TimerKey updateTimer{TimerKey::Name(kUpdateTimer)};
    State& s = *state_;
    stopAllActions();
    removeAllChildren();
    clearTouchListener();
    if (timerCount() != 1 || !restartTimer(updateTimer, 0, 0, true)) {
        unscheduleAll();
        schedule(kUpdateTimer, 0, [this](float dt) { update(dt); });
    }
    setPosition(s.config.sourceX, s.config.sourceY);
    setAnchorPoint({});
    setContentSize({});
    setScale(1);
    setRotation(0);
    setTag(-1);
    setName({});
    setOpacity(255);
    setVisible(true);
    setFlipX(false);
    s.texture = ownTexture(s);
    resetSystem();
}

Ref<ParticleSystem> ParticleSystem::fromDescription(const std::vector<std::uint8_t>& bytes,
                                                    std::string_view plistFile) {
    std::string why;
    ReadDescription* description = readDescription(plistFile, bytes, why);
    if (!description) {
        logOnce("particles", plistFile, std::string(plistFile) + ": " + why);
        return createEmpty();
    }
    Ref<ParticleSystem> system = make<ParticleSystem>();
    State& s = *system->state_;
    std::vector<std::string> notes;
    readConfig(description->dict, s.config, notes);
    const Config& c = s.config;
    s.maxParticles = boundedCount(c, int(c.maxParticles), notes);
    s.duration = c.duration < 0 ? -1 : c.duration;
    s.emitterType = EmitterType(int(c.emitterType));
    s.positionType = PositionType(int(std::lround(c.positionType)));
    s.blend = blendOf(c, notes);
    // Files rarely give a rate; a full system then renews itself once per lifespan.
    s.emissionRate =
        c.emissionRate > 0 ? c.emissionRate : float(s.maxParticles) / std::max(c.lifespan, 1e-3f);
    s.particles.reserve(std::size_t(s.maxParticles));
    s.texture = loadTexture(*description, plistFile, notes, s.textureName);
    if (s.textureName.empty()) s.embeddedTexture = s.texture;
    system->setPosition(c.sourceX, c.sourceY);
    if (!notes.empty()) {
        std::string line = std::string(plistFile) + ": ";
        for (std::size_t i = 0; i < notes.size(); ++i) line += (i ? "; " : "") + notes[i];
        logOnce("particles", plistFile, line);
    }
    return system;
}

ParticleSystem::ParticleSystem() : state_(std::make_unique<State>()) {
    schedule(kUpdateTimer, 0, [this](float dt) { update(dt); });
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::reloadPictures() {
    Ref<Texture>& texture = state_->texture;
    if (!texture || !texture->isPackPicture()) return;
    if (Ref<Texture> reloaded = textures::get(texture->name())) texture = std::move(reloaded);
}

void ParticleSystem::setTexture(Ref<Texture> texture) { state_->texture = std::move(texture); }

bool ParticleSystem::setTexture(std::string_view picture) {
    Ref<Texture> texture = textures::get(picture);
    if (!texture) return false;
    state_->texture = std::move(texture);
    return true;
}

Texture* ParticleSystem::texture() const { return state_->texture.get(); }
int ParticleSystem::aliveCount() const { return int(state_->particles.size()); }
int ParticleSystem::maxParticles() const { return state_->maxParticles; }
float ParticleSystem::duration() const { return state_->duration; }
bool ParticleSystem::isActive() const { return state_->active; }
std::string ParticleSystem::picture() const {
    return state_->texture ? state_->texture->name() : std::string();
}

void ParticleSystem::stopSystem() {
    state_->active = false;
    state_->emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    state_->active = true;
    state_->elapsed = 0;
    state_->emitCounter = 0;
    state_->particles.clear();
}

namespace {

Particle makeParticle(const ParticleSystem& system, const ParticleSystem::State& s) {
    const Config& c = s.config;
    Particle p;
    p.life = std::max(0.0f, varied(c.lifespan, c.lifespanVariance));
    const float life = std::max(p.life, 1e-6f);
    p.position = {varied(0, c.sourceVarianceX), varied(0, c.sourceVarianceY)};
    p.origin = originFor(system, s.positionType);

    const Color4F start{clamp01(varied(c.startColor.r, c.startColorVariance.r)),
                        clamp01(varied(c.startColor.g, c.startColorVariance.g)),
                        clamp01(varied(c.startColor.b, c.startColorVariance.b)),
                        clamp01(varied(c.startColor.a, c.startColorVariance.a))};
    const Color4F finish{clamp01(varied(c.finishColor.r, c.finishColorVariance.r)),
                         clamp01(varied(c.finishColor.g, c.finishColorVariance.g)),
                         clamp01(varied(c.finishColor.b, c.finishColorVariance.b)),
                         clamp01(varied(c.finishColor.a, c.finishColorVariance.a))};
    p.color = start;
    p.deltaColor = (finish - start) * (1 / life);

    p.size = std::max(0.0f, varied(c.startSize, c.startSizeVariance));
    const float endSize =
        c.finishSize < 0 ? p.size : std::max(0.0f, varied(c.finishSize, c.finishSizeVariance));
    p.deltaSize = (endSize - p.size) / life;

    p.rotation = varied(c.rotationStart, c.rotationStartVariance);
    p.deltaRotation = (varied(c.rotationEnd, c.rotationEndVariance) - p.rotation) / life;

    const float angle = varied(c.angle, c.angleVariance) * kRadiansPerDegree;
    if (s.emitterType == EmitterType::Gravity) {
        const float speed = varied(c.speed, c.speedVariance);
        p.direction = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = varied(c.radialAccel, c.radialAccelVariance);
        p.tangentialAccel = varied(c.tangentialAccel, c.tangentialAccelVariance);
        if (c.rotationIsDir != 0)
            p.rotation = -std::atan2(p.direction.y, p.direction.x) / kRadiansPerDegree;
    } else {
        const float startRadius = varied(c.maxRadius, c.maxRadiusVariance);
        const float endRadius = varied(c.minRadius, c.minRadiusVariance);
        p.centre = p.position;
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        p.radiansPerSecond =
            varied(c.rotatePerSecond, c.rotatePerSecondVariance) * kRadiansPerDegree;
        p.position = p.centre + Vec2{-std::cos(p.angle), -std::sin(p.angle)} * p.radius;
    }
    return p;
}

void advance(Particle& p, const Config& c, EmitterType type, float dt) {
    if (type == EmitterType::Gravity) {
        const float distance = length(p.position);
        const Vec2 radial = distance > 0 ? p.position / distance : Vec2{};
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel =
            radial * p.radialAccel + tangential * p.tangentialAccel + Vec2{c.gravityX, c.gravityY};
        p.direction = p.direction + accel * dt;
        p.position = p.position + p.direction * dt;
        if (c.rotationIsDir != 0)
            p.rotation = -std::atan2(p.direction.y, p.direction.x) / kRadiansPerDegree;
    } else {
        p.angle += p.radiansPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.position = p.centre + Vec2{-std::cos(p.angle), -std::sin(p.angle)} * p.radius;
    }
    p.color = p.color + p.deltaColor * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    if (c.rotationIsDir == 0 || type != EmitterType::Gravity) p.rotation += p.deltaRotation * dt;
}

}  // namespace

void ParticleSystem::update(float dt) {
    State& s = *state_;
    if (!(dt > 0)) dt = 0;
    if (s.active) {
        const float interval = 1 / std::max(s.emissionRate, 1e-6f);
        if (int(s.particles.size()) < s.maxParticles) s.emitCounter += dt;
        while (int(s.particles.size()) < s.maxParticles && s.emitCounter > interval) {
            s.particles.push_back(makeParticle(*this, s));
            s.emitCounter -= interval;
        }
        // A system that is full carries no credit over into the next frame.
        if (int(s.particles.size()) >= s.maxParticles)
            s.emitCounter = std::min(s.emitCounter, interval);
        s.elapsed += dt;
        if (s.duration >= 0 && s.elapsed > s.duration) stopSystem();
    }
    for (std::size_t i = 0; i < s.particles.size();) {
        Particle& p = s.particles[i];
        p.life -= dt;
        if (p.life > 0) {
            advance(p, s.config, s.emitterType, dt);
            ++i;
        } else {
            p = s.particles.back();
            s.particles.pop_back();
        }
    }
    if (!s.active && s.particles.empty() && s.duration >= 0 && parent()) {
        // The parent may hold the last reference; the system stays alive until this call returns.
        Ref<ParticleSystem> keepAlive(this);
        removeFromParent();
        // A pooled system goes back to its file's picture, so that it does not keep a picture it
        // was given (the card's bursts show the item just chosen) from the texture cache's purge.
        if (s.pooled && s.texture != s.embeddedTexture &&
            (!s.texture || s.texture->name() != s.textureName))
            s.texture = ownTexture(s);
    }
}

void ParticleSystem::draw(RenderContext& ctx, const Affine& world) const {
    const State& s = *state_;
    if (!s.texture || s.particles.empty()) return;
    const Texture& texture = *s.texture;
    const PixelRect source{0, 0, texture.width(), texture.height()};
    const Affine worldToNode = world.inverse();
    const Affine parentToNode = nodeToParent().inverse();
    for (const Particle& p : s.particles) {
        if (p.size <= 0) continue;
        const float alpha = clamp01(p.color.a) * float(opacity()) / 255;
        const auto opacityByte = std::uint8_t(std::lround(alpha * 255));
        if (opacityByte == 0) continue;
        Vec2 at = p.position;
        if (s.positionType == PositionType::Free) at = at + worldToNode.apply(p.origin);
        if (s.positionType == PositionType::Relative) at = at + parentToNode.apply(p.origin);
        const float radians = p.rotation * kRadiansPerDegree;
        const float cs = std::cos(radians), sn = std::sin(radians);
        const Affine placement{cs, -sn, sn, cs, at.x, at.y};  // clockwise turn, then move
        const Color3B tint{std::uint8_t(std::lround(clamp01(p.color.r) * 255)),
                           std::uint8_t(std::lround(clamp01(p.color.g) * 255)),
                           std::uint8_t(std::lround(clamp01(p.color.b) * 255))};
        // Both ways map the quad by the same product, so that they sample alike.
        const Affine nodeToWorld = world * placement;
        if (particle_sprites::draw(ctx, texture, p.size, ctx.pointsToPixels() * nodeToWorld, tint,
                                   opacityByte, s.blend))
            continue;
        const Rect quad{{-p.size / 2, -p.size / 2}, {p.size, p.size}};
        ctx.drawTexture(texture, source, quad, nodeToWorld, opacityByte, s.blend, tint);
    }
}

}  // namespace eng
