// The editor's work per host idle call: the response curve (one design, a
// 512-sample impulse run, a 512-point FFT, 180 columns) plus one immediate
// scope draw, per filter family; and the whole idle call with the program
// names and the frame's redraw.
#include <benchmark/benchmark.h>

#include <memory>

#include "dsp/filter_types.h"
#include "editor/editor_layout.h"
#include "editor/mx_editor.h"
#include "formats/vst2/aeff_gui_editor.h"
#include "formats/vst2/mx_audio.h"

namespace {

struct OpenEditor {
    explicit OpenEditor(int filterType) : audio(std::make_unique<MxAudio>(nullptr)) {
        editor = &static_cast<AEffGUIEditor*>(audio->getEditor())->editor();
        editor->open(nullptr);
        audio->setParameter(kParamFiltType, ((float)filterType + 0.5f) / 100.0f);
        audio->engine().driver().smoothedCutoff.store(0.6f);
        audio->engine().driver().smoothedReso.store(0.5f);
    }
    ~OpenEditor() { editor->close(); }
    std::unique_ptr<MxAudio> audio;
    MxEditor* editor;
};

// Argument: the filter-type menu entry.
void BM_ResponseAndScopeDraw(benchmark::State& state) {
    OpenEditor open((int)state.range(0));
    state.SetLabel(filterTypeNames[state.range(0)]);
    for (auto _ : state) {
        open.audio->engine().getResponse(open.editor->scope->columnHeights, layout::scopeColumns);
        open.editor->scope->redraw();
        benchmark::DoNotOptimize(open.editor->getFrame()->surface().data());
    }
}
// "off", "LP 30dB", "LP Moog", "HP 12dB", "VOC A", "Phaser", "Comb 5x",
// "Diffuser 32x", "Delay", "FM Square".
BENCHMARK(BM_ResponseAndScopeDraw)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Arg(9)
    ->Arg(25)
    ->Arg(33)
    ->Arg(36)
    ->Arg(39)
    ->Arg(40)
    ->Arg(46)
    ->Unit(benchmark::kMicrosecond);

// The two halves apart: the curve alone, and the scope's draw alone (bars
// of half height in every column, the most common picture).
void BM_ResponseOnly(benchmark::State& state) {
    OpenEditor open((int)state.range(0));
    state.SetLabel(filterTypeNames[state.range(0)]);
    for (auto _ : state) {
        open.audio->engine().getResponse(open.editor->scope->columnHeights, layout::scopeColumns);
        benchmark::DoNotOptimize(open.editor->scope->columnHeights);
    }
}
BENCHMARK(BM_ResponseOnly)->Arg(0)->Arg(1)->Arg(33)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_ScopeDrawOnly(benchmark::State& state) {
    OpenEditor open(0);
    for (auto _ : state) {
        open.editor->scope->redraw();
        benchmark::DoNotOptimize(open.editor->getFrame()->surface().data());
    }
}
BENCHMARK(BM_ScopeDrawOnly)->Unit(benchmark::kMicrosecond);

void BM_WholeIdleCall(benchmark::State& state) {
    OpenEditor open(1);
    for (auto _ : state) {
        open.editor->setParameter(kParamCutoff);  // a control to redraw, as in use
        open.editor->idle();
        benchmark::DoNotOptimize(open.editor->getFrame()->surface().data());
    }
}
BENCHMARK(BM_WholeIdleCall)->Unit(benchmark::kMicrosecond);

}  // namespace
