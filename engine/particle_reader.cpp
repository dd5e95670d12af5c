// Particle descriptions read: a property list's keys into a Config with their caps, the blend pair
// by the file's numbers, the count bounded by the area it covers, the picture from a file beside
// the description or the embedded one; a description read before is not parsed again.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/detail/embedded_image.h"
#include "engine/detail/particle_state.h"
#include "engine/files.h"
#include "engine/log.h"

namespace eng {
namespace particle_parts {
namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

// The file's factor pair; a number that names no factor makes the whole pair the normal blend.
BlendFactors blendOf(const Config& config, std::vector<std::string>& notes) {
    const std::optional<BlendFactor> source = factorOf(config.blendSource);
    const std::optional<BlendFactor> destination = factorOf(config.blendDestination);
    if (source && destination) return {*source, *destination};
    notes.push_back("blend factors " + std::to_string(int(config.blendSource)) + ", " +
                    std::to_string(int(config.blendDestination)) + " unknown, normal blend used");
    return {};
}

namespace {

// What one system may cover in a frame, in design points: the particles are drawn one by one,
// so the work grows with the area they cover, each at most the whole screen.
constexpr double kScreenArea = 768.0 * 1024.0;
constexpr double kMaxCoveredScreens = 16;

}  // namespace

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

}  // namespace particle_parts

using namespace particle_parts;

namespace {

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

}  // namespace eng
