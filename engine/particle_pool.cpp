// The systems made from one description file, kept and started again once nothing else holds them,
// so that a burst on every tap neither reads its file nor makes a new node.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/detail/particle_state.h"
#include "engine/files.h"
#include "engine/log.h"

namespace eng {

using namespace particle_parts;

Ref<Texture> ownTexture(const ParticleSystem::State& s) {
    return s.textureName.empty() ? s.embeddedTexture : textures::get(s.textureName);
}

namespace {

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

}  // namespace eng
