// The JVM tests (PlayTest.java, ThreadsTest.java) inside an instrumented process: the VM is created
// here, so the sanitizers watch libvelvetnotebook.so while Java drives it. Each test throws on the
// first thing it finds wrong; the exception's text is the failure. The race detector's build has
// no headless runner to compare frames with, and runs the threads test alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/java_vm.h"

namespace {

std::string describe(JNIEnv* env, jthrowable thrown) {
    jclass type = env->FindClass("java/lang/Throwable");
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    std::string out = "a Java exception";
    if (text) {
        const char* chars = env->GetStringUTFChars(text, nullptr);
        out = chars;
        env->ReleaseStringUTFChars(text, chars);
    }
    return out;
}

// Runs the static main of `testClass` with `arguments`; a Java exception it throws is a failure.
void runJavaMain(const char* testClass, const std::vector<std::string>& arguments) {
    JavaVM* vm = vn::test::javaVm({std::string("-Djava.class.path=") + VN_JVM_TEST_CLASS_PATH,
                                   std::string("-Djava.library.path=") + VN_JVM_LIBRARY_DIR,
                                   "-Djava.awt.headless=true"});
    ASSERT_NE(vm, nullptr);
    JNIEnv* env = nullptr;
    ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
    jclass test = env->FindClass(testClass);
    ASSERT_NE(test, nullptr) << testClass;
    jmethodID main = env->GetStaticMethodID(test, "main", "([Ljava/lang/String;)V");
    ASSERT_NE(main, nullptr);
    jclass stringType = env->FindClass("java/lang/String");
    jobjectArray args = env->NewObjectArray(jsize(arguments.size()), stringType, nullptr);
    for (jsize i = 0; i < jsize(arguments.size()); ++i) {
        jstring s = env->NewStringUTF(arguments[std::size_t(i)].c_str());
        env->SetObjectArrayElement(args, i, s);
        env->DeleteLocalRef(s);
    }
    env->CallStaticVoidMethod(test, main, args);
    if (jthrowable thrown = env->ExceptionOccurred()) {
        env->ExceptionDescribe();  // the stack, on standard error; clears the exception
        FAIL() << describe(env, thrown);
    }
}

#ifdef VN_RUNNER_EXECUTABLE
TEST(JvmInProcess, PlayTestPasses) {
    runJavaMain("org/velvetnotebook/test/PlayTest",
                {VN_ASSET_DIR_FOR_TEST, VN_RUNNER_EXECUTABLE, VN_JVM_SCRATCH, VN_AD_UNIT_ID,
                 VN_TITLE, VN_STORE_LINK});
}
#endif

TEST(JvmInProcess, ThreadsTestPasses) {
    runJavaMain("org/velvetnotebook/test/ThreadsTest",
                {VN_ASSET_DIR_FOR_TEST, std::string(VN_JVM_SCRATCH) + "-threads"});
}

}  // namespace
