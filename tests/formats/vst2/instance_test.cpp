// The entry point and the instance as a host meets it through AEffect.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fake_host.h"
#include "formats/vst2/plugin_entry.h"
#include "recording_editor.h"
#include "tests/support/can_do_cases.h"

namespace {

// Goes through the function pointer in the C record, the route a host takes; tests that hold the
// C++ instance call its dispatcher member directly.
VstIntPtr dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                   void* ptr = nullptr, float opt = 0.0f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

TEST(Entry, ANonVstHostGetsNoInstance) {
    FakeHost::reset();
    // Has to follow reset, which puts kVstVersion back. A version answer of 0 marks the caller as
    // no VST host.
    FakeHost::versionAnswer = 0;
    EXPECT_EQ(pluginMain(fakeHostCallback), nullptr);
    // One recorded call means the refusal came before any instance was built: the constructor
    // would have added its own audioMasterWantMidi call.
    ASSERT_EQ(FakeHost::calls.size(), 1u);
    EXPECT_EQ(FakeHost::calls[0].opcode, audioMasterVersion);
    EXPECT_EQ(pluginMain(nullptr), nullptr);
}

TEST(Entry, AVstHostGetsTheRecordOfOneInstance) {
    FakeHost::reset();
    AEffect* effect = pluginMain(fakeHostCallback);
    ASSERT_NE(effect, nullptr);
    // The version query has to come first, ahead of whatever the constructor asks of the host.
    EXPECT_EQ(FakeHost::calls.front().opcode, audioMasterVersion);
    EXPECT_EQ(FakeHost::calls.front().index, 0);
    EXPECT_EQ(FakeHost::calls.front().value, 0);

    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_EQ(effect->numPrograms, 100);
    EXPECT_EQ(effect->numParams, 12);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_EQ(effect->flags, effFlagsHasEditor | effFlagsCanReplacing);
    EXPECT_EQ(effect->initialDelay, 0);
    EXPECT_EQ(effect->ioRatio, 1.0f);
    EXPECT_EQ(effect->uniqueID, 0x56524E4B);
    EXPECT_EQ(effect->version, 1);
    EXPECT_NE(effect->processReplacing, nullptr);
    // Exact comparison works because the expected value is the same float literal, 0.015f, and
    // nothing has set the parameter since construction.
    EXPECT_EQ(effect->getParameter(effect, kParamFiltType), 0.015f);

    EXPECT_EQ(dispatch(effect, effGetPlugCategory), kPlugCategEffect);
    EXPECT_EQ(dispatch(effect, effGetVendorVersion), 1000);
    EXPECT_EQ(dispatch(effect, effGetVstVersion), 2400);
    EXPECT_EQ(dispatch(effect, effGetTailSize), 0);
    EXPECT_EQ(dispatch(effect, effCanBeAutomated, 4), 1);
    // Must stay the last use of effect: effClose destroys the instance, and the record goes with
    // it.
    EXPECT_EQ(dispatch(effect, effClose), 1);
}

TEST(Instance, NamesTheProductAndItsVendor) {
    auto fx = makeEffect();
    char name[kVstMaxEffectNameLen];
    EXPECT_EQ(fx->dispatcher(effGetEffectName, 0, 0, name, 0.0f), 1);
    EXPECT_STREQ(name, "Vornak");
    char product[kVstMaxProductStrLen];
    EXPECT_EQ(fx->dispatcher(effGetProductString, 0, 0, product, 0.0f), 1);
    EXPECT_STREQ(product, "Vornak");
    char vendor[kVstMaxVendorStrLen];
    std::memset(vendor, 0, sizeof vendor);
    EXPECT_EQ(fx->dispatcher(effGetVendorString, 0, 0, vendor, 0.0f), 1);
    // The vendor text itself is left open; it has to be non-empty and end inside the buffer, so
    // its length is at most kVstMaxVendorStrLen - 1.
    EXPECT_GT(std::strlen(vendor), 0u);
    EXPECT_LT(std::strlen(vendor), sizeof vendor);
    EXPECT_EQ(fx->dispatcher(effGetVendorString, 0, 0, nullptr, 0.0f), 0);
}

TEST(Instance, CanDoComparesExactly) {
    auto fx = makeEffect();
    for (const vornaktest::CanDoCase& c : vornaktest::kCanDoCases) {
        // The dispatcher takes a non-const pointer, so each query is copied into a string whose
        // data can be passed without a cast.
        std::string text = c.text;
        EXPECT_EQ(fx->dispatcher(effCanDo, 0, 0, text.data(), 0.0f), c.answer)
            << '"' << c.text << '"';
    }
}

TEST(Instance, ResumeAnnouncesMidiInterest) {
    auto fx = makeEffect();
    // Once from the constructor.
    ASSERT_EQ(FakeHost::count(audioMasterWantMidi), 1);
    for (const HostCall& call : FakeHost::calls)
        if (call.opcode == audioMasterWantMidi) {
            EXPECT_EQ(call.value, 1);
        }

    // Drops the constructor's calls, so the checks below see the two switches alone. Value 0
    // suspends and must leave the host uncalled; value 1 resumes and must announce MIDI interest
    // exactly once.
    FakeHost::calls.clear();
    fx->dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
    EXPECT_TRUE(FakeHost::calls.empty());
    fx->dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
    ASSERT_EQ(FakeHost::calls.size(), 1u);
    EXPECT_EQ(FakeHost::calls[0].opcode, audioMasterWantMidi);
    EXPECT_EQ(FakeHost::calls[0].value, 1);
}

TEST(Instance, SuspendAndResumeKeepTheProcessingState) {
    auto fx = makeEffect();
    float left[100] = {}, right[100] = {};
    float* in[2] = {left, right};
    // The same arrays serve as input and output, so the block is processed in place. It runs
    // before the values are saved, so they come from a driver that has already worked.
    fx->processReplacing(in, in, 100);
    float countdown = fx->engine().driver().tickCountdown;
    float cutoff = fx->engine().driver().smoothedCutoff.load();
    fx->dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
    fx->dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
    // Exact equality is right here: no audio runs between saving and comparing, so any difference
    // would come from the suspend or resume itself.
    EXPECT_EQ(fx->engine().driver().tickCountdown, countdown);
    EXPECT_EQ(fx->engine().driver().smoothedCutoff.load(), cutoff);
}

TEST(Instance, CloseReleasesTheInstanceWithItsEditor) {
    FakeHost::reset();
    AEffect* effect = pluginMain(fakeHostCallback);
    ASSERT_NE(effect, nullptr);
    // The object field leads from the C record back to the C++ instance, which the test needs in
    // order to swap the editor.
    auto* fx = static_cast<MxAudio*>(effect->object);
    bool editorDeleted = false;
    delete fx->getEditor();  // the instance's own editor makes way
    // The instance takes over the new editor, so the test must not delete it. The flag is a local
    // of the test and outlives both, so it can still be read after effClose.
    fx->setEditor(new RecordingEditor(fx, &editorDeleted));
    EXPECT_EQ(effect->flags, effFlagsCanReplacing | effFlagsHasEditor);
    EXPECT_EQ(dispatch(effect, effClose), 1);
    EXPECT_TRUE(editorDeleted);
}

TEST(Instance, SampleRateAndBlockSizeAreOnlyStored) {
    auto fx = makeEffect();
    FakeHost::calls.clear();
    // The sample rate travels in the float argument and the block size in the value argument.
    // Neither may cause a call to the host, which is why the constructor's calls are cleared
    // first.
    fx->dispatcher(effSetSampleRate, 0, 0, nullptr, 96000.0f);
    fx->dispatcher(effSetBlockSize, 0, 256, nullptr, 0.0f);
    EXPECT_EQ(fx->getSampleRate(), 96000.0f);
    EXPECT_EQ(fx->getBlockSize(), 256);
    EXPECT_TRUE(FakeHost::calls.empty());
}

}  // namespace
