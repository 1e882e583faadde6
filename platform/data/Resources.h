#pragma once
// Resources: the loader of everything the game reads by resource path — templates,
// text assets, sprites, sound clips, fonts and the texts other loaders parse
// (animator controllers and clips). One per engine (Resources::Instance()), made on
// first use; tools and the asset check make their own.
//
// Paths are written as the game writes them: relative to the assets folder, with
// '/' between folders and without the file's extension ("Pattern/Candy/Floor/Floor",
// "Data/EquipInfo", "Language/Language"). Each kind of asset has its extensions:
//
//   Template       .json whose top object has "kind": "template" (see FORMAT.md)
//   TextAsset      .json, .csv, .txt, tried in that order
//   Sprite         .png, with an optional sidecar "<name>.sprite.json"
//   AudioClipFile  .wav (the file is found here; the audio backend decodes it)
//   FontFile       the font path setting, whatever the path asked for
//
// A path that names no file gives none, quietly: callers log what they need. A path
// that is absolute or steps outside the assets folder ("..", "." or empty segments,
// backslashes) is refused with an error. When no file matches exactly, a folder or
// file whose name differs only in ASCII case is taken, as on the platforms whose
// resource lookup ignores case ("Pattern/Candy/item" finds "Pattern/Candy/Item").
//
// Folders load in file-name order (the bytes of the names), so files whose place
// matters carry a two-digit prefix ("01_Coin.json"); only the folder's own files are
// listed, not those of its subfolders.
//
// Templates and sprites are cached for the loader's life; texts are read on every
// call. A broken file (bad JSON, an unknown component, a dangling reference, an
// undecodable image) is reported once — each problem with the file, the JSON path
// and the reason — and then loads as none. Single-threaded, like the engine.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Node;
class Template;

// One problem found in a file: "Pattern/X.json: /children/2/components/0/fields/size:
// expected an array of 3 numbers, found a string".
struct AssetProblem {
    std::string file;     // relative to the assets folder, with its extension
    std::string pointer;  // JSON pointer of the faulty value ("" for the whole file)
    std::string reason;

    std::string ToString() const;
};

// A text resource: a table, the language table, an animator's data.
struct TextAsset {
    std::string path;  // resource path
    std::string name;  // file name without extension
    std::string text;
};

// A picture: RGBA8 pixels, rows from the top. rect is the part of the image the
// sprite shows (x, y from the top-left, width, height; the whole image by default);
// border is the nine-slice margin in pixels (left, bottom, right, top); pivot is
// relative to rect (0.5, 0.5 is the centre).
struct Sprite {
    std::string path;
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    glm::vec4 rect{0.0f};
    float pixelsPerUnit = 100.0f;
    glm::vec4 border{0.0f};
    glm::vec2 pivot{0.5f, 0.5f};
};

// A sound: where its file is. The audio backend loads and decodes it.
struct AudioClipFile {
    std::string path;  // resource path
    std::string name;  // file name without extension ("Gold")
    std::string file;  // the file on disk
};

// The interface font: the located system font (see platform/ui/FontLocator).
struct FontFile {
    std::string path;  // resource path asked for
    std::string file;  // the font file
};

enum class AssetKind : unsigned char { Template, Text, Sprite, AudioClip, Font };

template <class T>
struct AssetKindOf;
template <>
struct AssetKindOf<Template> {
    static constexpr AssetKind value = AssetKind::Template;
};
template <>
struct AssetKindOf<TextAsset> {
    static constexpr AssetKind value = AssetKind::Text;
};
template <>
struct AssetKindOf<Sprite> {
    static constexpr AssetKind value = AssetKind::Sprite;
};
template <>
struct AssetKindOf<AudioClipFile> {
    static constexpr AssetKind value = AssetKind::AudioClip;
};
template <>
struct AssetKindOf<FontFile> {
    static constexpr AssetKind value = AssetKind::Font;
};

class Resources {
  public:
    // A loader of the assets folder of the source tree this program was built from.
    Resources();
    explicit Resources(std::filesystem::path root);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // The current engine's loader.
    static Resources& Instance();
    // The assets folder the build knows of (the tree's "assets").
    static std::filesystem::path DefaultRoot();

    // Changes the folder (the --assets option); drops every cache.
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return root_; }
    // The font file that font resources resolve to; empty: fonts load as none.
    void SetFontPath(std::string file) { fontFile_ = std::move(file); }
    const std::string& FontPath() const { return fontFile_; }

    template <class T>
    std::shared_ptr<const T> Load(std::string_view path) {
        return std::static_pointer_cast<const T>(LoadKind(AssetKindOf<T>::value, path));
    }
    // Every asset of the kind in the folder, in file-name order. Files that are not
    // of the kind (a table among templates) are passed over; broken ones are
    // reported and left out.
    template <class T>
    std::vector<std::shared_ptr<const T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<const T>> out;
        for (auto& asset : LoadAllKind(AssetKindOf<T>::value, folder))
            out.push_back(std::static_pointer_cast<const T>(std::move(asset)));
        return out;
    }

    std::shared_ptr<const Template> LoadTemplate(std::string_view path) { return Load<Template>(path); }
    std::shared_ptr<const TextAsset> LoadTextAsset(std::string_view path) { return Load<TextAsset>(path); }
    std::shared_ptr<const Sprite> LoadSprite(std::string_view path) { return Load<Sprite>(path); }

    // The text of the first file path + extension that exists, for loaders of other
    // kinds ({".json"} for animator controllers).
    std::optional<std::string> LoadText(std::string_view path,
                                        std::initializer_list<std::string_view> extensions);

    // The same loads without the type. whyNot, when given, receives the reason when
    // nothing is returned ("no such resource", "refused path", "broken file", "cycle").
    std::shared_ptr<const void> LoadKind(AssetKind kind, std::string_view path,
                                         std::string* whyNot = nullptr);
    std::vector<std::shared_ptr<const void>> LoadAllKind(AssetKind kind, std::string_view folder);

    // The resource paths of the folder's files with these extensions, in file-name order.
    std::vector<std::string> List(std::string_view folder,
                                  std::initializer_list<std::string_view> extensions);
    // The file of path + the first extension that exists, or none.
    std::optional<std::filesystem::path> Locate(std::string_view path,
                                                std::initializer_list<std::string_view> extensions);
    // True for a relative path that stays inside the assets folder.
    static bool IsSafePath(std::string_view path);

    // The resource path of the cached template whose prototype root is node, or empty.
    std::string TemplatePathOf(const Node* node) const;

    // Where problems found in files go: the error log unless set (the asset check
    // collects them).
    void SetProblemSink(std::function<void(const AssetProblem&)> sink) { sink_ = std::move(sink); }
    void Report(const AssetProblem& problem);

    // Forgets every cached asset and every remembered broken file.
    void ClearCache();

  private:
    using Extensions = std::span<const std::string_view>;

    std::optional<std::filesystem::path> LocateFile(std::string_view path, Extensions extensions,
                                                    bool& refused);
    std::optional<std::filesystem::path> FindEntry(const std::filesystem::path& dir, std::string_view name,
                                                   bool wantDirectory);
    std::string RelativeFile(const std::filesystem::path& file) const;
    std::shared_ptr<const void> LoadFile(AssetKind kind, const std::filesystem::path& file, std::string path,
                                         std::string* whyNot, bool quietIfOtherKind);
    std::shared_ptr<const Template> ReadTemplate(const std::filesystem::path& file, std::string* whyNot,
                                                 bool quietIfOtherKind);
    std::vector<std::string> ListFiles(std::string_view folder, Extensions extensions);
    std::shared_ptr<const Sprite> ReadSprite(const std::filesystem::path& file, std::string path,
                                             std::string* whyNot);
    void ReportAll(const std::vector<AssetProblem>& problems);

    std::filesystem::path root_;
    std::string fontFile_;
    std::function<void(const AssetProblem&)> sink_;
    // Cached by file, so that two spellings of one path share the asset.
    std::unordered_map<std::string, std::shared_ptr<const Template>> templates_;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> sprites_;
    std::unordered_map<std::string, std::string> broken_;  // file -> why it does not load
    std::vector<std::string> loading_;                     // templates being read, outermost first
    // Folder listings used by the case-insensitive lookup: folder -> entry names.
    std::unordered_map<std::string, std::vector<std::string>> listings_;
};

}  // namespace engine
