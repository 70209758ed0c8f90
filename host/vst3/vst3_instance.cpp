/*
 * Drives a VST3 plug-in through the PluginInstance calls. open finds the audio effect class,
 * creates its component and obtains the processor and the edit controller, which may be the same
 * object or a separate one. Changes from setParameter, selectProgram and MIDI collect in pending,
 * and process hands them to the processor with the next block and then clears them. The order is
 * open, start, process, stop; process refuses to run outside start and stop. Values are normalized
 * to the range 0 to 1, and the controller holds the ones that the getters read.
 */
#include "host/vst3/vst3_instance.h"

#include <cmath>
#include <cstdio>

#include "formats/vst3/interface/vst3_view.h"

using namespace vst3;

namespace {

// Null when the object is null or lacks the interface. Otherwise the caller owns one reference and
// must release it.
template <typename Interface>
Interface* queried(FUnknown* object, const Uid& iid) {
    void* answer = nullptr;
    if (!object || object->queryInterface(iid.bytes, &answer) != kResultOk) return nullptr;
    return static_cast<Interface*>(answer);
}

template <typename Interface>
void releaseAndClear(Interface*& object) {
    if (object) object->release();
    object = nullptr;
}

// Looks at the first audio bus alone; no bus, or a bus that gives no information, counts as 0
// channels.
int audioChannels(IComponent* component, BusDirection direction) {
    if (component->getBusCount(kAudio, direction) < 1) return 0;
    BusInfo bus{};
    if (component->getBusInfo(kAudio, direction, 0, bus) != kResultOk) return 0;
    return bus.channelCount;
}

}  // namespace

Vst3Instance::Vst3Instance(std::string hostName) : hostApplication(std::move(hostName)) {}

// Takes down whatever open managed to build, hence the null checks. Processing stops first, then
// the controller lets go of the handler, which is a member about to be destroyed. Objects are
// terminated before their references are released.
Vst3Instance::~Vst3Instance() {
    if (active) stop();
    if (editController) editController->setComponentHandler(nullptr);
    // When both roles live in one object, the component's terminate below covers it; calling it
    // here too would terminate that object twice.
    if (separateController && editController) editController->terminate();
    if (pluginComponent) pluginComponent->terminate();
    releaseAndClear(midiMapping);
    releaseAndClear(unitInfo);
    releaseAndClear(editController);
    releaseAndClear(processor);
    releaseAndClear(pluginComponent);
    // The module goes last (member order).
}

// On false, error holds the reason and the objects made so far stay in the members until the
// destructor releases them.
bool Vst3Instance::open(const std::string& path, std::string& error) {
    module = Vst3Module::open(path, error);
    if (!module) return false;
    IPluginFactory* factory = module->factory();
    auto* factory2 = queried<IPluginFactory2>(factory, kIPluginFactory2Iid);
    // The first class of the audio effect category wins; later ones are not looked at.
    TUID classId{};
    bool found = false;
    for (int32 i = 0; i < factory->countClasses() && !found; ++i) {
        PClassInfo info{};
        if (factory->getClassInfo(i, &info) != kResultOk) continue;
        if (std::strncmp(info.category, kAudioEffectClass, sizeof info.category) != 0) continue;
        std::memcpy(classId, info.cid, sizeof classId);
        // The factory's fixed-size fields need not end in a zero, so strnlen bounds the length by
        // the size of the field.
        className.assign(info.name, strnlen(info.name, sizeof info.name));
        PClassInfo2 info2{};
        // Vendor, version, SDK and subcategories come from the newer factory interface only. With
        // an older factory they keep their initial values, and the plug-in still opens.
        if (factory2 && factory2->getClassInfo2(i, &info2) == kResultOk) {
            vendor.assign(info2.vendor, strnlen(info2.vendor, sizeof info2.vendor));
            version.assign(info2.version, strnlen(info2.version, sizeof info2.version));
            sdkVersion.assign(info2.sdkVersion, strnlen(info2.sdkVersion, sizeof info2.sdkVersion));
            subCategories.assign(info2.subCategories,
                                 strnlen(info2.subCategories, sizeof info2.subCategories));
            classFlags = info2.classFlags;
        }
        found = true;
    }
    if (factory2) factory2->release();
    if (!found) {
        error = path + " has no audio effect class";
        return false;
    }
    classIdText = uidText(classId);

    void* object = nullptr;
    if (factory->createInstance(classId, kIComponentIid.bytes, &object) != kResultOk || !object) {
        error = path + ": the factory made no component";
        return false;
    }
    pluginComponent = static_cast<IComponent*>(object);
    if (pluginComponent->initialize(&hostApplication) != kResultOk) {
        error = path + ": the component refused to initialize";
        return false;
    }
    processor = queried<IAudioProcessor>(pluginComponent, kIAudioProcessorIid);
    if (!processor) {
        error = path + ": the component is no audio processor";
        return false;
    }
    // A component that also answers as controller is used as it is. Only otherwise is the
    // controller class it names created, which then needs its own initialize and terminate.
    editController = queried<IEditController>(pluginComponent, kIEditControllerIid);
    if (!editController) {
        TUID controllerId{};
        object = nullptr;
        if (pluginComponent->getControllerClassId(controllerId) == kResultOk &&
            factory->createInstance(controllerId, kIEditControllerIid.bytes, &object) ==
                kResultOk &&
            object) {
            editController = static_cast<IEditController*>(object);
            separateController = true;
            editController->initialize(&hostApplication);
            // A separate controller does not know the component's values, so the component's state
            // is copied to it through this stream. HostObject never deletes itself, so the stream
            // can live on the stack.
            MemoryStream state;
            if (pluginComponent->getState(&state) == kResultOk) {
                // getState left the cursor behind the last byte written; without going back to 0
                // the controller would find nothing to read.
                state.cursor = 0;
                editController->setComponentState(&state);
            }
        }
    }
    if (!editController) {
        error = path + ": no edit controller";
        return false;
    }
    // Both optional interfaces below are asked of the controller, not the component, and may stay
    // null. Code that uses them has to check.
    editController->setComponentHandler(&componentHandler);
    unitInfo = queried<IUnitInfo>(editController, kIUnitInfoIid);
    midiMapping = queried<IMidiMapping>(editController, kIMidiMappingIid);

    // process always passes 32-bit samples, so a plug-in that cannot take them is refused here.
    if (processor->canProcessSampleSize(kSample32) != kResultTrue) {
        error = path + " cannot process 32-bit float audio";
        return false;
    }
    inputChannels = audioChannels(pluginComponent, kInput);
    outputChannels = audioChannels(pluginComponent, kOutput);
    if (inputChannels == 2 && outputChannels == 2) {
        SpeakerArrangement in = kStereo, out = kStereo;
        processor->setBusArrangements(&in, 1, &out, 1);
    }
    // Buses are inactive until the host switches them on, and this happens before start activates
    // the component. Only bus 0 of each kind is used.
    if (inputChannels) pluginComponent->activateBus(kAudio, kInput, 0, 1);
    if (outputChannels) pluginComponent->activateBus(kAudio, kOutput, 0, 1);
    if (pluginComponent->getBusCount(kEvent, kInput) > 0)
        pluginComponent->activateBus(kEvent, kInput, 0, 1);
    readParameters();
    return true;
}

// The parameters a host lets a user set: neither read-only nor the program
// selector (which selectProgram uses).
void Vst3Instance::readParameters() {
    int32 count = editController->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (editController->getParameterInfo(i, info) != kResultOk) continue;
        // Tested before the read-only flag, so a read-only program selector is still found. The
        // first one is kept; further ones are skipped and do not appear as parameters either.
        if (info.flags & ParameterInfo::kIsProgramChange) {
            if (!haveProgramParameter) {
                haveProgramParameter = true;
                programParameter = info.id;
                programStepCount = info.stepCount;
                if (unitInfo) {
                    UnitInfo unit{};
                    // The selector names its unit, and the unit names the program list, so the
                    // list is found by matching unit ids.
                    for (int32 u = 0; u < unitInfo->getUnitCount(); ++u)
                        if (unitInfo->getUnitInfo(u, unit) == kResultOk && unit.id == info.unitId)
                            programList = unit.programListId;
                }
            }
            continue;
        }
        if (info.flags & ParameterInfo::kIsReadOnly) continue;
        // Skipped entries make host indexes differ from the plug-in's: if its parameter 0 is
        // read-only, its parameter 1 becomes index 0 here. Other methods must therefore go through
        // the stored id.
        parameters.push_back(
            {info.id, utf8FromString16(info.title, 128), utf8FromString16(info.units, 128)});
    }
    if (unitInfo && programList != kNoProgramListId) {
        for (int32 l = 0; l < unitInfo->getProgramListCount(); ++l) {
            ProgramListInfo list{};
            if (unitInfo->getProgramListInfo(l, list) == kResultOk && list.id == programList)
                programCount = list.programCount;
        }
    } else if (haveProgramParameter) {
        // Steps lie between values, so a step count of 127 means 128 programs.
        programCount = programStepCount + 1;
    }
}

std::string Vst3Instance::parameterName(int index) {
    return index >= 0 && index < numParameters() ? parameters[(size_t)index].title : "";
}

std::string Vst3Instance::parameterLabel(int index) {
    return index >= 0 && index < numParameters() ? parameters[(size_t)index].units : "";
}

// The controller formats its current value itself; an index out of range or a refusal gives an
// empty string.
std::string Vst3Instance::parameterDisplay(int index) {
    if (index < 0 || index >= numParameters()) return "";
    ParamID id = parameters[(size_t)index].id;
    String128 text{};
    if (editController->getParamStringByValue(id, editController->getParamNormalized(id), text) !=
        kResultOk)
        return "";
    return utf8FromString16(text, 128);
}

float Vst3Instance::parameter(int index) {
    if (index < 0 || index >= numParameters()) return 0.0f;
    return (float)editController->getParamNormalized(parameters[(size_t)index].id);
}

// The controller gets the value at once, so parameter() reads it back immediately, while the
// processor gets it with the next block. Two calls before that block share offset 0, so the later
// value replaces the earlier one.
void Vst3Instance::setParameter(int index, float value) {
    if (index < 0 || index >= numParameters()) return;
    ParamID id = parameters[(size_t)index].id;
    editController->setParamNormalized(id, value);
    pending.add(id, 0, value);
}

std::vector<std::string> Vst3Instance::programNames() {
    std::vector<std::string> names;
    for (int p = 0; p < programCount; ++p) {
        String128 name{};
        // Without a name from the plug-in, programs are numbered from 1, so index 0 reads "Program
        // 1".
        if (unitInfo && unitInfo->getProgramName(programList, p, name) == kResultOk)
            names.push_back(utf8FromString16(name, 128));
        else
            names.push_back("Program " + std::to_string(p + 1));
    }
    return names;
}

void Vst3Instance::selectProgram(int index) {
    if (!haveProgramParameter || index < 0 || index >= programCount || programStepCount <= 0)
        return;
    // Spreads the indexes evenly over 0 to 1. With a step count of 3, program 2 becomes 0.6667.
    // The check above keeps the divisor from being 0.
    ParamValue value = (double)index / programStepCount;
    editController->setParamNormalized(programParameter, value);
    pending.add(programParameter, 0, value);
}

int Vst3Instance::currentProgram() {
    if (!haveProgramParameter || programStepCount <= 0) return 0;
    // Reverses selectProgram: 0.6667 times 3 rounds to 2. Cutting off the fraction instead could
    // land one program too low when the stored value is slightly small.
    return (int)std::lround(editController->getParamNormalized(programParameter) *
                            programStepCount);
}

// Needs a successful open, since it reads from the module and the controller.
std::string Vst3Instance::describe(bool displayAvailable) {
    std::string lines;
    auto line = [&lines](const char* name, const std::string& value) {
        char head[32];
        // Pads the label and its colon to 12 columns; "Parameters:" takes 11, which leaves one
        // space before the value.
        std::snprintf(head, sizeof head, "%-12s", (std::string(name) + ":").c_str());
        lines += head + value + "\n";
    };
    line("Format", "VST3");
    line("Module", module->binaryPath());
    line("Class ID", classIdText);
    line("Name", className);
    line("Vendor", vendor);
    line("Version", version);
    line("SDK", sdkVersion);
    line("Category", subCategories);
    line("Components", separateController ? "processor and controller apart"
                                          : "one object (component and controller)");
    line("Audio",
         std::to_string(inputChannels) + " in, " + std::to_string(outputChannels) + " out");
    line("Parameters", std::to_string(numParameters()));
    line("Programs", std::to_string(programCount));
    line("MIDI", midiMapping ? "controllers through IMidiMapping" : "none");
    if (displayAvailable) {
        // Creating the view is the test for an editor, and its reference is given back right away.
        // Without a display the line is left out.
        IPlugView* view = editController->createView(kEditorViewName);
        line("Editor", view ? "yes" : "no");
        if (view) view->release();
    }
    return lines;
}

// The processing setup has to be made while the component is inactive, so it comes before
// setActive, and setProcessing follows last. stop undoes the two switches in reverse.
void Vst3Instance::start(float sampleRate, int32_t maxBlockFrames) {
    maxFrames = maxBlockFrames;
    ProcessSetup setup{kRealtime, kSample32, maxBlockFrames, sampleRate};
    processor->setupProcessing(setup);
    pluginComponent->setActive(1);
    processor->setProcessing(1);
    active = true;
}

// Does nothing when not started, so repeated calls are harmless.
void Vst3Instance::stop() {
    if (!active) return;
    processor->setProcessing(0);
    pluginComponent->setActive(0);
    active = false;
}

// VST3 takes controllers as parameter changes, so the message becomes a controller number and a
// value, and the plug-in's mapping names the parameter. 0xB2 7 127 is channel 2, controller 7,
// value 1.0. Other kinds of message, such as notes, return without a change, as do controllers the
// plug-in has not assigned.
void Vst3Instance::deliverMidi(const InstanceMidi& event) {
    if (!midiMapping) return;
    const int16 channel = (int16)(event.status & 0x0F);
    CtrlNumber controller = -1;
    ParamValue value = 0.0;
    switch (event.status & 0xF0) {
        case 0xB0:
            controller = (CtrlNumber)(event.data1 & 0x7F);
            value = (event.data2 & 0x7F) / 127.0;
            break;
        case 0xC0:
            controller = kCtrlProgramChange;
            value = (event.data1 & 0x7F) / 127.0;
            break;
        case 0xD0:
            controller = kAfterTouch;
            value = (event.data1 & 0x7F) / 127.0;
            break;
        case 0xE0:
            controller = kPitchBend;
            // data2 holds the upper seven bits and data1 the lower seven. The centre position, 64
            // and 0, gives 8192 / 16383, about 0.50003.
            value = ((event.data2 & 0x7F) << 7 | (event.data1 & 0x7F)) / 16383.0;
            break;
        default:
            return;
    }
    ParamID id = 0;
    // Keeps the event's frame as the point's offset. At frame 0 it replaces a value that
    // setParameter queued for the same parameter.
    if (midiMapping->getMidiControllerAssignment(0, channel, controller, id) == kResultOk)
        pending.add(id, event.frame, value);
}

bool Vst3Instance::process(const float* const* inputs, float* const* outputs, int32_t frames,
                           std::span<const InstanceMidi> events) {
    // A refused block leaves pending untouched, so waiting changes go out with the next accepted
    // one. A block of 0 frames is accepted and still delivers them.
    if (!active || frames < 0 || frames > maxFrames) return false;
    for (const InstanceMidi& event : events) deliverMidi(event);
    AudioBusBuffers in{}, out{};
    in.numChannels = inputChannels;
    // The bus structure has no const form for input channels, hence the cast. The caller must
    // supply as many channel pointers as inputChannels and outputChannels say.
    in.channelBuffers32 = const_cast<float**>(inputs);
    out.numChannels = outputChannels;
    out.channelBuffers32 = const_cast<float**>(outputs);
    outputChanges.clear();
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    // These count buses, not channels: one bus or none in each direction.
    data.numInputs = inputChannels ? 1 : 0;
    data.numOutputs = outputChannels ? 1 : 0;
    data.inputs = inputChannels ? &in : nullptr;
    data.outputs = outputChannels ? &out : nullptr;
    data.inputParameterChanges = &pending;
    data.outputParameterChanges = &outputChanges;
    tresult result = processor->process(data);
    // Cleared even when the processor reported an error, so the same changes are not sent twice.
    pending.clear();
    // What the processor reports goes to a controller of its own.
    if (separateController) {
        for (int32 q = 0; q < outputChanges.getParameterCount(); ++q) {
            IParamValueQueue* queue = outputChanges.getParameterData(q);
            int32 offset = 0;
            ParamValue value = 0.0;
            // Points are in offset order, so the last one is the value at the end of the block,
            // and the controller needs no other.
            int32 last = queue->getPointCount() - 1;
            if (last >= 0 && queue->getPoint(last, offset, value) == kResultOk)
                editController->setParamNormalized(queue->getParameterId(), value);
        }
    }
    return result == kResultOk;
}

// Stores the component's state alone, because loadState gives the controller its values from those
// same bytes. A failure returns an empty vector.
std::vector<uint8_t> Vst3Instance::saveState() {
    MemoryStream stream;
    if (pluginComponent->getState(&stream) != kResultOk) return {};
    return stream.bytes;
}

bool Vst3Instance::loadState(const std::vector<uint8_t>& state) {
    MemoryStream stream;
    stream.bytes = state;
    if (pluginComponent->setState(&stream) != kResultOk) return false;
    // The component has read the stream forward, so it is rewound for the controller. If the
    // controller then refuses, the result is false although the component already holds the new
    // state.
    stream.cursor = 0;
    return editController->setComponentState(&stream) == kResultOk;
}

std::unique_ptr<PluginInstance> openVst3Instance(const std::string& path, std::string& error,
                                                 const std::string& hostName) {
    auto instance = std::make_unique<Vst3Instance>(hostName);
    // Returning null destroys the half-opened instance, whose destructor releases what open had
    // made.
    if (!instance->open(path, error)) return nullptr;
    return instance;
}

// Judges by the name alone and does not touch the disk. Trailing separators are removed first,
// because a bundle is a folder and may be given as "Synth.vst3/". The comparison is
// case-sensitive, and a bare ".vst3" does not count.
bool isVst3Path(const std::string& path) {
    std::string name = path;
    while (name.size() > 1 && (name.back() == '/' || name.back() == '\\')) name.pop_back();
    constexpr char kSuffix[] = ".vst3";
    // Without the terminating zero that sizeof includes, the length is 5.
    const size_t length = sizeof kSuffix - 1;
    return name.size() > length && name.compare(name.size() - length, length, kSuffix) == 0;
}
