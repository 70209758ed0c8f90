// The URIs of the LV2 plug-in: its own (the build setting VORNAK_LV2_URI,
// handed in as a definition), its editor's, and the names of the messages
// its editor and DSP exchange and of its saved state. All of them hang off
// the plug-in's URI, so a build under another URI is wholly another plug-in.
#pragma once

#ifndef VORNAK_LV2_URI
#error "VORNAK_LV2_URI must name the plug-in (CMake setting of the same name)"
#endif

#define VORNAK_LV2_UI_URI VORNAK_LV2_URI "#ui"
// The saved state's one property, an atom:Chunk holding the engine state.
#define VORNAK_LV2__engineState VORNAK_LV2_URI "#engineState"
// Messages (atom:Object types) and their properties.
#define VORNAK_LV2__EngineState VORNAK_LV2_URI "#EngineState"
#define VORNAK_LV2__SelectProgram VORNAK_LV2_URI "#SelectProgram"
#define VORNAK_LV2__StateRequest VORNAK_LV2_URI "#StateRequest"
#define VORNAK_LV2__Values VORNAK_LV2_URI "#Values"
#define VORNAK_LV2__state VORNAK_LV2_URI "#state"
#define VORNAK_LV2__program VORNAK_LV2_URI "#program"
#define VORNAK_LV2__values VORNAK_LV2_URI "#values"
