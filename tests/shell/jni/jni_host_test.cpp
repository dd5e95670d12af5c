// The JNI host bridge on a real JVM, against the stand-in activities in tests/java: which static
// method each call reaches, with which arguments, and that a missing class or method, or a host
// that throws, leaves no pending exception behind. The JVM runs with -Xcheck:jni, which aborts on
// a JNI call made while an exception is pending.
#include "app/host/jni_host.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/java_vm.h"

namespace {

using Call = std::vector<std::u16string>;

// Calls the bridge from C++ and compares what arrived in Java, as UTF-16 text, with what was sent.
// SetUp gets the thread's JNI environment and empties the recorder; a test then calls a JniHost
// and reads the result through takeCalls. One recorded call is a row: the method's name and JVM
// signature first, then its arguments in order. The signature below stands for Share with five
// strings and no result.
const std::u16string kShareSignature =
    u"Share "
    u"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
    u"String;)V";

JavaVM* javaVm() {
    return vn::test::javaVm({std::string("-Djava.class.path=") + VN_TEST_JAVA_CLASSES});
}

class JniHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vm = javaVm();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use vm and
        // env without checking them.
        ASSERT_NE(vm, nullptr);
        ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
        // Throws away calls left by an earlier test, since the recorder lives in the JVM and not
        // in this fixture.
        takeCalls();
    }

    // Reads the UTF-16 units straight from the JVM rather than through the bridge's own
    // converters, so a mistake in those cannot hide itself. A null becomes "<null>", which keeps
    // it distinct from an empty string.
    std::u16string javaText(jstring s) {
        if (!s) return u"<null>";
        const jchar* chars = env->GetStringChars(s, nullptr);
        // The length is passed because JNI does not promise a terminating zero after the
        // characters.
        std::u16string text(reinterpret_cast<const char16_t*>(chars),
                            std::size_t(env->GetStringLength(s)));
        env->ReleaseStringChars(s, chars);
        return text;
    }

    // The calls the stand-ins recorded since the last look, read through the JVM itself.
    std::vector<Call> takeCalls() {
        std::vector<Call> calls;
        jclass recorder = env->FindClass("org/velvetnotebook/HostCalls");
        EXPECT_NE(recorder, nullptr);
        if (!recorder) return calls;
        jmethodID take = env->GetStaticMethodID(recorder, "take", "()[[Ljava/lang/String;");
        auto all = static_cast<jobjectArray>(env->CallStaticObjectMethod(recorder, take));
        EXPECT_FALSE(env->ExceptionCheck());
        for (jsize i = 0; i < env->GetArrayLength(all); ++i) {
            auto one = static_cast<jobjectArray>(env->GetObjectArrayElement(all, i));
            EXPECT_FALSE(env->ExceptionCheck());
            Call call;
            for (jsize j = 0; j < env->GetArrayLength(one); ++j) {
                auto s = static_cast<jstring>(env->GetObjectArrayElement(one, j));
                EXPECT_FALSE(env->ExceptionCheck());
                call.push_back(javaText(s));
                // This thread is native and does not return to Java between rounds, so local
                // references would pile up if they were not deleted here.
                env->DeleteLocalRef(s);
            }
            env->DeleteLocalRef(one);
            calls.push_back(std::move(call));
        }
        env->DeleteLocalRef(all);
        env->DeleteLocalRef(recorder);
        return calls;
    }

    JavaVM* vm = nullptr;
    // A JNIEnv belongs to the thread that fetched it; use it only on the test's own thread.
    JNIEnv* env = nullptr;
};

TEST_F(JniHostTest, EachCallReachesItsMethodWithItsArgumentsInOrder) {
    vn::JniHost host(vm);
    host.openURL("moreshow");
    host.share("Velvet Notebook", "https://store.example/velvet", "", "",
               "/data/writable/screenshot3.png");
    host.exitByBackKey();
    // openURL is called a second time, after the other methods, so the order and the reuse of a
    // method are both seen.
    host.openURL("ca-app-pub-3940256099942544/1033173712");

    const std::vector<Call> expected = {
        {u"openURL (Ljava/lang/String;)V", u"moreshow"},
        {kShareSignature, u"Velvet Notebook", u"https://store.example/velvet", u"", u"",
         u"/data/writable/screenshot3.png"},
        {u"exitByBackKey ()V"},
        {u"openURL (Ljava/lang/String;)V", u"ca-app-pub-3940256099942544/1033173712"},
    };
    EXPECT_EQ(takeCalls(), expected);
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniHostTest, EmptyTextsArriveAsEmptyStringsNotNull) {
    vn::JniHost host(vm);
    host.share("", "", "", "", "");
    const std::vector<Call> expected = {{kShareSignature, u"", u"", u"", u"", u""}};
    EXPECT_EQ(takeCalls(), expected);
}

TEST_F(JniHostTest, Utf8TextsArriveAsTheSameCharacters) {
    vn::JniHost host(vm);
    // Two, three and four bytes for one character each. The last, U+1F380, needs the surrogate
    // pair D83C DF80 in Java, and JNI's own modified UTF-8 does not accept its four-byte form.
    host.openURL("caf\xC3\xA9 \xE2\x9C\x8F \xF0\x9F\x8E\x80");  // café ✏ 🎀
    // FF can never begin a character and gives one U+FFFD; the two bytes left of a three-byte
    // character give one together, not one each.
    host.openURL("bad \xFF byte, cut \xE2\x9C");
    const std::vector<Call> expected = {
        {u"openURL (Ljava/lang/String;)V", u"caf\u00E9 \u270F \U0001F380"},
        {u"openURL (Ljava/lang/String;)V", u"bad \uFFFD byte, cut \uFFFD"},
    };
    EXPECT_EQ(takeCalls(), expected);
}

TEST_F(JniHostTest, JavaStringsComeBackAsTheSameUtf8) {
    const std::string text = "caf\xC3\xA9 \xE2\x9C\x8F \xF0\x9F\x8E\x80";  // café ✏ 🎀
    jstring java = vn::newJavaString(env, text);
    ASSERT_NE(java, nullptr);
    EXPECT_EQ(vn::javaStringToUtf8(env, java), text);
    env->DeleteLocalRef(java);
    EXPECT_EQ(vn::javaStringToUtf8(env, nullptr), "");
}

TEST(Utf16ToUtf8, LoneSurrogatesBecomeTheReplacementCharacter) {
    // D83C is a high half followed by a letter, DF80 a low half with nothing before it to
    // complete; the letters around them must survive.
    const std::u16string lone = {u'a', char16_t(0xD83C), u'b', char16_t(0xDF80), u'c'};
    // The literal is cut before b and c because both are hex digits: written in one piece, \xBDb
    // would be read as a single escape.
    EXPECT_EQ(vn::utf16ToUtf8(lone),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD"
              "c");
    // A high half at the very end: the converter must not look beyond the text for its partner.
    const std::u16string cut = {u'x', char16_t(0xD83C)};
    EXPECT_EQ(vn::utf16ToUtf8(cut), "x\xEF\xBF\xBD");
}

struct MissingHostCase {
    // Also becomes the name of the test instance, so it may hold only letters, digits and
    // underscores.
    const char* what;
    vn::JniHostClasses classes;
};

void PrintTo(const MissingHostCase& c, std::ostream* os) { *os << c.what; }

class JniHostMissingTest : public JniHostTest,
                           public ::testing::WithParamInterface<MissingHostCase> {};

TEST_P(JniHostMissingTest, ReturnsQuietlyAndLeavesTheJvmUsable) {
    vn::JniHost broken(vm, GetParam().classes);
    // All three methods are tried in a row, so an exception left pending by one would be met by
    // the next one's JNI calls.
    broken.exitByBackKey();
    broken.share("Velvet Notebook", "link", "", "", "/tmp/screenshot1.png");
    broken.openURL("moreshow");
    EXPECT_FALSE(env->ExceptionCheck());

    // The same thread goes on making JNI calls: the working host is reached as usual.
    vn::JniHost working(vm);
    working.openURL("moreshow");
    const std::vector<Call> expected = {{u"openURL (Ljava/lang/String;)V", u"moreshow"}};
    // Only the working host's call is there: the broken ones recorded nothing.
    EXPECT_EQ(takeCalls(), expected);
}

// The three cases fail one step later each time: the class is not found; java/lang/Object is found
// but lacks the methods; the method is found but throws.
INSTANTIATE_TEST_SUITE_P(
    Hosts, JniHostMissingTest,
    ::testing::Values(MissingHostCase{"NoClass",
                                      {"org/velvetnotebook/Missing",
                                       "org/velvetnotebook/engine/Missing"}},
                      MissingHostCase{"NoMethod", {"java/lang/Object", "java/lang/Object"}},
                      MissingHostCase{"HostThrows",
                                      {"org/velvetnotebook/test/ThrowingActivity",
                                       "org/velvetnotebook/test/ThrowingActivity"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(JniHostTest, WithoutAVirtualMachineNothingHappens) {
    vn::JniHost host(nullptr);
    host.exitByBackKey();
    host.openURL("moreshow");
    EXPECT_TRUE(takeCalls().empty());
}

}  // namespace
