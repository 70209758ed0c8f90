// The normalized values a VST3 host sees for the twelve parameters, and the
// engine values they stand for.
//
// The two types (FiltType, DistType) are discrete list parameters as hosts
// expect them: entry k of a list with stepCount steps is k / stepCount, and
// a host value n selects entry min(stepCount, floor(n × (stepCount + 1))),
// n limited to 0..1 (a NaN counting as 0). Hosts step and snap automation
// by 1 / stepCount and draw generic lists from this rule.
//
// A host value reaches the engine as exactly the float the editor's menu
// stores for its entry (menuValueOf), so the output bits equal the VST 2.4
// build's with that value. An engine value is shown as the entry it plays,
// so that what the host shows is what sounds:
// - FiltType: the entry the processing driver selects (menuIndex over the
//   47 types);
// - DistType: the type the driver hands the distortion stage
//   (scaledMenuIndex); a type outside 1..8, which the stage passes
//   unchanged (values above 0.09), is shown as entry 0, "off", which
//   sounds the same. The editor's menu reading (menuEntryOf) differs from
//   the stage's near an entry's lower edge and names no entry above 0.09.
// menuValueOf(k) plays entry k in both lists, so a host that writes a
// reported value back keeps the sound.
//
// Engine values are turned into host values only on the way out: a program
// or a state keeps its exact floats, and so does the engine state saved.
// Every other parameter's host value is the engine's stored float limited to
// 0..1 (a NaN counting as 0, as the signal path reads it), and a host value
// reaches the engine limited the same way: a host is only ever given, and
// the engine only ever given by a host, a value in 0..1. A value outside
// that the engine holds (a preset file's or a state's) plays as its limit,
// so the limit is what the host is shown.
#pragma once

// Whether index is one of the two type lists.
bool isTypeParameter(int index);
// The number of entries of a type list (47 or 9); 0 for any other index.
int typeEntryCount(int index);

// The entry a host value selects in a type list (0..count − 1).
int typeEntryOfHostValue(int index, double hostValue);
// The entry a type's engine value plays (0..count − 1).
int typeEntryOfEngineValue(int index, float engineValue);

// What the host sees for an engine value of parameter index.
double hostValueOf(int index, float engineValue);
// What the engine receives for a host value of parameter index.
float engineValueOf(int index, double hostValue);
