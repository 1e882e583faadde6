/*
 * Walks an assets folder, sends each recognised file to a check chosen by its suffix, and gathers
 * the findings in one AssetReport. JSON is parsed first and then sorted by its path and its "kind"
 * field; CSV lines are compared by cell count; pictures and templates go through Resources, whose
 * problems arrive by way of a sink instead of a return value. A bad file adds a problem and the
 * walk goes on, so one run covers the whole folder. RunAssetCheck prints what CheckAssets
 * gathered.
 */
#include "platform/app/AssetCheck.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Csv.h"
#include "platform/data/FieldValue.h"
#include "platform/app/RegisterEngineComponents.h"
#include "platform/data/SceneFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// An empty file counts as read: inserting no characters sets the fail bit of buffer, while the
// result looks at in.
bool ReadFile(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = std::move(buffer).str();
    return !in.bad();
}

bool EndsWith(const std::string& s, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap round for a text shorter than
    // the suffix.
    return s.size() >= suffix.size() && std::string_view(s).substr(s.size() - suffix.size()) == suffix;
}

// Every line of a CSV table has as many cells as its first: a short line means a
// missing language column or a comma inside a text.
void CheckCsv(const std::string& text, const std::string& name, std::vector<AssetProblem>& problems) {
    size_t expected = 0;
    bool first = true;
    size_t lineNumber = 0;
    size_t start = 0;
    // The test is <= so that a text ending in a newline gets one last, empty line, which is
    // skipped below; an empty text passes the same way with no problem.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        ++lineNumber;
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty()) {
            const size_t cells = Csv::SplitLine(line).size();
            if (first) {
                expected = cells;
                first = false;
            } else if (cells != expected) {
                problems.push_back({name, "",
                                    "line " + std::to_string(lineNumber) + " has " + std::to_string(cells) +
                                        " cells; the first line has " + std::to_string(expected)});
            }
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// A data table is {"Items": [ {...}, ... ]}.
void CheckDataTable(const FieldValue& doc, const std::string& name, std::vector<AssetProblem>& problems) {
    const FieldValue* items = doc.IsObject() ? doc.Find("Items") : nullptr;
    if (!items) {
        problems.push_back({name, "", "a data table is an object with an \"Items\" array"});
        return;
    }
    if (!items->IsArray()) {
        problems.push_back({name, "/Items", "expected an array, found " + items->Describe()});
        return;
    }
    // Every row is looked at instead of stopping at the first bad one. The index in the path
    // counts from 0, so the third row is "/Items/2".
    for (size_t i = 0; i < items->Items().size(); ++i)
        if (!items->Items()[i].IsObject())
            problems.push_back({name, "/Items/" + std::to_string(i),
                                "expected a row object, found " + items->Items()[i].Describe()});
}

void CheckJson(const fs::path& file, const std::string& name, Resources& resources, AssetReport& report) {
    std::string text, error;
    if (!ReadFile(file, text)) {
        report.problems.push_back({name, "", "cannot read the file"});
        return;
    }
    FieldValue doc;
    if (!FieldValue::Parse(text, doc, error)) {
        report.problems.push_back({name, "", error});
        return;
    }
    // The caller has already matched the suffix, so there are at least 5 characters to cut:
    // "Data/Shop.json" becomes "Data/Shop", the form that LoadTemplate and the build list path
    // use.
    const std::string path = name.substr(0, name.size() - 5);  // without ".json"
    if (path == SceneFile::kBuildListPath) {
        ++report.tables;
        std::vector<std::string> names;
        // The build list is known by its path, so this comes before the look at "kind". The names
        // are dropped; the parse is run for the problems it adds.
        SceneFile::ParseBuildList(text, name, names, report.problems);
        return;
    }
    const FieldValue* kind = doc.IsObject() ? doc.Find("kind") : nullptr;
    if (!kind) {
        ++report.tables;
        // JSON without a "kind" counts as a table wherever it lies, but the "Items" shape is asked
        // only of files under Data/.
        if (name.rfind("Data/", 0) == 0) CheckDataTable(doc, name, report.problems);
        return;
    }
    if (kind->IsString() && kind->AsString() == "template") {
        ++report.templates;
        resources.LoadTemplate(path);  // problems reach the report through the sink
        return;
    }
    if (kind->IsString() && kind->AsString() == "scene") {
        ++report.scenes;
        // A scratch scene named after the file: it takes what the parse builds and is gone when
        // this returns.
        Scene scene(file.stem().string());
        SceneFile::Parse(text, name, scene, resources, report.problems);
        return;
    }
    if (kind->IsString() && kind->AsString() == "styles") {
        // Interface style sheets: their values are checked by the interface's
        // style reader, which knows the component fields they name.
        ++report.tables;
        return;
    }
    report.problems.push_back(
        {name, "/kind", "unknown kind " + kind->Describe() + " (known: template, scene, styles)"});
}

}  // namespace

AssetReport CheckAssets(const fs::path& root) {
    // Declared before the report and the resources so that it is destroyed after them. It stays
    // null when the caller already has an engine, and then no components are registered here
    // either.
    std::unique_ptr<Engine> ownEngine;
    if (!Engine::CurrentOrNull()) {
        ownEngine = std::make_unique<Engine>();
        RegisterEngineComponents(ComponentRegistry::Instance());
    }

    AssetReport report;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        report.problems.push_back({"", "", "no assets folder at " + root.string()});
        return report;
    }
    Resources resources(root);
    // The sink holds a reference to report, so report has to be declared before resources and
    // outlive it.
    resources.SetProblemSink([&report](const AssetProblem& p) { report.problems.push_back(p); });

    std::vector<fs::path> files;
    // The error code overloads keep a folder that cannot be read from throwing. Such an error ends
    // the walk; the files found up to then are still checked, and the error becomes a problem of
    // its own.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, so that a failed status query skips that one entry and does not end the
        // walk through ec.
        std::error_code fec;
        if (it->is_regular_file(fec)) files.push_back(it->path());
    }
    if (ec) report.problems.push_back({"", "", "cannot list " + root.string() + ": " + ec.message()});
    // Directory order is unspecified; sorting gives the same report order on every run.
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        const std::string name = file.lexically_relative(root).generic_string();
        // Must come before the ".json" test, which would match these names too.
        if (EndsWith(name, ".sprite.json")) continue;  // read with its picture
        if (EndsWith(name, ".json")) {
            ++report.files;
            CheckJson(file, name, resources, report);
        } else if (EndsWith(name, ".csv")) {
            ++report.files;
            ++report.tables;
            std::string text;
            if (!ReadFile(file, text))
                report.problems.push_back({name, "", "cannot read the file"});
            else
                CheckCsv(text, name, report.problems);
        } else if (EndsWith(name, ".png")) {
            ++report.files;
            ++report.sprites;
            // Drops ".png", so "UI/icon.png" is loaded as "UI/icon". The result is not needed,
            // since problems come through the sink.
            resources.LoadSprite(name.substr(0, name.size() - 4));
        }
    }
    // A folder with nothing to check is not a folder of good assets: most likely
    // the wrong folder was given.
    if (report.files == 0 && !ec)
        report.problems.push_back(
            {"", "", "no templates, scenes, tables or sprites in " + root.string() + ": is it the assets folder?"});
    return report;
}

int RunAssetCheck(const fs::path& root, std::ostream& out) {
    AssetReport report = CheckAssets(root);
    for (const AssetProblem& p : report.problems)
        out << p.ToString() << '\n';
    // The kinds can add up to less than the files: JSON that cannot be read or parsed, or has an
    // unknown kind, counts as a file only.
    out << report.problems.size() << " problem(s) in " << report.files << " file(s): " << report.templates
        << " template(s), " << report.scenes << " scene(s), " << report.tables << " table(s), "
        << report.sprites << " sprite(s)\n";
    return static_cast<int>(report.problems.size());
}

}  // namespace engine
