// The VST3 face of the effect: one object that is the component (buses,
// state, processing) and its own edit controller (parameters, program list,
// MIDI controller assignment, editor view). Not distributable: both sides
// share one Engine (engine/engine.h), as the VST 2.4 face does.
//
// Parameter changes inside a process call: a change at sample offset k > 0
// splits the block at k, so frames before k play the old value and frames
// from k the new one; changes at offset 0 are stored before the block, as
// a VST 2.4 host's setParameter before processReplacing. MIDI inputs (see
// parameter_ids.h) are queued before the block with their offsets, as the
// VST 2.4 face's processEvents does.
//
// The values the host sees and sets are host values (host_values.h): the
// two types are discrete lists (entry k is k / stepCount), every other
// parameter is the engine's stored float. Host values become engine values
// where they come in (setParamNormalized, input changes) and engine values
// host values where they go out (getParamNormalized, output changes, the
// editor's edits, the defaults); the engine's own floats are never
// rewritten on the way out.
//
// What the host cannot know (a MIDI controller moved a parameter, a program
// or a state was loaded) goes back to it as output parameter changes of the
// next process call; restartComponent is called only for edits made in the
// editor, never while the host sets a state or a program.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/engine.h"
#include "formats/vst3/interface/vst3_edit.h"
#include "formats/vst3/parameter_ids.h"
#include "formats/vst3/state_split.h"

class Vst3Effect final : public ComponentSide,
                         public vst3::IAudioProcessor,
                         public ControllerSide,
                         public vst3::IUnitInfo,
                         public vst3::IMidiMapping,
                         public vst3::IProcessContextRequirements,
                         private EngineListener {
public:
    Vst3Effect();
    Vst3Effect(const Vst3Effect&) = delete;
    Vst3Effect& operator=(const Vst3Effect&) = delete;

    // FUnknown (one reference count for every interface).
    vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** object) override;
    vst3::uint32 VST3_CALL addRef() override;
    vst3::uint32 VST3_CALL release() override;

    // IPluginBase (both sides).
    vst3::tresult VST3_CALL initialize(vst3::FUnknown* context) override;
    vst3::tresult VST3_CALL terminate() override;

    // IComponent.
    vst3::tresult VST3_CALL getControllerClassId(vst3::TUID classId) override;
    vst3::tresult VST3_CALL setIoMode(vst3::IoMode mode) override;
    vst3::int32 VST3_CALL getBusCount(vst3::MediaType type, vst3::BusDirection dir) override;
    vst3::tresult VST3_CALL getBusInfo(vst3::MediaType type, vst3::BusDirection dir,
                                       vst3::int32 index, vst3::BusInfo& bus) override;
    vst3::tresult VST3_CALL getRoutingInfo(vst3::RoutingInfo& inInfo,
                                           vst3::RoutingInfo& outInfo) override;
    vst3::tresult VST3_CALL activateBus(vst3::MediaType type, vst3::BusDirection dir,
                                        vst3::int32 index, vst3::TBool state) override;
    vst3::tresult VST3_CALL setActive(vst3::TBool state) override;

    // IAudioProcessor.
    vst3::tresult VST3_CALL setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                               vst3::SpeakerArrangement* outputs,
                                               vst3::int32 numOuts) override;
    vst3::tresult VST3_CALL getBusArrangement(vst3::BusDirection dir, vst3::int32 index,
                                              vst3::SpeakerArrangement& arrangement) override;
    vst3::tresult VST3_CALL canProcessSampleSize(vst3::int32 symbolicSampleSize) override;
    vst3::uint32 VST3_CALL getLatencySamples() override { return 0; }
    vst3::tresult VST3_CALL setupProcessing(vst3::ProcessSetup& setup) override;
    vst3::tresult VST3_CALL setProcessing(vst3::TBool state) override;
    vst3::tresult VST3_CALL process(vst3::ProcessData& data) override;
    vst3::uint32 VST3_CALL getTailSamples() override { return 0; }

    // IEditController.
    vst3::tresult VST3_CALL setComponentState(vst3::IBStream* state) override;
    vst3::int32 VST3_CALL getParameterCount() override;
    vst3::tresult VST3_CALL getParameterInfo(vst3::int32 paramIndex,
                                             vst3::ParameterInfo& info) override;
    vst3::tresult VST3_CALL getParamStringByValue(vst3::ParamID id,
                                                  vst3::ParamValue valueNormalized,
                                                  vst3::String128 string) override;
    vst3::tresult VST3_CALL getParamValueByString(vst3::ParamID id, vst3::char16* string,
                                                  vst3::ParamValue& valueNormalized) override;
    vst3::ParamValue VST3_CALL normalizedParamToPlain(vst3::ParamID id,
                                                      vst3::ParamValue valueNormalized) override;
    vst3::ParamValue VST3_CALL plainParamToNormalized(vst3::ParamID id,
                                                      vst3::ParamValue plainValue) override;
    vst3::ParamValue VST3_CALL getParamNormalized(vst3::ParamID id) override;
    vst3::tresult VST3_CALL setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
    vst3::tresult VST3_CALL setComponentHandler(vst3::IComponentHandler* handler) override;
    vst3::IPlugView* VST3_CALL createView(vst3::FIDString name) override;

    // IUnitInfo: one unit with the list of the 100 programs.
    vst3::int32 VST3_CALL getUnitCount() override { return 1; }
    vst3::tresult VST3_CALL getUnitInfo(vst3::int32 unitIndex, vst3::UnitInfo& info) override;
    vst3::int32 VST3_CALL getProgramListCount() override { return 1; }
    vst3::tresult VST3_CALL getProgramListInfo(vst3::int32 listIndex,
                                               vst3::ProgramListInfo& info) override;
    vst3::tresult VST3_CALL getProgramName(vst3::ProgramListID listId, vst3::int32 programIndex,
                                           vst3::String128 name) override;
    vst3::tresult VST3_CALL getProgramInfo(vst3::ProgramListID listId, vst3::int32 programIndex,
                                           const vst3::char8* attributeId,
                                           vst3::String128 attributeValue) override;
    vst3::tresult VST3_CALL hasProgramPitchNames(vst3::ProgramListID, vst3::int32) override {
        return vst3::kResultFalse;
    }
    vst3::tresult VST3_CALL getProgramPitchName(vst3::ProgramListID, vst3::int32, vst3::int16,
                                                vst3::String128) override {
        return vst3::kResultFalse;
    }
    vst3::UnitID VST3_CALL getSelectedUnit() override { return vst3::kRootUnitId; }
    vst3::tresult VST3_CALL selectUnit(vst3::UnitID unitId) override;
    vst3::tresult VST3_CALL getUnitByBus(vst3::MediaType type, vst3::BusDirection dir,
                                         vst3::int32 busIndex, vst3::int32 channel,
                                         vst3::UnitID& unitId) override;
    vst3::tresult VST3_CALL setUnitProgramData(vst3::int32, vst3::int32, vst3::IBStream*) override {
        return vst3::kNotImplemented;
    }

    // IMidiMapping: the engine's controllers (any channel of event bus 0).
    vst3::tresult VST3_CALL getMidiControllerAssignment(vst3::int32 busIndex, vst3::int16 channel,
                                                        vst3::CtrlNumber midiControllerNumber,
                                                        vst3::ParamID& id) override;

    // IProcessContextRequirements: the effect reads no transport.
    vst3::uint32 VST3_CALL getProcessContextRequirements() override { return 0; }

    // For the editor view and tests.
    Engine& engine() { return effectEngine; }
    vst3::IComponentHandler* componentHandler() const { return handler; }
    // The editor view's parameter sink while it is open (null: none).
    // User-interface thread; returns once no thread is still telling the
    // sink it replaces, which may then be deleted.
    void setViewListener(EngineListener* listener);
    // An edit made in the editor that the host must learn of as a whole
    // (a program selected, a preset file loaded).
    void valuesChangedByEditor();

    static constexpr vst3::ProgramListID kProgramListId = 1;

private:
    ~Vst3Effect();

    // ComponentSide / ControllerSide.
    vst3::tresult setComponentBlob(vst3::IBStream* state) override;
    vst3::tresult getComponentBlob(vst3::IBStream* state) override;
    vst3::tresult setControllerBlob(vst3::IBStream* state) override;
    vst3::tresult getControllerBlob(vst3::IBStream* state) override;
    vst3::tresult applyStateFrom(vst3::IBStream* state);

    // EngineListener.
    void parameterStored(int index, float value) override;
    void programChangedByMidi() override;

    // Processing steps (process_block.cpp).
    struct Change {
        int32_t offset;
        uint32_t id;
        double value;
    };
    int gatherChanges(vst3::IParameterChanges* changes, int32_t frames);
    void applyChange(const Change& change);
    void queueMidiInput(const Change& change, int controller);
    void reportChanges(vst3::IParameterChanges* output, int32_t frames);

    std::atomic<int32_t> references{1};
    Engine effectEngine;
    vst3::IComponentHandler* handler = nullptr;
    // The engine's news reach the view from any thread (the audio thread's
    // automation and MIDI too): a teller counts itself in before it reads
    // viewListener and out when its call is done, so setViewListener can
    // wait for the tellers of the old sink without a lock on their side.
    std::atomic<EngineListener*> viewListener{nullptr};
    std::atomic<int32_t> viewTellers{0};
    template <typename Call>
    void tellView(Call call);
    // Bits 0..11: parameters the host does not know yet; bit 12: the program.
    std::atomic<uint32_t> unreported{0};
    // True while the engine runs a block (its MIDI changes are news to the host).
    std::atomic<bool> insideBlock{false};
    bool processing = false;
    // Between setActive(true) and setActive(false), and a setupProcessing
    // since the last activation (user-interface thread).
    bool active = false;
    bool newSetup = false;

    static constexpr int kMaxChanges = 1024;
    Change changes[kMaxChanges];
};
