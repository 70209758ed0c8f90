// Whether plug-in editors can be asked about here: on Linux, whether an X
// display is named and answers; on Windows there always is one.
#pragma once

bool displayAvailable();
