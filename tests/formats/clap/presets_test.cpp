// The factory programs as CLAP presets: what the preset-discovery factory
// tells an indexer, and preset-load selecting a program as a VST 2.4 host's
// program selection does, the host reading the new values by a rescan.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/factory_bank.h"
#include "formats/clap/clap_effect.h"
#include "formats/clap/clap_parameters.h"
#include "formats/clap/clap_preset_discovery.h"
#include "tests/formats/clap/clap_test_host.h"

namespace {

// An indexer that keeps the declared locations, and a receiver that keeps
// each preset's name, key and plug-in ids, answering false to beginPreset
// once it holds stopAfter presets.
struct TestIndexer {
    // The callbacks are lambdas without captures, as plain function pointers require, so they find
    // their object through indexerData. That pointer is fixed here: a copied or moved TestIndexer
    // would still record into the first one.
    TestIndexer() {
        record.clapVersion = clap::kVersion;
        record.name = "test indexer";
        record.indexerData = this;
        record.declareFiletype = [](const clap::PresetDiscoveryIndexer*,
                                    const clap::PresetDiscoveryFiletype*) { return true; };
        record.declareLocation = [](const clap::PresetDiscoveryIndexer* indexer,
                                    const clap::PresetDiscoveryLocation* location) {
            // This copies the struct but not the texts it points to, so name and location should
            // be read before the provider is destroyed.
            static_cast<TestIndexer*>(indexer->indexerData)->locations.push_back(*location);
            return true;
        };
        record.declareSoundpack = [](const clap::PresetDiscoveryIndexer*,
                                     const clap::PresetDiscoverySoundpack*) { return true; };
        record.getExtension = [](const clap::PresetDiscoveryIndexer*, const char*) -> const void* {
            return nullptr;
        };
    }
    // Value-initialised before the constructor body runs, so a field the body doesn't set stays
    // null or zero.
    clap::PresetDiscoveryIndexer record{};
    std::vector<clap::PresetDiscoveryLocation> locations;
};

// Owns copies of the texts, which stay readable whatever the provider does with its buffers after
// the callback.
struct Found {
    std::string name, key, plugins;
};

struct TestReceiver {
    explicit TestReceiver(size_t stop = 1000) : stopAfter(stop) {
        record.receiverData = this;
        record.onError = [](const clap::PresetDiscoveryMetadataReceiver*, int32_t, const char*) {};
        record.beginPreset = [](const clap::PresetDiscoveryMetadataReceiver* r, const char* name,
                                const char* key) {
            TestReceiver& self = *static_cast<TestReceiver*>(r->receiverData);
            // The test comes before the push: with stopAfter 3, calls one to three see sizes 0, 1
            // and 2 and are kept, the fourth sees 3 and is refused.
            if (self.presets.size() >= self.stopAfter) return false;
            self.presets.push_back({name, key, ""});
            return true;
        };
        record.addPluginId = [](const clap::PresetDiscoveryMetadataReceiver* r,
                                const clap::UniversalPluginId* id) {
            // The id goes to the preset begun last, so beginPreset must have accepted one first:
            // back() on an empty vector is undefined. Each id is appended as "abi:id " with a
            // closing space, which makes a second id on the same preset visible in the text.
            static_cast<TestReceiver*>(r->receiverData)->presets.back().plugins +=
                std::string(id->abi) + ":" + id->id + " ";
        };
        // The provider may call any of the others; each is present.
        record.setSoundpackId = [](const clap::PresetDiscoveryMetadataReceiver*, const char*) {};
        record.setFlags = [](const clap::PresetDiscoveryMetadataReceiver*, uint32_t) {};
        record.addCreator = [](const clap::PresetDiscoveryMetadataReceiver*, const char*) {};
        record.setDescription = [](const clap::PresetDiscoveryMetadataReceiver*, const char*) {};
        record.setTimestamps = [](const clap::PresetDiscoveryMetadataReceiver*, clap::Timestamp,
                                  clap::Timestamp) {};
        record.addFeature = [](const clap::PresetDiscoveryMetadataReceiver*, const char*) {};
        record.addExtraInfo = [](const clap::PresetDiscoveryMetadataReceiver*, const char*,
                                 const char*) {};
    }
    clap::PresetDiscoveryMetadataReceiver record{};
    size_t stopAfter;
    std::vector<Found> presets;
};

// Opens the entry and fetches the factory afresh for each test. A failed ASSERT in SetUp keeps the
// test body from running, so the tests use factory without a null check.
class ClapPresetDiscovery : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(clapface::entryInit("test"));
        factory = static_cast<const clap::PresetDiscoveryFactory*>(
            clapface::entryGetFactory(clap::kPresetDiscoveryFactoryId));
        ASSERT_NE(factory, nullptr);
    }
    void TearDown() override { clapface::entryDeinit(); }

    // Hands the provider a pointer to the fixture's own indexer, which outlives the test body. A
    // provider that is returned has to be given back through its destroy.
    const clap::PresetDiscoveryProvider* create(const char* id) {
        return factory->create(factory, &indexer.record, id);
    }

    const clap::PresetDiscoveryFactory* factory = nullptr;
    TestIndexer indexer;
};

TEST_F(ClapPresetDiscovery, OneProviderUnderBothFactoryIds) {
    // Comparing pointers shows that both ids lead to the same table, so the remaining tests need
    // only one of them.
    EXPECT_EQ(clapface::entryGetFactory(clap::kPresetDiscoveryFactoryIdDraft), factory);
    ASSERT_EQ(factory->count(factory), 1u);
    const clap::PresetDiscoveryProviderDescriptor* descriptor = factory->getDescriptor(factory, 0);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_TRUE(clap::versionIsCompatible(descriptor->clapVersion));
    // rfind with position 0 can match only at the start, so a result of 0 means the provider's id
    // begins with the plug-in's id; otherwise it is npos.
    EXPECT_EQ(std::string(descriptor->id).rfind(clapface::vornakDescriptor().id, 0), 0u);
    EXPECT_EQ(factory->getDescriptor(factory, 1), nullptr);
    // An unknown id, a null id and a null indexer each yield null, so there is nothing to destroy
    // afterwards.
    EXPECT_EQ(create("com.other.provider"), nullptr);
    EXPECT_EQ(create(nullptr), nullptr);
    EXPECT_EQ(factory->create(factory, nullptr, descriptor->id), nullptr);
}

TEST_F(ClapPresetDiscovery, ListsTheHundredFactoryProgramsInsideThePlugin) {
    const clap::PresetDiscoveryProvider* provider = create(factory->getDescriptor(factory, 0)->id);
    ASSERT_NE(provider, nullptr);
    // The indexer hears of nothing before init.
    EXPECT_TRUE(indexer.locations.empty());
    ASSERT_TRUE(provider->init(provider));
    ASSERT_EQ(indexer.locations.size(), 1u);
    const clap::PresetDiscoveryLocation& location = indexer.locations[0];
    EXPECT_EQ(location.kind, (uint32_t)clap::kPresetLocationPlugin);
    EXPECT_EQ(location.location, nullptr);
    EXPECT_EQ(location.flags, (uint32_t)clap::kPresetIsFactoryContent);
    EXPECT_NE(location.name, nullptr);

    TestReceiver receiver;
    ASSERT_TRUE(
        provider->getMetadata(provider, clap::kPresetLocationPlugin, nullptr, &receiver.record));
    // ASSERT rather than EXPECT, because the loop below indexes presets by program number and
    // would run past a shorter list.
    ASSERT_EQ(receiver.presets.size(), (size_t)kProgramCount);
    // Built in the form addPluginId records, closing space included. Equality therefore also
    // proves that each preset names exactly one plug-in.
    const std::string ourId = std::string("clap:") + clapface::vornakDescriptor().id + " ";
    for (int program = 0; program < kProgramCount; ++program) {
        const Found& found = receiver.presets[(size_t)program];
        EXPECT_EQ(found.name, std::string(factoryBank[program].name)) << program;
        EXPECT_EQ(found.key, std::to_string(program));
        // The listed key must lead back to its own program, since a host passes that same text to
        // preset-load.
        EXPECT_EQ(clapface::programOfLoadKey(found.key.c_str()), program);
        EXPECT_EQ(found.plugins, ourId);
    }
    // The loop compares the listing with the bank itself; this literal also catches a bank whose
    // order has changed.
    EXPECT_EQ(receiver.presets[3].name, "LP Moog");

    // A receiver that has enough stops the listing; other locations hold
    // nothing.
    TestReceiver three(3);
    // Stopping early is the receiver's choice and not an error, so getMetadata still answers true.
    EXPECT_TRUE(
        provider->getMetadata(provider, clap::kPresetLocationPlugin, nullptr, &three.record));
    EXPECT_EQ(three.presets.size(), 3u);
    TestReceiver none;
    EXPECT_FALSE(provider->getMetadata(provider, clap::kPresetLocationFile, "/tmp", &none.record));
    EXPECT_FALSE(provider->getMetadata(provider, clap::kPresetLocationPlugin, "x", &none.record));
    EXPECT_FALSE(provider->getMetadata(provider, clap::kPresetLocationPlugin, nullptr, nullptr));
    EXPECT_TRUE(none.presets.empty());
    EXPECT_EQ(provider->getExtension(provider, "clap.anything"), nullptr);
    provider->destroy(provider);
}

TEST(ClapPresetKeys, OnlyTheKeysDiscoveryWritesNameAProgram) {
    for (int program : {0, 7, 10, 99}) {
        char key[4];
        clapface::programLoadKey(program, key);
        EXPECT_EQ(clapface::programOfLoadKey(key), program) << key;
    }
    // One program has one spelling: plain decimal digits without sign, space, leading zero or
    // tail. A lenient parser such as atoi would read "03", "+3", " 3" and "3x" all as 3.
    for (const char* key : {"", "100", "03", "00", "-1", "+3", "3x", "3 ", " 3", "999", "1e1"})
        EXPECT_EQ(clapface::programOfLoadKey(key), -1) << "'" << key << "'";
    EXPECT_EQ(clapface::programOfLoadKey(nullptr), -1);
}

class ClapPresetLoad : public ClapPluginTest {
protected:
    void SetUp() override {
        ClapPluginTest::SetUp();
        presetLoad = static_cast<const clap::PluginPresetLoad*>(
            plugin->getExtension(plugin, clap::kExtPresetLoad));
        ASSERT_NE(presetLoad, nullptr);
    }
    // Reaches behind the CLAP interface to the plug-in's engine, so a test can compare what is
    // stored with what the host is shown.
    clapface::ClapEffect& effect() { return *clapface::ClapEffect::from(plugin); }

    const clap::PluginPresetLoad* presetLoad = nullptr;
};

TEST_F(ClapPresetLoad, SelectsTheProgramAsAVst2HostsSelectionDoes) {
    EXPECT_EQ(plugin->getExtension(plugin, clap::kExtPresetLoadDraft), presetLoad);
    startStreaming();
    // A program changed before the load: selection takes the record as it
    // is now, as the VST 2.4 face's does.
    Engine reference;
    // The same edit goes into the plug-in's engine and into the reference. A load that took
    // program 3 from the factory bank instead of the edited record would differ from the reference
    // in Drive.
    effect().engine().program(3).setValue(kParamDrive, 0.25f);
    reference.program(3).setValue(kParamDrive, 0.25f);
    reference.selectProgram(3);

    // Taken after the set-up, so that only rescans caused by the load count.
    const int rescans = host.rescans;
    ASSERT_TRUE(presetLoad->fromLocation(plugin, clap::kPresetLocationPlugin, nullptr, "3"));
    EXPECT_EQ(effect().engine().currentProgram(), 3);
    for (int i = 0; i < kParamCount; ++i)
        EXPECT_EQ(effect().engine().param(i), reference.param(i)) << i;
    for (clap::Id id = 0; id < (clap::Id)kParamCount; ++id)
        EXPECT_EQ(value(id), clapface::clapValueOf(id, reference.param((int)id))) << id;
    // The host reads every value again and records none as automation: no
    // value events wait for the next flush.
    EXPECT_GT(host.rescans, rescans);
    EXPECT_GE(host.dirty, 1);
    params->flush(plugin, nullptr, out.list());
    EXPECT_TRUE(reportedValues().empty());
    EXPECT_EQ(host.presetErrors, 0);
    // The plug-in's own report is for what it loads by itself.
    EXPECT_TRUE(host.loadedKeys.empty());
}

TEST_F(ClapPresetLoad, AnythingElseChangesNothingAndTellsTheHost) {
    struct Request {
        uint32_t kind;
        const char* location;
        const char* key;
    };
    // The first four rows have the right location and a bad key. In the others the location is
    // refused, even where the key "3" would be good by itself.
    const Request requests[] = {
        {clap::kPresetLocationPlugin, nullptr, "100"},
        {clap::kPresetLocationPlugin, nullptr, "03"},
        {clap::kPresetLocationPlugin, nullptr, ""},
        {clap::kPresetLocationPlugin, nullptr, nullptr},
        {clap::kPresetLocationPlugin, "/presets", "3"},
        {clap::kPresetLocationFile, "/presets/3.fxp", "3"},
        {clap::kPresetLocationFile, nullptr, nullptr},
        {7, nullptr, "3"},
    };
    // Marks the current values: the program number staying at 0 wouldn't show that a refused
    // request had touched a parameter.
    effect().engine().setParameter(kParamCutoff, 0.125f);
    for (const Request& request : requests) {
        SCOPED_TRACE(request.key ? request.key : "(null key)");
        const int errors = host.presetErrors;
        EXPECT_FALSE(presetLoad->fromLocation(plugin, request.kind, request.location, request.key));
        EXPECT_EQ(host.presetErrors, errors + 1);
        EXPECT_EQ(effect().engine().currentProgram(), 0);
        EXPECT_EQ(effect().engine().param(kParamCutoff), 0.125f);
    }
}

TEST_F(ClapPresetLoad, AMidiProgramChangeIsReportedAsTheLoadedPreset) {
    startStreaming();
    std::vector<float> left(64, 0.1f), right(64, 0.1f);
    ClapInputEvents events;
    // Status 0xC0 is a program change on the first channel; its data byte 42 selects program 42,
    // reported below as key "42".
    events.addMidi(0, 0xC0, 42, 0);
    ASSERT_EQ(processBlock(left, right, events), clap::kProcessContinue);
    EXPECT_TRUE(host.loadedKeys.empty());  // not from the audio thread
    plugin->onMainThread(plugin);
    EXPECT_EQ(host.loadedKeys, std::vector<std::string>{"42"});
    // The host calls back only when asked to.
    plugin->onMainThread(plugin);
    // The first call used up the pending report, so a second one adds no duplicate.
    EXPECT_EQ(host.loadedKeys.size(), 1u);
}

// The main thread loads presets while the audio thread processes with
// controllers and value events, as the interface allows (the tsan stage
// runs it under ThreadSanitizer).
TEST_F(ClapPresetLoad, ThreadsLoadingAndProcessing) {
    startStreaming();
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> left(64, 0.1f), right(64, -0.1f);
        // The block limit ends the thread by itself if the loads take longer; done ends it sooner
        // once they are finished.
        for (int block = 0; block < 400 && !done.load(); ++block) {
            ClapInputEvents events;
            // The remainder keeps the data byte within 0 to 127, and the one below keeps the value
            // within 0.0 to 0.9.
            events.addMidi(0, 0xB0, 74, (uint8_t)(block % 128));
            events.addParamValue(10, kParamReso, (block % 10) / 10.0);
            processBlock(left, right, events);
        }
    });
    for (int load = 0; load < 200; ++load) {
        char key[4];
        clapface::programLoadKey(load % kProgramCount, key);
        EXPECT_TRUE(presetLoad->fromLocation(plugin, clap::kPresetLocationPlugin, nullptr, key));
        double shown = -1;
        EXPECT_TRUE(params->getValue(plugin, kParamCutoff, &shown));
        // Only the range can be checked: controller 74 moves Cutoff on the other thread, so the
        // value may already differ from the loaded program's.
        EXPECT_TRUE(shown >= 0.0 && shown <= 1.0);
    }
    done.store(true);
    audio.join();
    // Read after the join, when nothing else touches the engine. The audio thread sent no program
    // change, so the last load decides: with 100 programs, 199 % 100 gives 99.
    EXPECT_EQ(effect().engine().currentProgram(), 199 % kProgramCount);
}

}  // namespace
