// artmaker: draws the game's pictures and interface sounds from source at build time, into the
// packed assets folder: ball, road and sky textures, the materials the game loads by path, the
// interface atlases, the effect textures and the interface sounds. Nothing it makes is stored in
// the repository. It writes a stamp file last, so the build knows the set is whole.

#include "platform/engine/Log.h"
#include "tools/artmaker/ArtWriter.h"
#include "tools/artmaker/BallArt.h"
#include "tools/artmaker/EffectArt.h"
#include "tools/artmaker/Lettering.h"
#include "tools/artmaker/Palette.h"
#include "tools/artmaker/RoadArt.h"
#include "tools/artmaker/SkyArt.h"
#include "tools/artmaker/SoundArt.h"
#include "tools/artmaker/UiArt.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

int main(int argc, char **argv) {
    CLI::App cli{"artmaker: draws the game's textures, atlases, materials and interface sounds"};
    std::string outDir;
    std::string stamp;
    std::string font = std::string(Lettering::kDefaultFont);
    cli.add_option("--out-dir", outDir, "The packed assets folder that receives the files")->required();
    cli.add_option("--stamp", stamp, "A file written last, once everything is in place");
    cli.add_option("--font", font, "The TrueType font of the pictures' lettering");
    CLI11_PARSE(cli, argc, argv);

    ArtWriter writer(outDir);
    hr::Result<Lettering> letters = Lettering::Open(writer.files(), font);
    if (!letters) {
        hr::Log::Error("artmaker: {}", letters.ErrorMessage());
        return EXIT_FAILURE;
    }
    const auto colors = Palette::RunColors();
    const std::vector<std::pair<const char *, std::function<hr::Status()>>> parts = {
        {"balls", [&] { return BallArt::WriteTextures(writer, colors); }},
        {"roads", [&] { return RoadArt::WriteAll(writer); }},
        {"skies", [&] { return SkyArt::WriteAll(writer); }},
        {"interface", [&] { return UiArt::WriteAll(writer, *letters, colors); }},
        {"effects", [&] { return EffectArt::WriteAll(writer, *letters); }},
        {"sounds", [&] { return SoundArt::WriteAll(writer); }},
    };
    for (const auto &[name, make] : parts) {
        const auto start = std::chrono::steady_clock::now();
        if (hr::Status s = make(); !s) {
            hr::Log::Error("artmaker: {}: {}", name, s.ErrorMessage());
            return EXIT_FAILURE;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        hr::Log::Info("artmaker: {} in {:.1f} s", name, took.count());
    }
    if (!stamp.empty())
        if (hr::Status s = writer.WriteBytes(stamp, "", "made by artmaker\n"); !s) {
            hr::Log::Error("artmaker: {}", s.ErrorMessage());
            return EXIT_FAILURE;
        }
    hr::Log::Info("artmaker: wrote {} files into '{}'", writer.FilesWritten(), outDir);
    return EXIT_SUCCESS;
}
