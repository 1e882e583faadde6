#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/HttpRequest.h"
#include "server/HttpResponse.h"

namespace runner::server {

// The static files of the game's browser build (--web-root DIR), served under
// "/" beside the game's endpoints, so the page and its requests share one
// origin. Every regular file under the folder is read once, at start, into
// memory (the site is a few files, about 16 MB): a request names one of them
// or nothing, so no path a client sends ever reaches the file system. "/" is
// index.html.
//
// A file X with a sibling X.br or X.gz (made by tools/build-web.sh where
// compression pays) is sent in that encoding to a client that accepts it,
// brotli first. Every reply has the file's type (.wasm as application/wasm,
// which the browser needs to compile while downloading), an ETag of its
// content with "Cache-Control: no-cache" (the names do not change between
// builds, so a browser keeps its copy and asks each visit whether it is still
// current: a 304 without a body when it is) and "Vary: Accept-Encoding".
// Immutable after construction; safe from any thread. Owned by GameServer.
class StaticSite {
  public:
    // Reads the folder; throws std::runtime_error when it cannot be read or
    // has no index.html.
    explicit StaticSite(const std::string& root);

    // Whether `path` names a file of the site.
    bool Has(std::string_view path) const;
    // The reply to a GET or HEAD of one of the site's paths, nothing for other paths.
    std::optional<HttpResponse> Serve(const HttpRequest& request) const;

    std::size_t FileCount() const { return files_.size(); }
    // The bytes a first visit downloads: index.html, index.js, index.wasm and
    // index.data in the smallest encoding each has.
    std::size_t FirstVisitBytes(std::string_view acceptEncoding) const;

    static std::string_view TypeOf(std::string_view path);

  private:
    struct File {
        std::string type;
        std::string etag;
        std::string raw;
        std::string brotli;  // empty: none
        std::string gzip;    // empty: none
    };
    const File* Find(std::string_view path) const;
    // The encoding a client with this Accept-Encoding gets: "br", "gzip" or "".
    static std::string_view Pick(const File& file, std::string_view acceptEncoding);

    std::unordered_map<std::string, File> files_;  // by request path ("/index.js")
};

}  // namespace runner::server
