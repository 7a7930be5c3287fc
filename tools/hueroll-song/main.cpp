// hueroll-song: looks into and converts song content files.
//   hueroll-song notes FILE            prints a JSON report of a ".bin" (decrypted with the
//                                      build's content key) or a plain ".mid"
//   hueroll-song encrypt IN.mid OUT.bin
//   hueroll-song decrypt IN.bin OUT.mid

#include "platform/services/Files.h"
#include "songs/content/BinaryContentFile.h"
#include "songs/content/CryptoHelper.h"
#include "tools/songtools/ContentReport.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Messages go to stderr, so stdout carries nothing but the JSON report and can be piped. The exit
// code comes back so that main can fail with a single return.
int Fail(const std::string &message) {
    std::fprintf(stderr, "hueroll-song: %s\n", message.c_str());
    return EXIT_FAILURE;
}

// The size test must come first: for a string shorter than the ending, the unsigned subtraction
// would wrap round. The comparison is case-sensitive.
bool EndsWith(const std::string &s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The name decides first, so a ".mid" file is taken as plain whatever it holds. Any other name,
// "SONG.MID" included, is judged by its first four bytes, and the size test keeps memcmp inside a
// shorter file.
bool LooksLikePlainMidi(const std::string &path, const std::vector<uint8_t> &bytes) {
    if (EndsWith(path, ".mid") || EndsWith(path, ".midi"))
        return true;
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) == 0;
}

} // namespace

int main(int argc, char **argv) {
    CLI::App cli{"hueroll-song: reports, encrypts and decrypts song content files"};
    // Exactly one subcommand has to be given. The code after the notes branch relies on this: what
    // is not encrypt there must be decrypt.
    cli.require_subcommand(1);
    std::string file, in, out;
    CLI::App *notes = cli.add_subcommand("notes", "Print the header, track event counts and note lists as JSON");
    notes->add_option("FILE", file, "A .bin content file or a plain .mid")->required();
    CLI::App *encrypt = cli.add_subcommand("encrypt", "Encrypt a Standard MIDI File into a content file");
    encrypt->add_option("IN", in, "The .mid to encrypt")->required();
    encrypt->add_option("OUT", out, "The .bin to write")->required();
    CLI::App *decrypt = cli.add_subcommand("decrypt", "Decrypt a content file into a Standard MIDI File");
    decrypt->add_option("IN", in, "The .bin to decrypt")->required();
    decrypt->add_option("OUT", out, "The .mid to write")->required();
    // On a bad command line, and also for --help, this macro returns from main with CLI11's exit
    // code, so below it the required arguments are filled in.
    CLI11_PARSE(cli, argc, argv);

    hr::Files files(".", ".");
    if (notes->parsed()) {
        hr::Result<std::vector<uint8_t>> bytes = files.ReadBytes(file);
        if (!bytes)
            return Fail(bytes.ErrorMessage());
        std::vector<uint8_t> midi;
        if (LooksLikePlainMidi(file, *bytes)) {
            midi = std::move(bytes).Value();
        } else {
            hr::Result<hr::Bytes> plain = CryptoHelper::DeCryptContentFile(*bytes);
            if (!plain)
                return Fail(fmt::format("'{}': {}", file, plain.ErrorMessage()));
            midi = std::move(plain).Value();
        }
        hr::Result<nlohmann::ordered_json> report = ContentReport::Describe(midi);
        if (!report)
            return Fail(fmt::format("'{}': {}", file, report.ErrorMessage()));
        (*report)["file"] = file;
        // The replace handler swaps invalid UTF-8 for the replacement character. With the default
        // handler dump would throw, for instance on a file name that is not UTF-8.
        std::printf("%s\n", report->dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
        return EXIT_SUCCESS;
    }

    hr::Result<std::vector<uint8_t>> bytes = files.ReadBytes(in);
    if (!bytes)
        return Fail(bytes.ErrorMessage());
    // A placeholder, since the result needs a value before the branch; both branches overwrite it.
    hr::Result<hr::Bytes> converted = hr::MakeError("no command");
    if (encrypt->parsed()) {
        // Only a file the game can read is worth encrypting.
        if (hr::Result<BinaryContentFile> check = BinaryContentFile::Load(*bytes); !check)
            return Fail(fmt::format("'{}': {}", in, check.ErrorMessage()));
        // The loaded check object is dropped and the bytes are encrypted exactly as read, so
        // decrypting aims to give back the input and not a rewritten MIDI file.
        converted = CryptoHelper::EnCryptContentFile(*bytes);
    } else {
        converted = CryptoHelper::DeCryptContentFile(*bytes);
    }
    if (!converted)
        return Fail(fmt::format("'{}': {}", in, converted.ErrorMessage()));
    // Writing comes last, so a failed read, check or conversion leaves an existing OUT file
    // untouched.
    if (hr::Status s = files.WriteAtomic(out, *converted); !s)
        return Fail(s.ErrorMessage());
    return EXIT_SUCCESS;
}
