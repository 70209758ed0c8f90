// What a VST3 host hands a plug-in: the parameter changes of a block, a
// memory stream for states, the component handler that hears the editor's
// gestures, and the host application. Storage is reserved up front; a
// block's changes are cleared, not freed, between blocks.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "formats/vst3/interface/vst3_edit.h"

// Objects of the host that live as long as the host: reference counts are
// kept but never delete.
template <typename Interface>
class HostObject : public Interface {
public:
    vst3::uint32 VST3_CALL addRef() override { return ++references; }
    vst3::uint32 VST3_CALL release() override { return --references; }

protected:
    std::atomic<vst3::uint32> references{1};
};

class HostParamValueQueue final : public HostObject<vst3::IParamValueQueue> {
public:
    explicit HostParamValueQueue(vst3::ParamID parameter = 0) : id(parameter) {
        points.reserve(64);
    }
    vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** object) override;
    vst3::ParamID VST3_CALL getParameterId() override { return id; }
    vst3::int32 VST3_CALL getPointCount() override { return (vst3::int32)points.size(); }
    vst3::tresult VST3_CALL getPoint(vst3::int32 index, vst3::int32& sampleOffset,
                                     vst3::ParamValue& value) override;
    vst3::tresult VST3_CALL addPoint(vst3::int32 sampleOffset, vst3::ParamValue value,
                                     vst3::int32& index) override;

    void reset(vst3::ParamID parameter) {
        id = parameter;
        points.clear();
    }

private:
    struct Point {
        vst3::int32 offset;
        vst3::ParamValue value;
    };
    vst3::ParamID id;
    std::vector<Point> points;
};

class HostParameterChanges final : public HostObject<vst3::IParameterChanges> {
public:
    HostParameterChanges() { queues.reserve(64); }
    vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** object) override;
    vst3::int32 VST3_CALL getParameterCount() override { return used; }
    vst3::IParamValueQueue* VST3_CALL getParameterData(vst3::int32 index) override;
    vst3::IParamValueQueue* VST3_CALL addParameterData(const vst3::ParamID& id,
                                                       vst3::int32& index) override;

    // A point for id (its queue made when it has none yet).
    void add(vst3::ParamID id, vst3::int32 offset, vst3::ParamValue value);
    void clear() { used = 0; }

private:
    std::vector<std::unique_ptr<HostParamValueQueue>> queues;
    vst3::int32 used = 0;
};

class MemoryStream final : public HostObject<vst3::IBStream> {
public:
    vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** object) override;
    vst3::tresult VST3_CALL read(void* buffer, vst3::int32 numBytes,
                                 vst3::int32* numBytesRead) override;
    vst3::tresult VST3_CALL write(void* buffer, vst3::int32 numBytes,
                                  vst3::int32* numBytesWritten) override;
    vst3::tresult VST3_CALL seek(vst3::int64 position, vst3::int32 mode,
                                 vst3::int64* result) override;
    vst3::tresult VST3_CALL tell(vst3::int64* position) override;

    std::vector<uint8_t> bytes;
    size_t cursor = 0;
};

// Records the plug-in's edit calls in order ("begin 1", "perform 1 0.5",
// "end 1", "restart 4").
class RecordingComponentHandler final : public HostObject<vst3::IComponentHandler> {
public:
    vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** object) override;
    vst3::tresult VST3_CALL beginEdit(vst3::ParamID id) override;
    vst3::tresult VST3_CALL performEdit(vst3::ParamID id, vst3::ParamValue value) override;
    vst3::tresult VST3_CALL endEdit(vst3::ParamID id) override;
    vst3::tresult VST3_CALL restartComponent(vst3::int32 flags) override;

    std::vector<std::string> calls;
};

class HostApplication final : public HostObject<vst3::IHostApplication> {
public:
    explicit HostApplication(std::string hostName) : name(std::move(hostName)) {}
    vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** object) override;
    vst3::tresult VST3_CALL getName(vst3::String128 text) override;
    vst3::tresult VST3_CALL createInstance(vst3::TUID, vst3::TUID, void** object) override {
        if (object) *object = nullptr;
        return vst3::kResultFalse;
    }

private:
    std::string name;
};

// A host text from 16-bit characters (ASCII and Latin-1 as UTF-8) and back.
std::string utf8FromString16(const vst3::char16* text, size_t capacity);
void string16FromAscii(vst3::char16* target, size_t capacity, const std::string& text);
// The identifier's four words in hex, as class ids are written.
std::string uidText(const char* bytes);
