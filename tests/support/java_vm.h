// The one Java VM a test process may create (JNI allows one per process): made on first use with
// -Xcheck:jni and the given extra options, and never destroyed. Null when it cannot be created.
// The JVM keeps its own allocations until the process ends; LeakSanitizer is told they are not
// ours to report, and ThreadSanitizer leaves the JVM's own calls unchecked. Include it in one
// source file of a test executable.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libjava.so\n"; }
// The JVM orders its own threads' memory (its heap, its card tables) by means the race detector
// cannot see: a race with the JVM's own code on one side (its memset and memcpy) is not ours.
extern "C" const char* __tsan_default_suppressions() { return "race:libjvm.so\n"; }

namespace vn::test {

inline JavaVM* javaVm(std::vector<std::string> options) {
    static JavaVM* vm = [&options] {
        options.insert(options.begin(), "-Xcheck:jni");
        std::vector<JavaVMOption> javaOptions;
        for (std::string& o : options) javaOptions.push_back({o.data(), nullptr});
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = jint(javaOptions.size());
        args.options = javaOptions.data();
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

}  // namespace vn::test
