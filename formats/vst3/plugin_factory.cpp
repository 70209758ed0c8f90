/*
 * Tells the host which plug-in class the module holds and creates instances of it. The host reads
 * the factory and class descriptions, in whichever of the three class formats it knows, then
 * passes the class id back to createInstance. One static factory object serves all callers and
 * keeps no state between calls.
 */
#include "formats/vst3/plugin_factory.h"

#include "formats/vst3/interface/vst3_audio.h"
#include "formats/vst3/interface/vst3_edit.h"
#include "formats/vst3/vst3_effect.h"
#include "formats/vst3/vst3_strings.h"
#include "vst3_facts.h"

using namespace vst3;

namespace {

class Factory final : public IPluginFactory3 {
public:
    // The factory interfaces extend one another in a single line, so one pointer serves for all
    // four ids. No reference is added, as none are counted.
    tresult VST3_CALL queryInterface(const TUID iid, void** object) override {
        if (!object) return kInvalidArgument;
        if (sameUid(iid, kFUnknownIid) || sameUid(iid, kIPluginFactoryIid) ||
            sameUid(iid, kIPluginFactory2Iid) || sameUid(iid, kIPluginFactory3Iid)) {
            *object = this;
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }
    // The factory has static storage and must never be deleted, so the count is a constant and
    // unbalanced calls do no harm.
    uint32 VST3_CALL addRef() override { return 1; }
    uint32 VST3_CALL release() override { return 1; }

    tresult VST3_CALL getFactoryInfo(PFactoryInfo* info) override {
        if (!info) return kInvalidArgument;
        copyToField(info->vendor, sizeof info->vendor, vst3facts::kVendor);
        copyToField(info->url, sizeof info->url, vst3facts::kUrl);
        copyToField(info->email, sizeof info->email, vst3facts::kEmail);
        info->flags = PFactoryInfo::kUnicode;
        return kResultOk;
    }
    int32 VST3_CALL countClasses() override { return 1; }
    tresult VST3_CALL getClassInfo(int32 index, PClassInfo* info) override {
        if (index != 0 || !info) return kInvalidArgument;
        *info = PClassInfo{};
        // The id is 16 raw bytes that may include zeros, so it is copied as memory, not as a
        // string.
        std::memcpy(info->cid, vornakClassId().bytes, sizeof info->cid);
        info->cardinality = kManyInstances;
        copyToField(info->category, sizeof info->category, kAudioEffectClass);
        copyToField(info->name, sizeof info->name, vst3facts::kClassName);
        return kResultOk;
    }
    // Must give the same id, category and name as getClassInfo, since a host may read either for
    // the same class.
    tresult VST3_CALL getClassInfo2(int32 index, PClassInfo2* info) override {
        if (index != 0 || !info) return kInvalidArgument;
        *info = PClassInfo2{};
        std::memcpy(info->cid, vornakClassId().bytes, sizeof info->cid);
        info->cardinality = kManyInstances;
        copyToField(info->category, sizeof info->category, kAudioEffectClass);
        copyToField(info->name, sizeof info->name, vst3facts::kClassName);
        info->classFlags = 0;  // not distributable: one object is both sides
        copyToField(info->subCategories, sizeof info->subCategories, vst3facts::kSubCategories);
        copyToField(info->vendor, sizeof info->vendor, vst3facts::kVendor);
        copyToField(info->version, sizeof info->version, vst3facts::kVersion);
        copyToField(info->sdkVersion, sizeof info->sdkVersion, vst3facts::kSdkVersion);
        return kResultOk;
    }
    tresult VST3_CALL getClassInfoUnicode(int32 index, PClassInfoW* info) override {
        if (index != 0 || !info) return kInvalidArgument;
        *info = PClassInfoW{};
        std::memcpy(info->cid, vornakClassId().bytes, sizeof info->cid);
        info->cardinality = kManyInstances;
        copyToField(info->category, sizeof info->category, kAudioEffectClass);
        // 64 counts UTF-16 characters, not bytes as sizeof does for the 8-bit fields. Category and
        // subcategories stay 8-bit even in this format.
        copyToString16(info->name, 64, vst3facts::kClassName);
        info->classFlags = 0;
        copyToField(info->subCategories, sizeof info->subCategories, vst3facts::kSubCategories);
        copyToString16(info->vendor, 64, vst3facts::kVendor);
        copyToString16(info->version, 64, vst3facts::kVersion);
        copyToString16(info->sdkVersion, 64, vst3facts::kSdkVersion);
        return kResultOk;
    }
    tresult VST3_CALL setHostContext(FUnknown*) override { return kResultOk; }

    tresult VST3_CALL createInstance(FIDString cid, FIDString iid, void** object) override {
        if (!object) return kInvalidArgument;
        *object = nullptr;
        if (!sameUid(cid, vornakClassId())) return kNoInterface;
        // The new effect starts with one reference, held here. A successful query makes it two and
        // the release leaves one for the host; after a refused query the release drops the last
        // one and the effect is gone.
        auto* effect = new Vst3Effect();
        tresult result = effect->queryInterface(iid, object);
        effect->release();  // the answer holds the one reference, if any
        return result;
    }
};

Factory factory;

}  // namespace

// Hosts store this id in saved projects to find the plug-in again, so the words and their order
// must not change.
Uid vornakClassId() {
    return makeUid(vst3facts::kClassIdWords[0], vst3facts::kClassIdWords[1],
                   vst3facts::kClassIdWords[2], vst3facts::kClassIdWords[3]);
}

IPluginFactory3* vornakFactory() {
    return &factory;
}
