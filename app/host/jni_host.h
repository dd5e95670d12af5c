// The host bridge on Android: each call looks up a static Java method by class path, name and
// signature through JNI and calls it with the texts as Java strings. A class or method that cannot
// be found, or a Java exception thrown by the host, is cleared and the call returns, so the JVM
// stays usable for every later call. The engine's start-up owns the object; main thread only.
#pragma once

#include <jni.h>

#include <string>

#include "app/host/host.h"

namespace vn {

struct JniHostClasses {
    // The game's activity: exitByBackKey and Share.
    std::string hostActivity = "org/velvetnotebook/VelvetNotebookActivity";
    // The engine's activity base class: openURL.
    std::string engineActivity = "org/velvetnotebook/engine/EngineActivity";
};

class JniHost : public Host {
  public:
    explicit JniHost(JavaVM* vm, JniHostClasses classes = {});

    void exitByBackKey() override;
    void share(std::string_view title, std::string_view link, std::string_view text1,
               std::string_view text2, std::string_view path) override;
    void openURL(std::string_view text) override;

  private:
    JavaVM* vm_;
    JniHostClasses classes_;
};

// UTF-8 to the UTF-16 of a Java string; malformed bytes become U+FFFD.
[[nodiscard]] std::u16string utf8ToUtf16(std::string_view utf8);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
[[nodiscard]] std::string utf16ToUtf8(std::u16string_view utf16);

// The calling thread's environment, attaching the thread when the VM does not know it; null
// without a VM.
[[nodiscard]] JNIEnv* javaEnvironment(JavaVM* vm);
// A new local reference to a Java string of the UTF-8 text; null (an OutOfMemoryError pending) when
// the VM cannot make it.
[[nodiscard]] jstring newJavaString(JNIEnv* env, std::string_view utf8);
// The characters of a Java string as UTF-8 (empty for null).
[[nodiscard]] std::string javaStringToUtf8(JNIEnv* env, jstring text);

}  // namespace vn
