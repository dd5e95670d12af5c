// libvelvetnotebook.so: the game as the library a Java activity loads. JNI_OnLoad keeps the VM,
// installs the JNI host bridge and registers the native methods of
// org.velvetnotebook.engine.NativeGame. start() is the native entry point: it sets a game session
// up (visible size, asset and writable folders, seed, the Java audio player) and launches a fresh
// application object, replacing any earlier game. The engine is single-threaded, so the thread
// that started the game is the only one that may drive it (before a game runs, one thread at a
// time may call); every method is safe in any order and from any thread, and answers a wrong call
// with a Java exception, never a crash.
#include <jni.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/host/jni_host.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/texture.h"
#include "platform/common/options.h"
#include "platform/common/session.h"
#include "platform/common/trace.h"
#include "platform/jvm/java_audio.h"

namespace vn::jvm {
namespace {

constexpr const char* kNativeGameClass = "org/velvetnotebook/engine/NativeGame";
// A frame longer than this would run the game's timers for that long at once; hosts pass the
// real time since the last frame and cap it well below.
constexpr float kLongestFrameSeconds = 1;

// What the library keeps for the life of the process. Never destroyed: at exit the VM is gone,
// and nothing may call into it from a static destructor.
struct Library {
    explicit Library(JavaVM* vm) : host(vm), audio(vm) {}
    vn::JniHost host;
    JavaAudio audio;
    platform::Trace trace;  // writes nothing; the session wants one
    platform::RunOptions options;
    std::unique_ptr<platform::GameSession> session;
    // The thread that holds the library: the one that started the game, or while no game runs,
    // the one inside a call now (none between calls). Taken and given back atomically, so every
    // other member is touched by one thread at a time.
    std::atomic<std::thread::id> owner{};
    // True while the engine runs a frame or a launch, which call the host and the audio player.
    bool running = false;
};

// Marks the engine as running for the life of the object.
class Running {
  public:
    explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
    ~Running() { flag_ = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

  private:
    bool& flag_;
};

Library* library = nullptr;

void throwJava(JNIEnv* env, const char* type, const std::string& message) {
    if (env->ExceptionCheck()) return;
    jclass cls = env->FindClass(type);
    if (cls) {
        env->ThrowNew(cls, message.c_str());
        env->DeleteLocalRef(cls);
    }
}

// The library held for one native call. The owner's calls go on; while no game runs, the first
// thread in takes the library for the length of its call (and keeps it by starting a game); a
// call from any other thread is refused with IllegalStateException.
class Holding {
  public:
    explicit Holding(JNIEnv* env) {
        const std::thread::id self = std::this_thread::get_id();
        std::thread::id none;
        taken_ = library->owner.compare_exchange_strong(none, self, std::memory_order_acq_rel);
        held_ = taken_ || none == self;
        if (!held_)
            throwJava(env, "java/lang/IllegalStateException",
                      "the game is driven only from the thread that started it");
    }
    ~Holding() {
        if (taken_ && !library->session) library->owner.store({}, std::memory_order_release);
    }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;
    explicit operator bool() const { return held_; }

  private:
    bool taken_ = false, held_ = false;
};

// False, after throwing IllegalStateException, inside a host or audio call of a frame or launch:
// a frame or start from there would pull the engine's state from under the frame that is running.
bool outsideTheEngine(JNIEnv* env) {
    if (!library->running) return true;
    throwJava(env, "java/lang/IllegalStateException",
              "frame and start cannot be called from inside the game's own calls to the host");
    return false;
}

// The running game for a call from Java, or null after throwing IllegalStateException.
Library* runningGame(JNIEnv* env) {
    if (!library->session) {
        throwJava(env, "java/lang/IllegalStateException", "the game has not been started");
        return nullptr;
    }
    return library;
}

bool finite(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

void start(JNIEnv* env, jclass, jint width, jint height, jstring assets, jstring writable,
           jlong seed) {
    if (!assets || !writable) {
        throwJava(env, "java/lang/NullPointerException", "the asset and writable folders");
        return;
    }
    if (width <= 0 || height <= 0 || width > eng::kMaxTextureSide ||
        height > eng::kMaxTextureSide) {
        throwJava(env, "java/lang/IllegalArgumentException",
                  "the visible size must be 1 to " + std::to_string(eng::kMaxTextureSide) +
                      " points a side, not " + std::to_string(width) + " x " +
                      std::to_string(height));
        return;
    }
    if (!outsideTheEngine(env)) return;
    const std::string assetFolder = javaStringToUtf8(env, assets);
    const std::string writableFolder = javaStringToUtf8(env, writable);
    // A NUL would end the name early for the system, which would open another folder.
    for (const std::string* folder : {&assetFolder, &writableFolder})
        if (folder->find('\0') != std::string::npos) {
            throwJava(env, "java/lang/IllegalArgumentException",
                      "a folder's name holds a NUL character: " +
                          folder->substr(0, folder->find('\0')) + "\\0...");
            return;
        }
    // Refused before the running game is touched.
    std::error_code ec;
    if (const auto problem = platform::whyAssetsAreMissing(assetFolder)) {
        throwJava(env, "java/lang/IllegalArgumentException", *problem);
        return;
    }
    // A host passes the folder it unpacked the pack into: empty, the unpacking failed.
    if (std::filesystem::is_empty(assetFolder, ec) || ec) {
        throwJava(env, "java/lang/IllegalArgumentException",
                  "the asset folder " + assetFolder + " is empty");
        return;
    }
    if (const auto problem = eng::files::whyNotWritable(writableFolder)) {
        throwJava(env, "java/lang/IllegalArgumentException",
                  "the writable folder " + writableFolder + " cannot be used: " + *problem);
        return;
    }
    Library& lib = *library;
    // The earlier game goes before the next one sets the engine up again; its scenes may still
    // call the audio player on the way out.
    Running engine(lib.running);
    lib.session.reset();
    lib.options = {};
    lib.options.assets = assetFolder;
    lib.options.writable = writableFolder;
    lib.options.seed = std::uint32_t(seed);
    lib.options.visible = {float(width), float(height)};
    lib.session = std::make_unique<platform::GameSession>(platform::SessionSetup{
        .options = lib.options, .audio = lib.audio, .host = lib.host, .trace = lib.trace});
    if (!lib.session->launch()) {
        lib.session.reset();
        throwJava(env, "java/lang/IllegalStateException", "the game did not launch");
    }
}

jboolean frame(JNIEnv* env, jclass, jfloat seconds) {
    Library* lib = runningGame(env);
    if (!lib || !outsideTheEngine(env)) return JNI_FALSE;
    if (!(seconds >= 0 && seconds <= kLongestFrameSeconds)) {
        throwJava(env, "java/lang/IllegalArgumentException",
                  "a frame lasts 0 to 1 seconds, not " + std::to_string(seconds));
        return JNI_FALSE;
    }
    eng::Director& director = eng::director();
    if (!director.isAnimating()) return JNI_FALSE;
    Running engine(lib->running);
    director.tick(seconds);
    return JNI_TRUE;
}

enum class Phase { Began, Moved, Ended, Cancelled };

template <Phase phase>
void touch(JNIEnv* env, jclass, jint id, jfloat x, jfloat y) {
    if (!runningGame(env)) return;
    if (!finite(x, y)) {
        throwJava(env, "java/lang/IllegalArgumentException", "a touch needs a finite point");
        return;
    }
    eng::Director& director = eng::director();
    const eng::Vec2 point{x, y};
    switch (phase) {
        case Phase::Began:
            director.touchBegan(id, point);
            break;
        case Phase::Moved:
            director.touchMoved(id, point);
            break;
        case Phase::Ended:
            director.touchEnded(id, point);
            break;
        case Phase::Cancelled:
            director.touchCancelled(id, point);
            break;
    }
}

void keyReleased(JNIEnv* env, jclass, jint code) {
    if (runningGame(env)) eng::director().keyReleased(code);
}

// The app's lifecycle may be reported before the game runs; there is nothing to pause then.
void enterBackground(JNIEnv*, jclass) {
    if (library->session) vn::application()->applicationDidEnterBackground();
}

void enterForeground(JNIEnv*, jclass) {
    if (library->session) vn::application()->applicationWillEnterForeground();
}

jint frameWidth(JNIEnv* env, jclass) {
    return runningGame(env) ? eng::director().frame().width() : 0;
}

jint frameHeight(JNIEnv* env, jclass) {
    return runningGame(env) ? eng::director().frame().height() : 0;
}

// The last frame, or null after throwing when `capacity` pixels do not hold it.
const eng::Surface* frameFitting(JNIEnv* env, jlong capacity) {
    if (!runningGame(env)) return nullptr;
    const eng::Surface& frame = eng::director().frame();
    const jlong pixels = jlong(frame.width()) * frame.height();
    if (capacity < pixels) {
        throwJava(env, "java/lang/IllegalArgumentException",
                  "the frame has " + std::to_string(pixels) + " pixels; the target holds " +
                      std::to_string(capacity));
        return nullptr;
    }
    return &frame;
}

void readFrameInts(JNIEnv* env, jclass, jintArray target) {
    if (!target) {
        throwJava(env, "java/lang/NullPointerException", "the pixel array");
        return;
    }
    const eng::Surface* frame = frameFitting(env, env->GetArrayLength(target));
    if (!frame) return;
    env->SetIntArrayRegion(target, 0, frame->width() * frame->height(),
                           reinterpret_cast<const jint*>(frame->data()));
}

void readFrameBuffer(JNIEnv* env, jclass, jobject target) {
    if (!target) {
        throwJava(env, "java/lang/NullPointerException", "the pixel buffer");
        return;
    }
    void* address = env->GetDirectBufferAddress(target);
    if (!address) {
        throwJava(env, "java/lang/IllegalArgumentException", "the pixel buffer must be direct");
        return;
    }
    const eng::Surface* frame = frameFitting(env, env->GetDirectBufferCapacity(target) / 4);
    if (!frame) return;
    std::memcpy(address, frame->data(), std::size_t(frame->width()) * frame->height() * 4);
}

jstring sceneName(JNIEnv* env, jclass) {
    if (!runningGame(env)) return nullptr;
    const eng::Scene* scene = eng::director().runningScene();
    return scene ? newJavaString(env, scene->name()) : nullptr;
}

void setAudioPlayer(JNIEnv* env, jclass, jobject player) { library->audio.setPlayer(env, player); }

// Every native method holds the library for its call. A C++ exception (out of memory, most
// likely) must not unwind into the VM: the native method the VM calls turns it into a Java
// exception.
template <auto f>
struct Guarded;

template <typename R, typename... Args, R (*f)(JNIEnv*, Args...)>
struct Guarded<f> {
    static R JNICALL call(JNIEnv* env, Args... args) {
        const Holding holding(env);
        if (!holding) return R();
        try {
            return f(env, args...);
        } catch (const std::bad_alloc&) {
            throwJava(env, "java/lang/OutOfMemoryError", "the game ran out of memory");
        } catch (const std::exception& e) {
            throwJava(env, "java/lang/RuntimeException", e.what());
        }
        return R();
    }
};

template <auto f>
void* native() {
    return reinterpret_cast<void*>(&Guarded<f>::call);
}

const JNINativeMethod kMethods[] = {
    {const_cast<char*>("start"), const_cast<char*>("(IILjava/lang/String;Ljava/lang/String;J)V"),
     native<start>()},
    {const_cast<char*>("frame"), const_cast<char*>("(F)Z"), native<frame>()},
    {const_cast<char*>("touchBegan"), const_cast<char*>("(IFF)V"), native<touch<Phase::Began>>()},
    {const_cast<char*>("touchMoved"), const_cast<char*>("(IFF)V"), native<touch<Phase::Moved>>()},
    {const_cast<char*>("touchEnded"), const_cast<char*>("(IFF)V"), native<touch<Phase::Ended>>()},
    {const_cast<char*>("touchCancelled"), const_cast<char*>("(IFF)V"),
     native<touch<Phase::Cancelled>>()},
    {const_cast<char*>("keyReleased"), const_cast<char*>("(I)V"), native<keyReleased>()},
    {const_cast<char*>("enterBackground"), const_cast<char*>("()V"), native<enterBackground>()},
    {const_cast<char*>("enterForeground"), const_cast<char*>("()V"), native<enterForeground>()},
    {const_cast<char*>("frameWidth"), const_cast<char*>("()I"), native<frameWidth>()},
    {const_cast<char*>("frameHeight"), const_cast<char*>("()I"), native<frameHeight>()},
    {const_cast<char*>("readFrame"), const_cast<char*>("([I)V"), native<readFrameInts>()},
    {const_cast<char*>("readFrame"), const_cast<char*>("(Ljava/nio/ByteBuffer;)V"),
     native<readFrameBuffer>()},
    {const_cast<char*>("sceneName"), const_cast<char*>("()Ljava/lang/String;"),
     native<sceneName>()},
    {const_cast<char*>("setAudioPlayer"),
     const_cast<char*>("(Lorg/velvetnotebook/engine/AudioPlayer;)V"), native<setAudioPlayer>()},
};

}  // namespace
}  // namespace vn::jvm

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    using namespace vn::jvm;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // The class is looked up through the loader of the class that loads the library.
    jclass game = env->FindClass(kNativeGameClass);
    if (!game) {
        env->ExceptionClear();
        return JNI_ERR;
    }
    const jint registered =
        env->RegisterNatives(game, kMethods, jint(sizeof(kMethods) / sizeof(kMethods[0])));
    env->DeleteLocalRef(game);
    if (registered != JNI_OK) {
        env->ExceptionClear();
        return JNI_ERR;
    }
    if (!library) {
        library = new Library(vm);
        vn::setHost(&library->host);
    }
    return JNI_VERSION_1_6;
}
