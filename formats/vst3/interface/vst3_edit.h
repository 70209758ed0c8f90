// Our declarations of the VST3 edit-controller interfaces: parameters and
// their texts, the host's component handler, the program list (units),
// MIDI controller assignment and the host application.
#pragma once

#include "formats/vst3/interface/vst3_audio.h"

namespace vst3 {

using UnitID = int32;
using ProgramListID = int32;
using CtrlNumber = int16;

// Zero is a real unit, so "no parent" and "no program list" need -1 as their mark.
constexpr UnitID kRootUnitId = 0;
constexpr UnitID kNoParentUnitId = -1;
constexpr ProgramListID kNoProgramListId = -1;

// The ID and three 256-byte texts put stepCount at 4 + 768 = 772. The double then falls on 776, a
// multiple of 8, so the record needs no padding.
struct ParameterInfo {
    enum Flags : int32 {
        kNoFlags = 0,
        kCanAutomate = 1 << 0,
        kIsReadOnly = 1 << 1,
        kIsWrapAround = 1 << 2,
        kIsList = 1 << 3,
        kIsHidden = 1 << 4,
        // The flag bits are not contiguous: this is bit 15, or 32768, and the bits between it and
        // kIsHidden have no name here.
        kIsProgramChange = 1 << 15,
        kIsBypass = 1 << 16,
    };
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    // 0 means a continuous parameter; n means n + 1 distinct values, so an on/off switch has 1.
    int32 stepCount;
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
};
static_assert(sizeof(ParameterInfo) == 792);
static_assert(offsetof(ParameterInfo, stepCount) == 772);
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(offsetof(ParameterInfo, flags) == 788);

// IComponentHandler::restartComponent flags.
enum RestartFlags : int32 {
    // The flags are bits and can be joined in one call: kParamValuesChanged | kParamTitlesChanged
    // is 4 | 16 = 20.
    kReloadComponent = 1 << 0,
    kIoChanged = 1 << 1,
    kParamValuesChanged = 1 << 2,
    kLatencyChanged = 1 << 3,
    kParamTitlesChanged = 1 << 4,
    kMidiCCAssignmentChanged = 1 << 5,
};

// Implemented by the host and called by the plug-in. An edit made by the user is bracketed:
// beginEdit, any number of performEdit calls, then endEdit for the same ID, so that the host can
// record it as one gesture.
class IComponentHandler : public FUnknown {
public:
    virtual tresult VST3_CALL beginEdit(ParamID id) = 0;
    virtual tresult VST3_CALL performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult VST3_CALL endEdit(ParamID id) = 0;
    virtual tresult VST3_CALL restartComponent(int32 flags) = 0;
};
constexpr Uid kIComponentHandlerIid = makeUid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);

// Only a pointer to it is returned here, so the declaration alone is enough.
class IPlugView;

class IEditController : public IPluginBase {
public:
    // Receives the state the component saved, so that a controller can show the same values;
    // setState and getState below carry the controller's own data.
    virtual tresult VST3_CALL setComponentState(IBStream* state) = 0;
    // IComponent declares setState and getState with the same signatures. A class deriving from
    // both interfaces overrides both pairs with one pair of functions and cannot tell which
    // interface was called.
    virtual tresult VST3_CALL setState(IBStream* state) = 0;
    virtual tresult VST3_CALL getState(IBStream* state) = 0;
    virtual int32 VST3_CALL getParameterCount() = 0;
    virtual tresult VST3_CALL getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
    // As a parameter, String128 is just a char16 pointer: the compiler does not enforce the 128
    // units, and null can be passed.
    virtual tresult VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                    String128 string) = 0;
    virtual tresult VST3_CALL getParamValueByString(ParamID id, char16* string,
                                                    ParamValue& valueNormalized) = 0;
    virtual ParamValue VST3_CALL normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue VST3_CALL plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue VST3_CALL getParamNormalized(ParamID id) = 0;
    virtual tresult VST3_CALL setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult VST3_CALL setComponentHandler(IComponentHandler* handler) = 0;
    virtual IPlugView* VST3_CALL createView(FIDString name) = 0;
};
constexpr Uid kIEditControllerIid = makeUid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);

// The name a host passes to createView for the editor. It must be compared as text, not by
// address.
constexpr char kEditorViewName[] = "editor";

// Two IDs, a 256-byte name and a list ID make 4 + 4 + 256 + 4 = 268 bytes.
struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};
static_assert(sizeof(UnitInfo) == 268);

struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    int32 programCount;
};
static_assert(sizeof(ProgramListInfo) == 264);

// Units and program lists are enumerated by index but referred to by ID afterwards: getUnitInfo
// and getProgramListInfo take a position, while getProgramName and selectUnit take the ID those
// records gave.
class IUnitInfo : public FUnknown {
public:
    virtual int32 VST3_CALL getUnitCount() = 0;
    virtual tresult VST3_CALL getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
    virtual int32 VST3_CALL getProgramListCount() = 0;
    virtual tresult VST3_CALL getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
    virtual tresult VST3_CALL getProgramName(ProgramListID listId, int32 programIndex,
                                             String128 name) = 0;
    virtual tresult VST3_CALL getProgramInfo(ProgramListID listId, int32 programIndex,
                                             const char8* attributeId,
                                             String128 attributeValue) = 0;
    virtual tresult VST3_CALL hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
    virtual tresult VST3_CALL getProgramPitchName(ProgramListID listId, int32 programIndex,
                                                  int16 midiPitch, String128 name) = 0;
    virtual UnitID VST3_CALL getSelectedUnit() = 0;
    virtual tresult VST3_CALL selectUnit(UnitID unitId) = 0;
    virtual tresult VST3_CALL getUnitByBus(MediaType type, BusDirection dir, int32 busIndex,
                                           int32 channel, UnitID& unitId) = 0;
    // The first argument is either a program list ID or a unit ID, so the two kinds of number
    // share one parameter.
    virtual tresult VST3_CALL setUnitProgramData(int32 listOrUnitId, int32 programIndex,
                                                 IBStream* data) = 0;
};
constexpr Uid kIUnitInfoIid = makeUid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);

// Controller numbers past the 7-bit MIDI controllers.
constexpr CtrlNumber kAfterTouch = 128;
// These numbers lie beyond 127, so a lookup table with 128 controllers must not be indexed with
// them.
constexpr CtrlNumber kPitchBend = 129;
constexpr CtrlNumber kCtrlProgramChange = 130;

// Hosts turn incoming MIDI controllers into changes of the parameter named here. The id counts
// only when the result is kResultOk.
class IMidiMapping : public FUnknown {
public:
    virtual tresult VST3_CALL getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                          CtrlNumber midiControllerNumber,
                                                          ParamID& id) = 0;
};
constexpr Uid kIMidiMappingIid = makeUid(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);

// Implemented by the host. A plug-in can ask for it with queryInterface on the context given to
// initialize.
class IHostApplication : public FUnknown {
public:
    virtual tresult VST3_CALL getName(String128 name) = 0;
    // By the COM rule, an object handed out here carries a reference that the caller must release.
    virtual tresult VST3_CALL createInstance(TUID cid, TUID iid, void** object) = 0;
};
constexpr Uid kIHostApplicationIid = makeUid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);

}  // namespace vst3
