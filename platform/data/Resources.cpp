/*
 * Turns resource paths, written relative to a root folder and without extension, into loaded
 * assets. A load checks the path, walks the folders one segment at a time, tries the extensions of
 * the wanted kind and then reads the file found. Templates and sprites are cached by file, and
 * files that failed to parse or decode are remembered with their reason, until ClearCache or
 * SetRoot empties both. Parsing a template is given this object, so loads can nest, and a stack of
 * files in progress catches reference cycles. Problems go to the sink if one is set, otherwise to
 * the log.
 */
#include "platform/data/Resources.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/Template.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Takes the place of the image's extension: hero.png is described by hero.sprite.json. The name
// also ends in .json, which is why ListFiles has to skip it.
constexpr std::string_view kSpriteSidecar = ".sprite.json";

// Folds A to Z only, so the result does not depend on the locale, and bytes of non-ASCII letters
// must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Reads in binary mode so the bytes arrive unchanged, and assigns out only on success. An empty
// file succeeds with an empty string: inserting nothing sets the fail state of buffer, not the bad
// state of in.
bool ReadWholeFile(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(buffer).str();
    return true;
}

constexpr std::string_view kTemplateExtensions[] = {".json"};
constexpr std::string_view kTextExtensions[] = {".json", ".csv", ".txt"};
constexpr std::string_view kSpriteExtensions[] = {".png"};
constexpr std::string_view kAudioExtensions[] = {".wav"};

// The order of a list is the order of the search: a text with both a .json and a .csv file
// resolves to the .json one. Fonts have no extensions, so LoadKind and LoadAllKind deal with them
// before asking here.
std::span<const std::string_view> ExtensionsOf(AssetKind kind) {
    switch (kind) {
        case AssetKind::Template:
            return kTemplateExtensions;
        case AssetKind::Text:
            return kTextExtensions;
        case AssetKind::Sprite:
            return kSpriteExtensions;
        case AssetKind::AudioClip:
            return kAudioExtensions;
        case AssetKind::Font:
            break;
    }
    return {};
}

// The optional sidecar of a sprite: where the sprite lies in its image and how
// it slices.
struct SpriteSidecar {
    glm::vec4 rect{0.0f};  // x, y from the top-left, width, height; zero size: the whole image
    float pixelsPerUnit = 100.0f;
    glm::vec4 border{0.0f};  // left, bottom, right, top
    glm::vec2 pivot{0.5f, 0.5f};
};
RUNNER_REFLECT(SpriteSidecar, rect, pixelsPerUnit, border, pivot);

}  // namespace

// Joins the parts that are present: file "a.json", pointer "/rect" and reason "bad" give "a.json:
// /rect: bad". Without a pointer it is "a.json: bad", and without both just the reason.
std::string AssetProblem::ToString() const {
    std::string out = file;
    if (!pointer.empty()) out += (out.empty() ? "" : ": ") + pointer;
    if (!out.empty()) out += ": ";
    return out + reason;
}

Resources::Resources() : Resources(DefaultRoot()) {}
Resources::Resources(fs::path root) : root_(std::move(root)) {}
Resources::~Resources() = default;

Resources& Resources::Instance() {
    return Engine::Current().Singleton<Resources>();
}

// A root set at build time wins. Otherwise the source path is used, which takes
// /src/platform/data/Resources.cpp to /src/assets. If the compiler was given a relative source
// path, the root is "assets" under the working directory.
fs::path Resources::DefaultRoot() {
#ifdef RUNNER_ASSETS_DIR
    return fs::path(RUNNER_ASSETS_DIR);
#else
    // This file is platform/data/Resources.cpp of the tree; its assets folder is
    // two levels up.
    fs::path here(__FILE__);
    if (here.is_absolute()) return (here.parent_path() / ".." / ".." / "assets").lexically_normal();
    return fs::path("assets");
#endif
}

// The caches are keyed by paths under the old root, so they go with it.
void Resources::SetRoot(fs::path root) {
    root_ = std::move(root);
    ClearCache();
}

// Assets already handed out live on through their shared pointers; the next load reads the file
// again and makes a new object. This also gives files marked broken another try. The stack of
// loads in progress is left alone, since running ReadTemplate calls still pop from it.
void Resources::ClearCache() {
    templates_.clear();
    sprites_.clear();
    broken_.clear();
    listings_.clear();
}

void Resources::Report(const AssetProblem& problem) {
    if (sink_)
        sink_(problem);
    else
        Log::Error("{}", problem.ToString());
}

void Resources::ReportAll(const std::vector<AssetProblem>& problems) {
    for (const auto& p : problems)
        Report(p);
}

// Checks the spelling alone, without touching the disk. Empty, "." and ".." segments are refused
// as whole segments, so "ui/../x" and "ui//x" fail while "a..b" passes. A backslash is refused
// because Windows takes it as a separator, and a zero byte because system calls end the name
// there.
bool Resources::IsSafePath(std::string_view path) {
    if (path.empty()) return false;
    if (path.front() == '/') return false;
    size_t start = 0;
    // The bound includes the size itself: for "ui/" the last round starts at 3, finds an empty
    // segment and refuses the path.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char c : segment)
            if (c == '\\' || c == '\0') return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// Purely lexical, and with forward slashes on every platform, so messages and template paths read
// the same everywhere.
std::string Resources::RelativeFile(const fs::path& file) const {
    return file.lexically_relative(root_).generic_string();
}

// Finds one name in one folder, as a directory or a regular file. The exact spelling is tried
// first, so the folder listing is needed only after a miss.
std::optional<fs::path> Resources::FindEntry(const fs::path& dir, std::string_view name, bool wantDirectory) {
    std::error_code ec;
    fs::path exact = dir / std::string(name);
    auto st = fs::status(exact, ec);
    if (!ec && (wantDirectory ? fs::is_directory(st) : fs::is_regular_file(st))) return exact;

    // No exact match: the same name in another ASCII case.
    const std::string key = dir.string();
    auto it = listings_.find(key);
    // A folder is listed once and kept until ClearCache. A file added later is still found by its
    // exact name, but not by another case.
    if (it == listings_.end()) {
        std::vector<std::string> names;
        for (fs::directory_iterator d(dir, ec), end; !ec && d != end; d.increment(ec))
            names.push_back(d->path().filename().string());
        // Directory order is unspecified, so sorting makes the choice repeatable when names differ
        // only in case: "Hero.json" comes before "hero.json".
        std::sort(names.begin(), names.end());
        it = listings_.emplace(key, std::move(names)).first;
    }
    for (const std::string& entry : it->second) {
        if (!EqualsIgnoreCase(entry, name)) continue;
        fs::path candidate = dir / entry;
        // The listing mixes files and folders and may be out of date, so the type is checked on
        // disk again.
        auto cst = fs::status(candidate, ec);
        if (!ec && (wantDirectory ? fs::is_directory(cst) : fs::is_regular_file(cst))) return candidate;
    }
    return std::nullopt;
}

// Resolves "ui/menu/Main" by finding ui, then menu inside it, then Main with each extension in
// turn. The refused flag lets a caller tell a forbidden path, which is logged here, from a missing
// file, which is not.
std::optional<fs::path> Resources::LocateFile(std::string_view path, Extensions extensions, bool& refused) {
    refused = false;
    if (!IsSafePath(path)) {
        refused = true;
        Log::Error("refused resource path '{}': it must stay inside the assets folder", path);
        return std::nullopt;
    }
    fs::path dir = root_;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) break;
        auto next = FindEntry(dir, path.substr(start, slash - start), /*wantDirectory=*/true);
        if (!next) return std::nullopt;
        // Continues from the folder as found, so a segment matched in another case leads on to the
        // real directory.
        dir = *next;
        start = slash + 1;
    }
    const std::string_view stem = path.substr(start);
    // The extension is added even if the path seems to have one: "a.txt" looks for "a.txt.json"
    // first. A match in another case under an earlier extension beats an exact match under a later
    // one.
    for (std::string_view ext : extensions) {
        std::string name(stem);
        name += ext;
        if (auto file = FindEntry(dir, name, /*wantDirectory=*/false)) return file;
    }
    return std::nullopt;
}

std::optional<fs::path> Resources::Locate(std::string_view path,
                                          std::initializer_list<std::string_view> extensions) {
    bool refused = false;
    return LocateFile(path, Extensions(extensions.begin(), extensions.size()), refused);
}

// Nothing is cached here, so each call reads the file again. A refused path, a missing file and an
// unreadable one all give nullopt.
std::optional<std::string> Resources::LoadText(std::string_view path,
                                               std::initializer_list<std::string_view> extensions) {
    bool refused = false;
    auto file = LocateFile(path, Extensions(extensions.begin(), extensions.size()), refused);
    if (!file) return std::nullopt;
    std::string text;
    if (!ReadWholeFile(*file, text)) return std::nullopt;
    return text;
}

// The pointer is untyped, and kind decides what it points to, so the caller must cast back to the
// type that belongs to the kind it asked for.
std::shared_ptr<const void> Resources::LoadKind(AssetKind kind, std::string_view path, std::string* whyNot) {
    if (kind == AssetKind::Font) {
        if (fontFile_.empty()) {
            if (whyNot) *whyNot = "no font path is set";
            return nullptr;
        }
        // Fonts are not searched for: whatever path is asked for gets the one configured font
        // file, with the requested path kept beside it.
        auto font = std::make_shared<FontFile>();
        font->path = std::string(path);
        font->file = fontFile_;
        return font;
    }
    bool refused = false;
    auto file = LocateFile(path, ExtensionsOf(kind), refused);
    if (!file) {
        if (whyNot) *whyNot = refused ? "path outside the assets folder" : "no such resource";
        return nullptr;
    }
    return LoadFile(kind, *file, std::string(path), whyNot, /*quietIfOtherKind=*/false);
}

// Templates and sprites come from caches, while texts and audio clips are new objects on each
// call. The template branch ignores path, because ReadTemplate derives its own from the file.
std::shared_ptr<const void> Resources::LoadFile(AssetKind kind, const fs::path& file, std::string path,
                                                std::string* whyNot, bool quietIfOtherKind) {
    switch (kind) {
        case AssetKind::Template:
            return ReadTemplate(file, whyNot, quietIfOtherKind);
        case AssetKind::Sprite:
            return ReadSprite(file, std::move(path), whyNot);
        case AssetKind::Text: {
            auto asset = std::make_shared<TextAsset>();
            if (!ReadWholeFile(file, asset->text)) {
                if (whyNot) *whyNot = "cannot read " + RelativeFile(file);
                return nullptr;
            }
            asset->name = file.stem().string();
            asset->path = std::move(path);
            return asset;
        }
        case AssetKind::AudioClip: {
            // Records where the clip lies; the audio data is not opened here, so a damaged file
            // does not fail at this point.
            auto clip = std::make_shared<AudioClipFile>();
            clip->path = std::move(path);
            clip->name = file.stem().string();
            clip->file = file.string();
            return clip;
        }
        case AssetKind::Font:
            break;
    }
    return nullptr;
}

// The order of checks matters: finished templates first, then files known to be broken, then files
// still being parsed, and only then the disk.
std::shared_ptr<const Template> Resources::ReadTemplate(const fs::path& file, std::string* whyNot,
                                                        bool quietIfOtherKind) {
    const std::string key = file.string();
    if (auto it = templates_.find(key); it != templates_.end()) return it->second;
    if (auto it = broken_.find(key); it != broken_.end()) {
        if (whyNot) *whyNot = it->second;
        return nullptr;
    }
    const std::string relative = RelativeFile(file);
    // If A refers to B and B back to A, the stack holds A and B when A is asked for again, and the
    // reason reads "A.json -> B.json -> A.json". The file is not marked broken here, since its
    // outer load is still running and will settle that.
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
        if (whyNot) {
            std::string chain;
            for (auto l = std::find(loading_.begin(), loading_.end(), key); l != loading_.end(); ++l)
                chain += RelativeFile(*l) + " -> ";
            *whyNot = "reference cycle: " + chain + relative;
        }
        return nullptr;
    }
    std::string text;
    if (!ReadWholeFile(file, text)) {
        if (whyNot) *whyNot = "cannot read " + relative;
        return nullptr;
    }

    // The key has to be on the stack before Parse, which may load referenced templates through
    // this object, and off it afterwards, or later loads of the file would look like cycles.
    loading_.push_back(key);
    std::vector<AssetProblem> problems;
    Template::ParseStatus status = Template::ParseStatus::Broken;
    // The template's path is spelled as its file is, whatever case the caller used,
    // so that references written back name the file.
    std::string canonical = relative.substr(0, relative.size() - file.extension().string().size());
    auto parsed = Template::Parse(text, std::move(canonical), relative, *this, problems, &status);
    loading_.pop_back();

    if (!parsed) {
        // A folder scan tries each .json file it lists, and some hold other data. Those are passed
        // over without a report and without being marked broken, so a direct request later still
        // reports the problem.
        if (status == Template::ParseStatus::NotATemplate && quietIfOtherKind) {
            if (whyNot) *whyNot = "not a template";
            return nullptr;
        }
        ReportAll(problems);
        std::string reason = status == Template::ParseStatus::NotATemplate
                                 ? "not a template"
                                 : "broken file (its errors are logged)";
        // Later loads get this reason at once, without parsing the file or reporting its problems
        // a second time.
        broken_[key] = reason;
        if (whyNot) *whyNot = reason;
        return nullptr;
    }
    std::shared_ptr<const Template> asset = std::move(parsed);
    templates_[key] = asset;
    return asset;
}

// Decodes the image, then applies the optional sidecar. A problem in either one fails the whole
// sprite, so a half-configured sprite is not cached or returned.
std::shared_ptr<const Sprite> Resources::ReadSprite(const fs::path& file, std::string path,
                                                    std::string* whyNot) {
    const std::string key = file.string();
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    if (auto it = broken_.find(key); it != broken_.end()) {
        if (whyNot) *whyNot = it->second;
        return nullptr;
    }
    const std::string relative = RelativeFile(file);
    // Shared exit for bad content: reports the problems, marks the file broken and returns null.
    // The unreadable-file case below does not use it, so such a file is tried again on the next
    // load.
    auto fail = [&](std::vector<AssetProblem> problems) -> std::shared_ptr<const Sprite> {
        ReportAll(problems);
        broken_[key] = "broken file (its errors are logged)";
        if (whyNot) *whyNot = broken_[key];
        return nullptr;
    };

    std::string bytes;
    if (!ReadWholeFile(file, bytes)) {
        if (whyNot) *whyNot = "cannot read " + relative;
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // stb_image takes the length as an int, so a larger buffer is turned away before the cast
    // could wrap. The final 4 asks for RGBA whatever the file holds, which fixes the pixel size
    // used for the copy below.
    stbi_uc* pixels = bytes.size() > static_cast<size_t>(INT32_MAX)
                          ? nullptr
                          : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        return fail(
            {{relative, "", std::string("cannot decode the image: ") + (why ? why : "unknown error")}});
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->path = std::move(path);
    sprite->name = file.stem().string();
    sprite->width = w;
    sprite->height = h;
    // The factors are widened before multiplying: 30000 x 30000 x 4 is 3,600,000,000 bytes, more
    // than a 32-bit int holds.
    sprite->pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    // The whole image is the default, and stays so unless the sidecar gives a rectangle that fits.
    sprite->rect = glm::vec4(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));

    fs::path sidecarFile = file.parent_path() / (file.stem().string() + std::string(kSpriteSidecar));
    std::error_code ec;
    if (fs::is_regular_file(sidecarFile, ec)) {
        const std::string sidecarName = RelativeFile(sidecarFile);
        std::vector<AssetProblem> problems;
        std::string text, error;
        FieldValue doc;
        SpriteSidecar sidecar;
        if (!ReadWholeFile(sidecarFile, text)) {
            problems.push_back({sidecarName, "", "cannot read the file"});
        } else if (!FieldValue::Parse(text, doc, error)) {
            problems.push_back({sidecarName, "", error});
        } else {
            FieldReadContext ctx(sidecarName, nullptr, problems);
            ReadFields(sidecar, doc, ctx);
        }
        // The values are checked only if the sidecar was read without problems, so one bad field
        // does not bring follow-up errors.
        if (problems.empty()) {
            const glm::vec4& r = sidecar.rect;
            if (r.z > 0 && r.w > 0) {
                // Touching the edge is allowed. In a 64 pixel wide image, x 32 with width 32 ends
                // at 64 and passes, while x 48 with width 32 ends at 80 and fails.
                if (r.x < 0 || r.y < 0 || r.x + r.z > static_cast<float>(w) ||
                    r.y + r.w > static_cast<float>(h))
                    problems.push_back({sidecarName, "/rect",
                                        "the rectangle leaves the " + std::to_string(w) + "x" +
                                            std::to_string(h) + " image"});
                else
                    sprite->rect = r;
            }
            const glm::vec4& b = sidecar.border;
            // Measured against the rectangle chosen above, not the image: left plus right must fit
            // its width, bottom plus top its height. For a width of 20, borders of 12 and 8 just
            // fit, and 12 and 9 do not.
            if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0 || b.x + b.z > sprite->rect.z ||
                b.y + b.w > sprite->rect.w)
                problems.push_back({sidecarName, "/border", "the border does not fit the sprite"});
            // Written as a negated comparison so that a NaN is refused too; a test for zero or
            // less would let it through.
            if (!(sidecar.pixelsPerUnit > 0))
                problems.push_back({sidecarName, "/pixelsPerUnit", "must be above 0"});
            sprite->border = b;
            sprite->pixelsPerUnit = sidecar.pixelsPerUnit;
            sprite->pivot = sidecar.pivot;
        }
        // The fields set above do not matter if a check failed, because the sprite is dropped here
        // before it reaches the cache.
        if (!problems.empty()) return fail(std::move(problems));
    }
    std::shared_ptr<const Sprite> asset = std::move(sprite);
    sprites_[key] = asset;
    return asset;
}

std::vector<std::string> Resources::List(std::string_view folder,
                                         std::initializer_list<std::string_view> extensions) {
    return ListFiles(folder, Extensions(extensions.begin(), extensions.size()));
}

// Lists the files directly inside one folder, without its subfolders, as paths with their
// extensions. A refused or missing folder gives an empty list.
std::vector<std::string> Resources::ListFiles(std::string_view folder, Extensions extensions) {
    std::vector<std::string> out;
    // Trailing slashes would count as empty segments and be refused, so they go first. "ui/" means
    // "ui", and "/" ends up empty, which is the root.
    while (!folder.empty() && folder.back() == '/')
        folder.remove_suffix(1);
    fs::path dir = root_;
    if (!folder.empty()) {
        if (!IsSafePath(folder)) {
            Log::Error("refused resource folder '{}': it must stay inside the assets folder", folder);
            return out;
        }
        size_t start = 0;
        for (;;) {
            size_t slash = folder.find('/', start);
            auto next =
                FindEntry(dir,
                          folder.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                                               : slash - start),
                          /*wantDirectory=*/true);
            if (!next) return out;
            dir = *next;
            // Here the last segment is a folder as well, so the loop ends after looking it up, not
            // before as in LocateFile.
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
    }
    struct Entry {
        std::string stem;
        std::string extension;
    };
    std::vector<Entry> entries;
    std::error_code ec;
    for (fs::directory_iterator d(dir, ec), end; !ec && d != end; d.increment(ec)) {
        // Has its own error code, so that one entry whose type cannot be read is skipped and does
        // not end the whole loop.
        std::error_code sec;
        if (!d->is_regular_file(sec)) continue;
        const std::string name = d->path().filename().string();
        if (EndsWith(name, kSpriteSidecar)) continue;
        for (std::string_view ext : extensions) {
            // The strict size test leaves out a file named just ".json", whose stem would be
            // empty. Extensions match in exact case here.
            if (name.size() > ext.size() && EndsWith(name, ext)) {
                entries.push_back({name.substr(0, name.size() - ext.size()), std::string(ext)});
                break;
            }
        }
    }
    // File-name order: byte order of the names, then of the extensions.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Comparing stems before extensions puts "a.json" ahead of "a-b.json". Comparing whole
        // names would reverse them, since '-' sorts before '.'.
        return a.stem != b.stem ? a.stem < b.stem : a.extension < b.extension;
    });
    const std::string prefix = folder.empty() ? "" : std::string(folder) + "/";
    for (const Entry& e : entries)
        out.push_back(prefix + e.stem + e.extension);
    return out;
}

// Loads what it can from one folder, in listing order. Files that fail are left out of the result,
// so its size may be smaller than the listing.
std::vector<std::shared_ptr<const void>> Resources::LoadAllKind(AssetKind kind, std::string_view folder) {
    std::vector<std::shared_ptr<const void>> out;
    if (kind == AssetKind::Font) return out;
    for (const std::string& entry : ListFiles(folder, ExtensionsOf(kind))) {
        // Listed entries end in an extension with a single dot, so the last dot splits them
        // correctly: "ui/a.b.json" gives "ui/a.b" and ".json".
        const size_t dot = entry.rfind('.');
        const std::string path = entry.substr(0, dot);
        // Searching with the entry's own extension alone keeps apart files that share a stem. With
        // the full text list, "a.csv" would resolve to "a.json" and that file would be loaded
        // twice.
        const std::string_view extension[] = {std::string_view(entry).substr(dot)};
        bool refused = false;
        auto file = LocateFile(path, extension, refused);
        if (!file) continue;
        if (auto asset = LoadFile(kind, *file, path, nullptr, /*quietIfOtherKind=*/true))
            out.push_back(asset);
    }
    return out;
}

// Compares node addresses with the roots of the cached templates, one after another. A child node,
// a copy, or a template no longer in the cache gives an empty string.
std::string Resources::TemplatePathOf(const Node* node) const {
    if (!node) return {};
    for (const auto& [file, t] : templates_)
        if (t->Root() == node) return t->Path();
    return {};
}

}  // namespace engine
