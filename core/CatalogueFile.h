#pragma once
// One catalogue file of the data folder ("shopconfig.csv", "achievementconfig.csv", ...): comma-
// separated text with one header line, no quoting, no commas inside fields, with a built-in copy
// packed in assets/ ("shopconfig" while diamonds are on, "shopconfig_coins" while they are off).
//
// Rules:
// - The cached file is read line by line to its end or its first empty line, the header skipped.
// - The built-in copy is used, and written over the cached file, when the cached file is
//   missing, cannot be read, has a row that does not parse, or holds no row at all (a catalogue
//   with no rows would leave the game with no balls or no achievements). An unusable cached file
//   is first moved aside to "<name>.bad", so nothing in the data folder is destroyed.
// - Every write goes through a temporary file and a rename: a crash leaves the old catalogue or
//   the new one, never half of one.
// - A built-in row that does not parse is logged and skipped; the rest still loads.

#include "core/ListText.h"
#include "core/RemoteCfg.h"
#include "core/TextResource.h"
#include "platform/engine/Check.h"
#include "platform/engine/Log.h"
#include "platform/engine/Result.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

template <class Row> class CatalogueFile {
public:
    using Parse = hr::Result<Row> (*)(std::span<const std::string_view> fields);

    // `owner` names the loader in log lines; `fileName` is the cached file's name in the data
    // folder; `resourceName` the built-in resource while diamonds are on; `header` the first line
    // written by SaveData. Row::ToRow() gives a row's line.
    CatalogueFile(std::string_view owner, std::string_view fileName, std::string_view resourceName,
                  std::string_view header, Parse parse)
        : owner_(owner), fileName_(fileName), resourceName_(resourceName), header_(header), parse_(parse) {}

    [[nodiscard]] std::string CachedPath() const {
        hr::Files *files = hr::Services::Get().files;
        return files ? files->DataPath(fileName_) : std::string(fileName_);
    }

    // The built-in resource for the current diamond switch.
    [[nodiscard]] std::string BuiltInName() const {
        return std::string(resourceName_) + (RemoteCfg::GetBool(RemoteKey::ActiveDiamond) ? "" : "_coins");
    }

    // The built-in text, unchanged; empty (logged) when the resource is missing.
    [[nodiscard]] std::string BuiltInText() const {
        auto text = TextResource::Load(BuiltInName());
        if (!text) {
            hr::Log::Error("{}: built-in catalogue: {}", owner_, text.ErrorMessage());
            return {};
        }
        return std::move(*text);
    }

    // Writes the built-in text, unchanged, over the cached file.
    void WriteDefaultData() const {
        hr::Files *files = hr::Services::Get().files;
        HR_CHECK_VOID(files, "{}::WriteDefaultData: no files service is installed", owner_);
        std::string text = BuiltInText();
        if (text.empty())
            return; // never replace a cached catalogue with nothing
        if (hr::Status s = files->WriteAtomic(CachedPath(), text); !s)
            hr::Log::Error("{}::WriteDefaultData: {}", owner_, s.ErrorMessage());
    }

    // The rows of the built-in text; lines with fewer than two fields are ignored.
    [[nodiscard]] std::vector<Row> LoadDefaultData() const {
        std::vector<Row> rows;
        std::string text = BuiltInText();
        int lineNumber = 0;
        for (std::string_view line : Lines(text, /*stopAtEmpty=*/false)) {
            if (++lineNumber == 1)
                continue;
            std::vector<std::string_view> fields = ListText::Fields(line);
            if (fields.size() < 2)
                continue;
            auto row = parse_(fields);
            if (!row) {
                hr::Log::Error("{}::LoadDefaultData: '{}' line {}: {}; row skipped", owner_, BuiltInName(), lineNumber,
                               row.ErrorMessage());
                continue;
            }
            rows.push_back(std::move(*row));
        }
        return rows;
    }

    // The catalogue: the cached file's rows, or the built-in rows (written over the cached file)
    // when the cached file is missing or unusable.
    [[nodiscard]] std::vector<Row> LoadData() const {
        hr::Files *files = hr::Services::Get().files;
        std::string path = CachedPath();
        if (!files || !files->Exists(path)) {
            WriteDefaultData();
            return LoadDefaultData();
        }
        auto rows = ParseCached(path);
        if (!rows) {
            hr::Log::Warning("{}::LoadData: {}; using the built-in catalogue", owner_, rows.ErrorMessage());
            if (hr::Status aside = files->Move(path, path + ".bad"); !aside)
                hr::Log::Warning("{}::LoadData: {}", owner_, aside.ErrorMessage());
            WriteDefaultData();
            return LoadDefaultData();
        }
        return std::move(*rows);
    }

    // Rewrites the cached file from `rows`; an empty list leaves the file untouched.
    void SaveData(const std::vector<Row> &rows) const {
        if (rows.empty())
            return;
        hr::Files *files = hr::Services::Get().files;
        HR_CHECK_VOID(files, "{}::SaveData: no files service is installed", owner_);
        std::string text(header_);
        text += '\n';
        for (const Row &row : rows) {
            text += row.ToRow();
            text += '\n';
        }
        if (hr::Status s = files->WriteAtomic(CachedPath(), text); !s)
            hr::Log::Error("{}::SaveData: {}", owner_, s.ErrorMessage());
    }

    // The rows of a catalogue text read as a cached file is read: to the first empty line, the
    // header skipped, any row that does not parse an error naming its line.
    [[nodiscard]] hr::Result<std::vector<Row>> ParseText(std::string_view text, std::string_view where) const {
        std::vector<Row> rows;
        int lineNumber = 0;
        for (std::string_view line : Lines(text, /*stopAtEmpty=*/true)) {
            if (++lineNumber == 1)
                continue;
            std::vector<std::string_view> fields = ListText::Fields(line);
            auto row = parse_(fields);
            if (!row)
                return hr::MakeError("'{}' line {}: {}", where, lineNumber, row.ErrorMessage());
            rows.push_back(std::move(*row));
        }
        if (rows.empty())
            return hr::MakeError("'{}' holds no catalogue row", where);
        return rows;
    }

private:
    [[nodiscard]] hr::Result<std::vector<Row>> ParseCached(const std::string &path) const {
        auto text = hr::Services::Get().files->ReadText(path);
        if (!text)
            return text.GetError();
        return ParseText(*text, path);
    }

    // The lines of a text without their line ends ("\n" or "\r\n"); with stopAtEmpty, up to the
    // first empty line.
    static std::vector<std::string_view> Lines(std::string_view text, bool stopAtEmpty) {
        std::vector<std::string_view> lines;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (line.empty() && stopAtEmpty)
                break;
            lines.push_back(line);
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
        return lines;
    }

    std::string_view owner_;
    std::string_view fileName_;
    std::string_view resourceName_;
    std::string_view header_;
    Parse parse_;
};
