// Everything an editor built on the toolkit uses.
#pragma once

#include "gui/bitmap.h"
#include "gui/control.h"
#include "gui/control_listener.h"
#include "gui/draw_context.h"
#include "gui/frame.h"
#include "gui/geometry.h"
#include "gui/kick_button.h"
#include "gui/knob.h"
#include "gui/offscreen_context.h"
#include "gui/on_off_button.h"
#include "gui/option_menu.h"
#include "gui/param_display.h"
#include "gui/rocker_switch.h"
#include "gui/toolkit_types.h"
#include "gui/view.h"
