// IComponent and IEditController both declare setState and getState with
// the same signature; one class that is both must answer them differently
// (the component saves the engine, the controller has nothing of its own).
// These two bases give each side's pair a name of its own.
#pragma once

#include "formats/vst3/interface/vst3_edit.h"

class ComponentSide : public vst3::IComponent {
public:
    vst3::tresult VST3_CALL setState(vst3::IBStream* state) final {
        return setComponentBlob(state);
    }
    vst3::tresult VST3_CALL getState(vst3::IBStream* state) final {
        return getComponentBlob(state);
    }

protected:
    virtual vst3::tresult setComponentBlob(vst3::IBStream* state) = 0;
    virtual vst3::tresult getComponentBlob(vst3::IBStream* state) = 0;
    ~ComponentSide() = default;
};

class ControllerSide : public vst3::IEditController {
public:
    vst3::tresult VST3_CALL setState(vst3::IBStream* state) final {
        return setControllerBlob(state);
    }
    vst3::tresult VST3_CALL getState(vst3::IBStream* state) final {
        return getControllerBlob(state);
    }

protected:
    virtual vst3::tresult setControllerBlob(vst3::IBStream* state) = 0;
    virtual vst3::tresult getControllerBlob(vst3::IBStream* state) = 0;
    ~ControllerSide() = default;
};
