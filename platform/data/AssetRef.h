#pragma once
// AssetRef<T>: a component field that names an asset by its resource path and
// holds the asset loaded from it. In a template or scene file it is written
// "@Image/Common/Image_00300"; the loader fills in the asset while it reads the
// file. Copying shares the asset, which the resource loader's cache also keeps.
// T is one of the loader's asset types (Template, Sprite, TextAsset, AudioClipFile,
// FontFile).
#include <memory>
#include <string>

namespace engine {

template <class T>
class AssetRef {
  public:
    using AssetType = T;

    AssetRef() = default;
    AssetRef(std::string path, std::shared_ptr<const T> asset)
        : path_(std::move(path)), asset_(std::move(asset)) {}

    // The resource path, without the '@' ("Pattern/Candy/Item/01_Coin").
    const std::string& Path() const { return path_; }
    const T* Get() const { return asset_.get(); }
    const std::shared_ptr<const T>& Shared() const { return asset_; }
    const T* operator->() const { return asset_.get(); }
    const T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }

    void Reset() {
        path_.clear();
        asset_.reset();
    }

    bool operator==(const AssetRef& other) const { return asset_ == other.asset_ && path_ == other.path_; }

  private:
    std::string path_;
    std::shared_ptr<const T> asset_;
};

}  // namespace engine
