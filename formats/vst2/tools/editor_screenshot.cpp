// Draws the editor of a new instance in memory and writes it as a PNG: the
// picture of the face that the README shows (docs/editor.png).
//
//   vornak_editor_screenshot <output.png> [scale: 1, 1.5 or 2]
//
// The picture is written uncompressed; the committed one went through
// ImageMagick without loss:
//   convert out.png -strip -define png:compression-level=9 docs/editor.png
//
// A second of silence is processed first, so that the smoothed cutoff and
// resonance, and with them the response curve, have reached program 0's
// values.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "editor/mx_editor.h"
#include "formats/vst2/aeff_gui_editor.h"
#include "formats/vst2/mx_audio.h"
#include "gui/platform/headless/png_writer.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <output.png> [1 | 1.5 | 2]\n", argv[0]);
        return 2;
    }
    auto effect = std::make_unique<MxAudio>(nullptr);
    constexpr int kBlock = 512;
    std::vector<float> left(kBlock), right(kBlock);
    float* channels[2] = {left.data(), right.data()};
    for (int done = 0; done < 44100; done += kBlock) {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        effect->processReplacing(channels, channels, kBlock);
    }

    auto* editor = &static_cast<AEffGUIEditor*>(effect->getEditor())->editor();
    if (argc == 3 && !editor->setScaleFactor(std::strtod(argv[2], nullptr))) {
        std::fprintf(stderr, "no artwork for scale %s\n", argv[2]);
        return 2;
    }
    editor->open(nullptr);
    editor->idle();
    editor->getFrame()->draw();
    const bool written = writePng(editor->getFrame()->surface(), argv[1]);
    editor->close();
    if (!written) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
