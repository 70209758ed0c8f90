// How Vornak's own parameters read in its editor, for the demo page: the
// filter and distortion type names the menus show, the cutoff and
// resonance texts of the value displays, drive and mix in percent,
// routing and bypass as the buttons' two states; the engine's readings
// (engine/parameter_readings.h), so a text here means what it means in a
// host.
// The host's effGetParamDisplay answers raw 0..1 numbers, which say little
// to someone choosing a program.
#pragma once

#include <string>
#include <vector>

struct ParameterReading {
    std::string name;  // "Filter", "Cutoff", ...
    std::string text;  // "LP Moog", "5982 Hz", ...
};

// True when the plug-in is Vornak: its identity in its format
// (PluginInstance::pluginId) and its parameter names.
bool isVornakPlugin(const std::string& pluginId, const std::vector<std::string>& parameterNames);

// The readings of the editor's controls for a full set of Vornak's
// parameter values (index order); parameters without a control are left
// out. Empty when values has too few entries.
std::vector<ParameterReading> vornakParameterReadings(const std::vector<float>& values);

// The editor's cutoff display: "%d Hz" of cutoffHertz.
std::string vornakCutoffText(float value);

// The name of the menu entry a stored FiltType or DistType value selects;
// "entry N" for one outside the list (the editor's menu then keeps its
// previous entry).
std::string vornakFilterTypeText(float value);
std::string vornakDistortionTypeText(float value);
