/*
 * Carries each host call into Java as a static void method that takes only strings. The overrides
 * choose class, method and signature; one helper then gets the thread's environment, looks both
 * up, converts the texts and calls. A failed step ends the call quietly, with any pending
 * exception cleared. Texts cross as UTF-16 through the converters here, which replace malformed
 * input instead of failing.
 */
#include "app/host/jni_host.h"

#include <initializer_list>
#include <vector>

namespace vn {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// A pending exception would make every later JNI call undefined; the host calls report nothing.
bool clearedException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Looks up classPath.name(signature) and calls it with the texts as strings, in order.
void callStatic(JavaVM* vm, const std::string& classPath, const char* name, const char* signature,
                std::initializer_list<std::string_view> texts) {
    JNIEnv* env = javaEnvironment(vm);
    if (!env) return;
    jclass cls = env->FindClass(classPath.c_str());
    if (!cls) {
        clearedException(env);
        return;
    }
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    if (!method) {
        clearedException(env);
        env->DeleteLocalRef(cls);
        return;
    }
    std::vector<jvalue> args;
    args.reserve(texts.size());
    bool complete = true;
    for (std::string_view text : texts) {
        jstring s = newJavaString(env, text);
        // Null means an exception is pending, so no more strings are made and the method is not
        // called; the references made so far are still released below.
        if (!s) {
            complete = false;
            break;
        }
        jvalue v;
        v.l = s;
        args.push_back(v);
    }
    // The array form lets one helper serve any number of strings; no count is passed, so the
    // signature must list exactly one String per text.
    if (complete) env->CallStaticVoidMethodA(cls, method, args.data());
    clearedException(env);
    // A native thread attached to the VM has no Java frame whose return would free local
    // references, so they would pile up with every call.
    for (const jvalue& v : args) env->DeleteLocalRef(v.l);
    env->DeleteLocalRef(cls);
}

// Length of the sequence a lead byte opens, 0 for a byte that cannot lead one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could only open overlong forms of ASCII, and F5 upwards would pass U+10FFFF;
    // continuation bytes 80-BF cannot lead either.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = sequenceLength(lead);
        if (length == 1) {
            out.push_back(char16_t(lead));
            ++i;
            continue;
        }
        // The lead's payload bits come first and each continuation byte adds six: E2 82 AC gives
        // 2, then 0x82, then 0x20AC, the euro sign.
        char32_t code = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        int taken = 1;
        bool valid = length > 0;
        while (valid && taken < length) {
            if (i + taken >= utf8.size()) {
                valid = false;
                break;
            }
            const auto next = static_cast<unsigned char>(utf8[i + taken]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
            ++taken;
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not text.
        if (valid && ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
                      (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)) {
            valid = false;
        }
        if (!valid) {
            out.push_back(kReplacement);
            // Skips only the bytes accepted so far, at least the lead, so the loop always advances
            // and a byte that broke the sequence is read afresh: E2 41 gives U+FFFD, then A.
            i += std::size_t(taken);
            continue;
        }
        if (code >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D
            // and lower ten bits 0x200 give DE00.
            code -= 0x10000;
            out.push_back(char16_t(0xD800 + (code >> 10)));
            out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(char16_t(code));
        }
        i += std::size_t(length);
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t code = utf16[i];
        // A high surrogate joins only with a low one directly after it, and the extra step of i
        // consumes that second unit.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = kReplacement;
        }
        if (code < 0x80) {
            out.push_back(char(code));
        } else if (code < 0x800) {
            out.push_back(char(0xC0 | (code >> 6)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(char(0xE0 | (code >> 12)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (code >> 18)));
            out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

JNIEnv* javaEnvironment(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_EDETACHED && vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    if (got != JNI_OK && got != JNI_EDETACHED) return nullptr;
    return static_cast<JNIEnv*>(env);
}

jstring newJavaString(JNIEnv* env, std::string_view utf8) {
    // NewString takes UTF-16 with a length; NewStringUTF would expect JNI's modified UTF-8, which
    // encodes zero and characters past U+FFFF differently.
    const std::u16string utf16 = utf8ToUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), jsize(utf16.size()));
}

std::string javaStringToUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string utf16(std::size_t(length), u'\0');
    // Copies into our own buffer, so there is no character array to release afterwards.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    return utf16ToUtf8(utf16);
}

JniHost::JniHost(JavaVM* vm, JniHostClasses classes) : vm_(vm), classes_(std::move(classes)) {}

void JniHost::exitByBackKey() {
    callStatic(vm_, classes_.hostActivity, "exitByBackKey", "()V", {});
}

void JniHost::share(std::string_view title, std::string_view link, std::string_view text1,
                    std::string_view text2, std::string_view path) {
    callStatic(vm_, classes_.hostActivity, "Share",
               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
               "Ljava/lang/String;)V",
               {title, link, text1, text2, path});
}

void JniHost::openURL(std::string_view text) {
    callStatic(vm_, classes_.engineActivity, "openURL", "(Ljava/lang/String;)V", {text});
}

}  // namespace vn
