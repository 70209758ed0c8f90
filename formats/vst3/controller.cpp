// The edit-controller side: the parameter list and texts, the program list
// and MIDI controller assignment.
#include <cmath>
#include <cstdio>

#include "engine/factory_bank.h"
#include "engine/midi_control.h"
#include "engine/parameter_readings.h"
#include "formats/vst3/host_values.h"
#include "formats/vst3/parameter_text.h"
#include "formats/vst3/vst3_effect.h"
#include "formats/vst3/vst3_strings.h"

using namespace vst3;

namespace {

// One bit for each engine parameter: with twelve of them this is 0xFFF. The shift needs
// kParamCount to stay below 32.
constexpr uint32_t kAllParameters = (1u << kParamCount) - 1;
// A double, so that dividing a program index by it keeps the fraction.
constexpr double kLastProgram = kProgramCount - 1;

// An engine parameter's id is its index. ParamID is unsigned, so one comparison covers the whole
// range.
bool isEngineParameter(ParamID id) {
    return id < (ParamID)kParamCount;
}

// A NaN fails the first comparison and gives 0, so the casts to int below always get a number
// within range.
double limitedUnit(double value) {
    return value >= 0.0 ? (value <= 1.0 ? value : 1.0) : 0.0;
}

}  // namespace

// The index order is the engine parameters, then the program parameter at kParamCount, then the
// MIDI inputs. getParameterInfo decodes indices by the same layout, so the two must change
// together.
int32 VST3_CALL Vst3Effect::getParameterCount() {
    return kParamCount + 1 + midiInputCount();
}

tresult VST3_CALL Vst3Effect::getParameterInfo(int32 paramIndex, ParameterInfo& info) {
    if (paramIndex < 0 || paramIndex >= getParameterCount()) return kInvalidArgument;
    // Clears the whole record first, because the program and MIDI branches leave some fields
    // unset, such as units.
    info = ParameterInfo{};
    info.unitId = kRootUnitId;
    if (paramIndex < kParamCount) {
        const ParameterFacts& facts = parameterFacts(paramIndex);
        info.id = (ParamID)paramIndex;
        copyToString16(info.title, 128, facts.title);
        copyToString16(info.shortTitle, 128, parameterNames[paramIndex]);
        copyToString16(info.units, 128, readingUnit(paramIndex));
        info.stepCount = facts.stepCount;
        // The default is factory program 0's value, converted as getParamNormalized converts a
        // live one, so a type list's default falls exactly on an entry.
        info.defaultNormalizedValue = hostValueOf(paramIndex, factoryBank[0].values[paramIndex]);
        if (facts.isHidden)
            info.flags = ParameterInfo::kIsHidden;
        else
            info.flags = ParameterInfo::kCanAutomate;
        // Added after the plain assignments above, which would otherwise wipe these bits.
        if (facts.isList) info.flags |= ParameterInfo::kIsList;
        if (paramIndex == kParamBypass) info.flags |= ParameterInfo::kIsBypass;
        return kResultOk;
    }
    if (paramIndex == kParamCount) {
        info.id = kProgramParamId;
        copyToString16(info.title, 128, "Program");
        copyToString16(info.shortTitle, 128, "Program");
        // Steps are one fewer than programs, so program p sits at p / kLastProgram, the spacing
        // used by every program conversion in this class.
        info.stepCount = kProgramCount - 1;
        info.defaultNormalizedValue = 0.0;
        info.flags = ParameterInfo::kIsProgramChange | ParameterInfo::kIsList;
        return kResultOk;
    }
    // Skips the engine parameters and the program parameter: index kParamCount + 1 is MIDI input
    // 0. The id below is built from the controller number and not from this position, so it does
    // not depend on the order of the inputs.
    const int controller = midiInputController(paramIndex - kParamCount - 1);
    char title[32];
    if (controller == kProgramChangeController)
        std::snprintf(title, sizeof title, "MIDI Program Change");
    else
        std::snprintf(title, sizeof title, "MIDI CC %d", controller);
    info.id = kMidiInputParamBase + (ParamID)controller;
    copyToString16(info.title, 128, title);
    copyToString16(info.shortTitle, 128, title);
    // 127 steps give the 128 values 0 to 127 of a MIDI data byte.
    info.stepCount = 127;
    info.flags = ParameterInfo::kIsHidden | ParameterInfo::kIsReadOnly;
    return kResultOk;
}

tresult VST3_CALL Vst3Effect::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                    String128 string) {
    if (!string) return kInvalidArgument;
    char text[128];
    int controller = 0;
    if (isEngineParameter(id)) {
        parameterValueText((int)id, valueNormalized, text, sizeof text);
    } else if (id == kProgramParamId) {
        // Rounds to the nearest program, as setParamNormalized does, so the text names the program
        // that this value would select.
        int program = (int)std::floor(limitedUnit(valueNormalized) * kLastProgram + 0.5);
        effectEngine.program(program).name.copyTo(text, kProgramNameSize - 1);
    } else if (isMidiInputId(id, controller)) {
        // Half values round up here as in normalizedParamToPlain: 0.5 becomes 63.5 and is shown as
        // 64.
        std::snprintf(text, sizeof text, "%d",
                      (int)std::lround(limitedUnit(valueNormalized) * 127.0));
    } else {
        return kInvalidArgument;
    }
    copyToString16(string, 128, text);
    return kResultOk;
}

tresult VST3_CALL Vst3Effect::getParamValueByString(ParamID id, char16* string,
                                                    ParamValue& valueNormalized) {
    if (!string) return kInvalidArgument;
    char text[128];
    copyFromString16(text, sizeof text, string, 128);
    if (isEngineParameter(id)) {
        // Parsed into a local, so the host's value stays untouched when the text is not
        // understood.
        double value = 0.0;
        if (!parameterValueFromText((int)id, text, value)) return kResultFalse;
        valueNormalized = value;
        return kResultOk;
    }
    if (id == kProgramParamId) {
        // The name must match exactly, including case. If several programs share a name, the first
        // one wins, so the text of a later one does not lead back to it.
        for (int p = 0; p < kProgramCount; ++p) {
            char name[kProgramNameSize];
            effectEngine.program(p).name.copyTo(name, kProgramNameSize - 1);
            if (std::strcmp(name, text) == 0) {
                valueNormalized = p / kLastProgram;
                return kResultOk;
            }
        }
        return kResultFalse;
    }
    // MIDI inputs are not read from text and get the same answer as an unknown id.
    return kResultFalse;
}

ParamValue VST3_CALL Vst3Effect::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
    if (isEngineParameter(id)) return parameterPlain((int)id, valueNormalized);
    // The plain value is the program's index counted from 0, always a whole number.
    if (id == kProgramParamId) return std::floor(limitedUnit(valueNormalized) * kLastProgram + 0.5);
    int controller = 0;
    if (isMidiInputId(id, controller))
        return std::floor(limitedUnit(valueNormalized) * 127.0 + 0.5);
    // An id that belongs to no parameter passes its value through unchanged, here and in
    // plainParamToNormalized.
    return valueNormalized;
}

ParamValue VST3_CALL Vst3Effect::plainParamToNormalized(ParamID id, ParamValue plainValue) {
    if (isEngineParameter(id)) return parameterFromPlain((int)id, plainValue);
    // Limited but not rounded: a fractional plain value stays between two programs until
    // setParamNormalized rounds it.
    if (id == kProgramParamId) return limitedUnit(plainValue / kLastProgram);
    int controller = 0;
    if (isMidiInputId(id, controller)) return limitedUnit(plainValue / 127.0);
    return plainValue;
}

ParamValue VST3_CALL Vst3Effect::getParamNormalized(ParamID id) {
    if (isEngineParameter(id)) return hostValueOf((int)id, effectEngine.param((int)id));
    if (id == kProgramParamId) return effectEngine.currentProgram() / kLastProgram;
    // MIDI inputs keep no value to read back, so they report 0, as unknown ids do.
    return 0.0;
}

tresult VST3_CALL Vst3Effect::setParamNormalized(ParamID id, ParamValue value) {
    if (isEngineParameter(id)) {
        // engineValueOf limits the value and turns a NaN into 0, so this path needs no finite
        // check of its own.
        effectEngine.setParameter((int)id, engineValueOf((int)id, value));
        return kResultOk;
    }
    if (id == kProgramParamId) {
        // limitedUnit would turn a NaN into program 0 and positive infinity into the last program,
        // so a broken value is refused before it can switch programs.
        if (!std::isfinite(value)) return kInvalidArgument;
        int program = (int)std::floor(limitedUnit(value) * kLastProgram + 0.5);
        // Writing the current program again neither reselects it nor marks anything as unreported.
        if (program != effectEngine.currentProgram()) {
            effectEngine.selectProgram(program);
            // A program change replaces the engine's values together, so every parameter's bit is
            // set. The atomic OR keeps bits that are already pending; relaxed order makes the bits
            // alone atomic and orders no other memory.
            unreported.fetch_or(kAllParameters, std::memory_order_relaxed);
        }
        return kResultOk;
    }
    int controller = 0;
    // A MIDI input's value is accepted but not applied or stored here; only an unknown id is an
    // error.
    return isMidiInputId(id, controller) ? kResultOk : kInvalidArgument;
}

// The instance owns one reference to the handler it holds. Setting the same handler again leaves
// the count alone, and null gives up the held one.
tresult VST3_CALL Vst3Effect::setComponentHandler(IComponentHandler* newHandler) {
    if (newHandler == handler) return kResultOk;
    // The new handler is retained before the old one is released, so it cannot vanish if the old
    // one held its last reference.
    if (newHandler) newHandler->addRef();
    if (handler) handler->release();
    handler = newHandler;
    return kResultOk;
}

// --- Units: the root unit holds the program list.

tresult VST3_CALL Vst3Effect::getUnitInfo(int32 unitIndex, UnitInfo& info) {
    if (unitIndex != 0) return kInvalidArgument;
    info.id = kRootUnitId;
    info.parentUnitId = kNoParentUnitId;
    copyToString16(info.name, 128, "Root");
    // This id ties the unit to the list that getProgramListInfo describes and getProgramName
    // accepts.
    info.programListId = kProgramListId;
    return kResultOk;
}

tresult VST3_CALL Vst3Effect::getProgramListInfo(int32 listIndex, ProgramListInfo& info) {
    if (listIndex != 0) return kInvalidArgument;
    info.id = kProgramListId;
    copyToString16(info.name, 128, "Programs");
    info.programCount = kProgramCount;
    return kResultOk;
}

tresult VST3_CALL Vst3Effect::getProgramName(ProgramListID listId, int32 programIndex,
                                             String128 name) {
    // The index is checked before it reaches the engine's bank.
    if (listId != kProgramListId || programIndex < 0 || programIndex >= kProgramCount || !name)
        return kInvalidArgument;
    char text[kProgramNameSize];
    effectEngine.program(programIndex).name.copyTo(text, kProgramNameSize - 1);
    copyToString16(name, 128, text);
    return kResultOk;
}

// Programs carry no extra attributes, so every request gets kResultFalse and the string is not
// written.
tresult VST3_CALL Vst3Effect::getProgramInfo(ProgramListID, int32, const char8*, String128) {
    return kResultFalse;
}

tresult VST3_CALL Vst3Effect::selectUnit(UnitID unitId) {
    return unitId == kRootUnitId ? kResultOk : kResultFalse;
}

tresult VST3_CALL Vst3Effect::getUnitByBus(MediaType, BusDirection, int32 busIndex, int32,
                                           UnitID& unitId) {
    // Bus 0 of any media type and direction belongs to the root unit. For other buses unitId is
    // left as it was.
    if (busIndex != 0) return kResultFalse;
    unitId = kRootUnitId;
    return kResultOk;
}

// --- MIDI: each controller of the engine's map, on any channel, and
// program changes reach their hidden MIDI input.

tresult VST3_CALL Vst3Effect::getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                          CtrlNumber midiControllerNumber,
                                                          ParamID& id) {
    // The channel is only checked for range and does not enter the id, so one controller arriving
    // on two channels reaches the same parameter.
    if (busIndex != 0 || channel < 0 || channel > 15) return kResultFalse;
    const int controller = midiControllerNumber;
    // The range test comes first, so the map is asked only about 0 to 127. Program change is
    // compared separately because it is not looked up in that map.
    const bool mapped =
        (controller >= 0 && controller < 128 && parameterForController(controller) >= 0) ||
        controller == kProgramChangeController;
    if (!mapped) return kResultFalse;
    // Must stay the same formula as in getParameterInfo, or the host would send to an id that
    // isMidiInputId does not know.
    id = kMidiInputParamBase + (ParamID)controller;
    return kResultOk;
}
