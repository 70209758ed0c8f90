// How each format shows Vornak's twelve parameters: the names a parameter
// goes by (the VST 2.4 and CLAP name, the long name of the VST3, the LV2
// name and port symbol) and the 0..1 value each format's face gives the
// host for an engine value or a reading. With it the render tool names a
// setting the same way in every format and sets it to the same sound.
//
// The faces differ only in the two type lists: the VST 2.4 and LV2 faces
// take the float the editor's menu stores (menuValueOf(entry)), the VST3
// and CLAP faces a list of entry / (count − 1).
#pragma once

#include <string>
#include <vector>

#include "apps/render/plugin_session.h"

struct ParameterFace {
    // Whether the plug-in is Vornak: each of its parameters bears one of
    // the names below, each a different one's.
    bool vornak = false;
    // Whether the type lists are entry / (count − 1) (VST3, CLAP).
    bool typeListsByEntry = false;
    // Per parameter of the plug-in, the engine's index; -1 when not Vornak.
    std::vector<int> engineIndex;
};

ParameterFace parameterFaceOf(PluginSession& session);

// A name as it is compared: lower case, without blanks, '-' or '_'.
std::string nameKey(const std::string& name);
// Whether name is one of the names of Vornak's parameter index.
bool isVornakParameterName(int index, const std::string& name);
// The engine index a Vornak parameter name stands for in any format
// (compared by nameKey); -1 for none.
int vornakParameterNamed(const std::string& name);

// The face's value that plays what the VST 2.4 face's value (the engine's
// float, as a preset file holds it) plays.
float faceValueOfEngineValue(const ParameterFace& face, int engineIndex, float engineValue);
// The face's value for a reading value (readingFromText).
float faceValueOfReading(const ParameterFace& face, int engineIndex, double reading);
