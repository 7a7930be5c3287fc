// hueroll: argument parsing, the choice of back end, and the start of the launch scene.

#include "platform/engine/Log.h"
#include "platform/services/Files.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    CLI::App cli{"hueroll: a colour-ball rhythm runner"};
    bool headless = false;
    bool autoplay = false;
    std::string dataDir;
    long frames = -1;
    uint64_t seed = 0;
    cli.add_flag("--headless", headless, "Run without a window, on the simulated clock");
    cli.add_flag("--autoplay", autoplay, "Play the song with a scripted finger and print the result");
    cli.add_option("--data-dir", dataDir, "Persistent data folder (default: $XDG_DATA_HOME/hueroll)");
    cli.add_option("--frames", frames, "Headless: run this many frames, then exit")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", seed, "Seed of the random source");
    CLI11_PARSE(cli, argc, argv);

    if (dataDir.empty())
        dataDir = hr::Files::DefaultDataFolder();
    hr::Files files(dataDir, hr::Files::DefaultAssetsFolder());
    hr::Log::Info("hueroll: data folder '{}', assets '{}'", files.DataFolder(), files.AssetsFolder());
    return EXIT_SUCCESS;
}
