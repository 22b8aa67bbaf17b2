/*
 * Checks how broken content is reported. Each row of kBad is built as a template against a
 * temporary content folder, and must give no object and one error line that starts with the file
 * and the JSON pointer of the fault. Sound clips are treated more leniently: a missing or
 * unreadable one also costs one line, but the template builds with a clip of zero length. The
 * fixture writes its files and moves the content root after BindingsTest has set the shipped one,
 * and the base destructor puts the earlier root back.
 */
#include <stdlib.h>

#include <fstream>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/bindings/BindingsFixture.h"
#include "platform/render/Mesh.h"

using namespace engine;

namespace {

struct BadCase {
    // Becomes part of the test's name, so it must be unique and hold only characters gtest accepts
    // there.
    const char* label;
    const char* components;  // the probe's component list
    const char* where;       // the start of the one error line
    const char* what;        // and what it must say
};

// Most rows expect the path that Build makes from its default name, tests/Probe.json, with the
// component's index in the pointer: in CapsuleAxis the second component is at fault, hence
// /components/1. BrokenMaterial expects the material's own file instead, since the unknown field
// is in there and not in the template.
const BadCase kBad[] = {
    {"UnknownMesh", R"([{"type": "MeshFilter", "mesh": "Cubez"}])", "tests/Probe.json: /components/0/mesh: ",
     "no mesh named \"Cubez\" (the built-in meshes are Cube, Sphere, Capsule, Cylinder, Plane, Quad, Face)"},
    {"MissingMaterial", R"([{"type": "MeshRenderer", "material": "materials/Nope"}])",
     "tests/Probe.json: /components/0/material: ", "missing asset: no asset named \"materials/Nope\""},
    {"AmbiguousClip", R"([{"type": "AudioSource", "clip": "Twice"}])",
     "tests/Probe.json: /components/0/clip: ", "the name \"Twice\" is ambiguous (a/Twice, b/Twice); use the path"},
    {"BrokenMaterial", R"([{"type": "MeshRenderer", "material": "materials/Bad"}])",
     "materials/Bad.json: /colour: ", "unknown field: Material has no field \"colour\""},
    {"ControllerWithoutPoses", R"([{"type": "Animator", "controller": "anim/NoPoses"}])",
     "tests/Probe.json: /components/0/controller: ", "names no pose library"},
    {"NegativeMass", R"([{"type": "Rigidbody", "mass": -1}])",
     "tests/Probe.json: /components/0/mass: ", "expected a number above 0, got -1"},
    {"UnknownConstraint", R"([{"type": "Rigidbody", "constraints": ["FreezeUp"]}])",
     "tests/Probe.json: /components/0/constraints: ", "unknown constraint \"FreezeUp\""},
    {"CapsuleAxis", R"([{"type": "BoxCollider"}, {"type": "CapsuleCollider", "direction": 3}])",
     "tests/Probe.json: /components/1/direction: ", "expected a number from 0 to 2, got 3"},
    {"FillAmount", R"([{"type": "Image", "fillAmount": 1.5}])",
     "tests/Probe.json: /components/0/fillAmount: ", "expected a number from 0 to 1, got 1.5"},
    {"FontSize", R"([{"type": "Text", "fontSize": 0}])",
     "tests/Probe.json: /components/0/fontSize: ", "expected a number of at least 1, got 0"},
    {"ImageTypeIsNotType", R"([{"type": "Image", "imageType": "Stretched"}])",
     "tests/Probe.json: /components/0/imageType: ", "unknown value name \"Stretched\""},
};

// gtest finds this overload by argument type and prints the label in place of the struct's raw
// bytes.
void PrintTo(const BadCase& s, std::ostream* os) { *os << s.label; }

// A content folder of broken assets, made the root while it lives.
class BadReferenceTest : public BindingsTest, public ::testing::WithParamInterface<BadCase> {
protected:
    BadReferenceTest() {
        // mkdtemp replaces the six trailing X characters in place, so the pattern has to be a
        // writable string. The result becomes the root only if the folder was created.
        std::string pattern = (std::filesystem::temp_directory_path() / "ragrail-bindings-XXXXXX").string();
        if (mkdtemp(pattern.data())) root_ = pattern;
        // Starts like a WAV file, but what follows holds no sound, so the clip is found and then
        // fails to read.
        Write("audio/Broken.wav", "RIFF....WAVEjunk");
        Write("audio/Empty.wav", "");
        // The same bare name in two folders is what makes "Twice" ambiguous. The files can stay
        // empty, because that row expects the lookup itself to fail.
        Write("a/Twice.wav", "");
        Write("b/Twice.wav", "");
        Write("materials/Bad.json", R"({"type": "Material", "colour": [1, 0, 0]})");
        Write("anim/NoPoses.json", R"({"type": "AnimatorController", "name": "NoPoses", "layers": []})");
        // Overrides the shipped root chosen by the base constructor, once all the files are in
        // place.
        Resources::SetContentRoot(root_);
    }
    // Runs before the base destructor, which then moves the content root away from the deleted
    // folder. With the error_code overload a failed removal is reported there instead of thrown
    // from a destructor.
    ~BadReferenceTest() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // An output stream does not create folders, so the parents are made first. The temporary
    // stream closes at the end of the statement, which puts the text on disk before the next step.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }

    std::filesystem::path root_;
};

TEST_P(BadReferenceTest, GivesOneErrorNamingTheFileAndThePlace) {
    LogCapture log;
    EXPECT_EQ(Build(R"({"name": "Probe", "components": )" + std::string(GetParam().components) + "}"), nullptr);
    const auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors.back());
    // Searching backward from position 0 can match only at the very start, so this is a prefix
    // test. The next check accepts its text anywhere in the line.
    EXPECT_EQ(errors[0].rfind(GetParam().where, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().what), std::string::npos) << errors[0];
    EXPECT_TRUE(h.world().Roots().empty()) << "nothing is built from a broken template";
}

INSTANTIATE_TEST_SUITE_P(Content, BadReferenceTest, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.label); });

// Runs on the shipped folder, not the broken one. A missing mesh gives an empty handle, while a
// missing sound gives a clip of zero length. No template is involved, so the lines start with
// "content: " where the cases above have a file and a pointer.
TEST_F(BindingsTest, AssetsAskedForInCodeLogOneLineAndGiveNoneOrSilence) {
    LogCapture log;
    EXPECT_FALSE(Resources::LoadAsset<Mesh>("Teapot"));
    auto silence = Resources::LoadAsset<AudioClip>("audio/Silence");
    const auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "content: missing asset: no mesh named \"Teapot\" (the built-in meshes are Cube, Sphere, Capsule, "
              "Cylinder, Plane, Quad, Face)");
    EXPECT_EQ(errors[1],
              "content: missing asset: no sound named \"audio/Silence\" (a .wav file under the content folder); "
              "it plays as silence");
    ASSERT_TRUE(silence);
    EXPECT_EQ(silence->length(), 0.f);
}

struct SilentClipCase {
    const char* label;
    const char* clip;
    const char* what;  // in the one error line
};

// Borrows the broken folder under a suite name of its own, so that its test runs once and not once
// for each row of kBad. Tests on it must not call GetParam, as they are given no parameter.
class SilentClipTest : public BadReferenceTest {};

// A clip that is missing or cannot be read costs one line; the template still builds and the
// source plays nothing.
TEST_F(SilentClipTest, AClipThatCannotBeReadBuildsAndPlaysAsSilence) {
    for (const SilentClipCase& c : {SilentClipCase{"missing", "audio/Nope", "no sound named \"audio/Nope\""},
                                    SilentClipCase{"garbage", "audio/Broken", "audio/Broken.wav: "},
                                    SilentClipCase{"empty", "audio/Empty", "audio/Empty.wav: "}}) {
        // A new capture for each clip, so that every round counts only its own errors.
        LogCapture log;
        // The second argument gives each case a template name and path of its own, such as
        // tests/Probemissing.json, while the object in the text stays "Probe".
        GameObject* built = Build(
            R"({"name": "Probe", "components": [{"type": "AudioSource", "clip": ")" + std::string(c.clip) + "\"}]}",
            std::string("Probe") + c.label);
        const auto errors = log.Lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.label;
        EXPECT_NE(errors[0].find(c.what), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("plays as silence"), std::string::npos) << errors[0];
        ASSERT_NE(built, nullptr) << c.label;
        AudioSource* source = built->GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        // The source must hold a real clip of zero length, not a null one, so code that reads the
        // clip or calls Play needs no special case.
        ASSERT_TRUE(source->clip);
        EXPECT_EQ(source->clip->length(), 0.f);
        source->Play();
    }
}

}  // namespace
